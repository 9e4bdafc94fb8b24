// The firewall's settings through its COM policy object (HNetCfg.FwPolicy2). Any call that fails
// ends the reading with the system's reason: a reading that left out a rule could call the
// firewall open where that rule blocks.
#include "platform/net/firewall_policy.h"
#include "platform/net/wide_text_windows.h"

#include <windows.h>
#include <netfw.h>

#include <string_view>

namespace platform {
namespace {

// One reference to a COM object, given back when it goes.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    // For a call that fills the pointer. Use it only on an empty reference: a pointer already held
    // would be overwritten without its Release.
    void** Out() { return reinterpret_cast<void**>(&pointer_); }
    Interface** Typed() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface& operator*() const { return *pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

class OwnedText {
public:
    OwnedText() = default;
    // SysFreeString accepts null, so a text that was never filled needs no check.
    ~OwnedText() { ::SysFreeString(text_); }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;

    // As with ComRef, one fill per object: a second would lose the first string without freeing
    // it.
    BSTR* Out() { return &text_; }
    // A null BSTR stands for the empty string, so both read alike here. The length comes from the
    // BSTR itself and not from a search for a terminator.
    std::wstring Wide() const {
        return text_ != nullptr ? std::wstring(text_, ::SysStringLen(text_)) : std::wstring();
    }
    std::string Utf8() const { return Utf8Of(Wide()); }

private:
    BSTR text_ = nullptr;
};

// COM on this thread for as long as the reading takes. A thread that has it already in another
// mode can read all the same.
class Apartment {
public:
    Apartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~Apartment() {
        // S_FALSE, for a thread already initialised in this mode, is a success too and needs its
        // own CoUninitialize. RPC_E_CHANGED_MODE took no reference, so giving one back would upset
        // the count of whoever initialised the thread.
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    HRESULT Result() const { return result_ == RPC_E_CHANGED_MODE ? S_OK : result_; }

private:
    HRESULT result_;
};

SystemStatus StatusOf(HRESULT result) {
    return SUCCEEDED(result) ? SystemStatus() : SystemStatus::Failure(static_cast<int>(result));
}

// Rules may name a program through environment variables (%ProgramFiles%\...).
std::string ExpandedPath(const std::wstring& path) {
    if (path.empty()) {
        return {};
    }
    // With no buffer the call returns the size needed in characters, terminator included. A path
    // that expands to C:\Program Files\a.exe gives 23, and the resize below leaves its 22
    // characters. If the second call returns another size, for instance because a variable changed
    // in between, the path goes back unexpanded.
    const DWORD size = ::ExpandEnvironmentStringsW(path.c_str(), nullptr, 0);
    std::wstring expanded(size, L'\0');
    if (size == 0 || ::ExpandEnvironmentStringsW(path.c_str(), expanded.data(), size) != size) {
        return Utf8Of(path);
    }
    expanded.resize(size - 1);
    return Utf8Of(expanded);
}

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    // A full buffer means the path was cut off, so only a length below the size is accepted. The
    // buffer doubles from 260 (MAX_PATH) characters, which makes the sixth and last attempt 8320;
    // a path that does not fit there gives an empty string.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return Utf8Of(path);
        }
        path.resize(path.size() * 2);
    }
    return {};
}

// Stops asking at the first failure but still fills `state`, with the starting values for whatever
// was not read. The caller must therefore drop the state when the result is a failure. The cast
// needs FirewallProfile to have the same values as NET_FW_PROFILE_TYPE2.
HRESULT ReadProfile(INetFwPolicy2& policy, FirewallProfile profile, FirewallProfileState& state) {
    const auto type = static_cast<NET_FW_PROFILE_TYPE2>(profile);
    VARIANT_BOOL enabled = VARIANT_TRUE;
    VARIANT_BOOL blockAll = VARIANT_FALSE;
    VARIANT_BOOL unicastOff = VARIANT_FALSE;
    NET_FW_ACTION inbound = NET_FW_ACTION_BLOCK;
    HRESULT result = policy.get_FirewallEnabled(type, &enabled);
    if (SUCCEEDED(result)) {
        result = policy.get_BlockAllInboundTraffic(type, &blockAll);
    }
    if (SUCCEEDED(result)) {
        result = policy.get_DefaultInboundAction(type, &inbound);
    }
    if (SUCCEEDED(result)) {
        result = policy.get_UnicastResponsesToMulticastBroadcastDisabled(type, &unicastOff);
    }
    state.profile = profile;
    state.enabled = enabled != VARIANT_FALSE;
    state.blockAllInbound = blockAll != VARIANT_FALSE;
    state.inboundAllowedByDefault = inbound == NET_FW_ACTION_ALLOW;
    state.unicastResponsesBlocked = unicastOff != VARIANT_FALSE;
    return result;
}

// An inbound rule's fields; S_FALSE for an outbound rule, which is left out.
HRESULT ReadRule(INetFwRule& source, FirewallRule& rule) {
    NET_FW_RULE_DIRECTION direction = NET_FW_RULE_DIR_IN;
    HRESULT result = source.get_Direction(&direction);
    // The direction is asked first, so that an outbound rule costs one call and none of its other
    // fields can fail the reading.
    if (FAILED(result) || direction != NET_FW_RULE_DIR_IN) {
        return FAILED(result) ? result : S_FALSE;
    }
    OwnedText name, application, service, localPorts, remotePorts, remoteAddresses;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    NET_FW_ACTION action = NET_FW_ACTION_ALLOW;
    LONG protocol = kFirewallAnyProtocol;
    LONG profiles = 0;
    // All ten getters run, in this order, before any result is looked at. On an early return the
    // OwnedText objects free the strings that were already filled, and `rule` is still untouched.
    const HRESULT steps[] = {
        source.get_Name(name.Out()),
        source.get_Enabled(&enabled),
        source.get_Action(&action),
        source.get_Protocol(&protocol),
        source.get_Profiles(&profiles),
        source.get_ApplicationName(application.Out()),
        source.get_ServiceName(service.Out()),
        source.get_LocalPorts(localPorts.Out()),
        source.get_RemotePorts(remotePorts.Out()),
        source.get_RemoteAddresses(remoteAddresses.Out()),
    };
    for (const HRESULT step : steps) {
        if (FAILED(step)) {
            return step;
        }
    }
    rule.name = name.Utf8();
    rule.enabled = enabled != VARIANT_FALSE;
    rule.allow = action == NET_FW_ACTION_ALLOW;
    rule.protocol = static_cast<std::int32_t>(protocol);
    rule.profiles = static_cast<std::uint32_t>(profiles);
    rule.application = ExpandedPath(application.Wide());
    rule.service = service.Utf8();
    rule.localPorts = localPorts.Utf8();
    rule.remotePorts = remotePorts.Utf8();
    rule.remoteAddresses = remoteAddresses.Utf8();
    return S_OK;
}

// Appends the inbound rules to `rules` in the order of the enumeration. After a failure the rules
// read so far stay in the vector, and the caller clears them.
HRESULT ReadRules(INetFwPolicy2& policy, std::vector<FirewallRule>& rules) {
    ComRef<INetFwRules> collection;
    ComRef<IUnknown> enumerator;
    ComRef<IEnumVARIANT> items;
    HRESULT result = policy.get_Rules(collection.Typed());
    if (SUCCEEDED(result)) {
        result = collection->get__NewEnum(enumerator.Typed());
    }
    if (SUCCEEDED(result)) {
        // The collection hands out its enumerator as a plain IUnknown, so the interface that can
        // step through the items has to be asked for.
        result = enumerator->QueryInterface(__uuidof(IEnumVARIANT), items.Out());
    }
    while (SUCCEEDED(result)) {
        VARIANT item;
        ::VariantInit(&item);
        ULONG fetched = 0;
        result = items->Next(1, &item, &fetched);
        // At the end of the collection Next returns S_FALSE, which counts as a success, so the
        // loop has to leave here and not rely on its condition.
        if (result != S_OK || fetched == 0) {
            ::VariantClear(&item);
            break;
        }
        ComRef<INetFwRule> source;
        if (item.vt == VT_DISPATCH && item.pdispVal != nullptr) {
            // QueryInterface takes a reference of its own, so clearing the item afterwards does
            // not take the rule away from `source`.
            result = item.pdispVal->QueryInterface(__uuidof(INetFwRule), source.Out());
        }
        ::VariantClear(&item);
        if (SUCCEEDED(result) && source) {
            FirewallRule rule;
            result = ReadRule(*source, rule);
            // S_FALSE marks an outbound rule: it is not stored, yet the loop goes on. A real
            // failure ends the loop through its condition.
            if (result == S_OK) {
                rules.push_back(std::move(rule));
            }
        }
    }
    // Turns the S_FALSE of a finished enumeration into S_OK.
    return FAILED(result) ? result : S_OK;
}

}  // namespace

FirewallReading ReadFirewallPolicy() {
    FirewallReading reading;
    reading.program = ProgramPath();
    // Declared before `policy`, and so destroyed after it: the policy object must be released
    // before CoUninitialize runs.
    const Apartment apartment;
    if (FAILED(apartment.Result())) {
        reading.status = StatusOf(apartment.Result());
        return reading;
    }
    ComRef<INetFwPolicy2> policy;
    HRESULT result = ::CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER,
                                        __uuidof(INetFwPolicy2), policy.Out());
    LONG current = 0;
    if (SUCCEEDED(result)) {
        result = policy->get_CurrentProfileTypes(&current);
    }
    for (const FirewallProfile profile :
         {FirewallProfile::Domain, FirewallProfile::Private, FirewallProfile::Public}) {
        // The current profiles are a bit mask, as several can be active at once on different
        // networks. A value of 6, private (2) and public (4), reads two profiles and skips the
        // domain one.
        if (SUCCEEDED(result) && (static_cast<std::uint32_t>(current) &
                                  static_cast<std::uint32_t>(profile)) != 0) {
            result = ReadProfile(*policy, profile, reading.profiles.emplace_back());
        }
    }
    if (SUCCEEDED(result)) {
        result = ReadRules(*policy, reading.rules);
    }
    // A failure at any step drops the profiles and rules gathered so far, so a caller never sees
    // half a policy. The program path stays.
    if (FAILED(result)) {
        reading.profiles.clear();
        reading.rules.clear();
        reading.status = StatusOf(result);
    }
    return reading;
}

}  // namespace platform
