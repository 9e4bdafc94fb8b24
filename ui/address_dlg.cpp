/*
 * Runs the dialog that takes a camera's address, mask and gateway. Opening it fills the fields
 * and, when the caller gave a findOffer, starts a thread that looks for a better address. That
 * thread touches no control: it leaves its find in offer_ under offerMutex_ and posts a message,
 * and the handler on the window's thread shows it. OK runs the checks in turn and stores the
 * values only when they all pass.
 */
#include "ui/address_dlg.h"

#include "operations/value_checks.h"
#include "platform/net/ipv4.h"
#include "ui/camera_values_resource.h"
#include "ui/value_words.h"

#include <optional>
#include <string_view>

namespace {

constexpr unsigned WM_APP_OFFER_FOUND = WM_APP + 1;

int RefusalLineOf(operations::ValueField field) {
    switch (field) {
        case operations::ValueField::Mask: return IDC_VALUE_MASK_REFUSAL;
        case operations::ValueField::Gateway: return IDC_VALUE_GATEWAY_REFUSAL;
        // The address line also takes a refusal of any field without a line of its own.
        default: return IDC_VALUE_IP_REFUSAL;
    }
}

}  // namespace

CAddressDlg::CAddressDlg(AddressPurpose purpose, AddressDialogValues values, CDialog* pParentWnd)
    : CDialog(AddressDialogTemplate(purpose), pParentWnd), values_(std::move(values)) {}

CAddressDlg::~CAddressDlg() = default;

const MessageMap& CAddressDlg::GetMessageMap() const {
    static const MessageMap messageMap{
        MessageMapEntry::ForMessage(WM_APP_OFFER_FOUND, &CAddressDlg::OnOfferFound),
    };
    return messageMap;
}

void CAddressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VALUE_IP, ip_);
    DDX_Control(pDX, IDC_VALUE_MASK, mask_);
    DDX_Control(pDX, IDC_VALUE_GATEWAY, gateway_);
}

bool CAddressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_VALUE_CAMERA, values_.camera);
    SetDlgItemText(IDC_VALUE_NOTE, values_.note);
    ip_.SetAddress(values_.initial.ip);
    mask_.SetAddress(values_.initial.mask);
    gateway_.SetAddress(values_.initial.gateway);
    if (values_.findOffer) {
        // The jthread passes in its own stop token, and destroying the dialog requests the stop
        // and then joins. A findOffer that does not poll the callback would hold up that
        // destruction until it returns.
        finding_ = std::jthread([this](const std::stop_token& stop) {
            AddressOffer offer = values_.findOffer([&stop] { return stop.stop_requested(); });
            {
                const std::lock_guard lock(offerMutex_);
                offer_ = std::move(offer);
            }
            // Posted after the offer is stored, so the handler finds it there.
            PostMessage(WM_APP_OFFER_FOUND);
        });
    }
    return true;
}

LRESULT CAddressDlg::OnOfferFound(WPARAM, LPARAM) {
    std::optional<AddressOffer> offer;
    {
        const std::lock_guard lock(offerMutex_);
        // Swapping empties offer_, so an offer is shown once, and the lock is released before any
        // control is touched.
        offer.swap(offer_);
    }
    if (!offer) {
        return 0;
    }
    SetDlgItemText(IDC_VALUE_NOTE, offer->note);
    // Compared by value: a field that was edited and then put back to the initial address counts
    // as unchanged.
    if (offer->address && ip_.GetAddress() == values_.initial.ip) {
        ip_.SetAddress(*offer->address);
    }
    return 0;
}

// The control gives 0.0.0.0 for a blank gateway, which is none, as the command line takes it.
void CAddressDlg::OnOK() {
    // All three lines are cleared first, so a refusal from an earlier OK does not stay below a
    // value since corrected.
    for (const int line : {IDC_VALUE_IP_REFUSAL, IDC_VALUE_MASK_REFUSAL, IDC_VALUE_GATEWAY_REFUSAL}) {
        SetDlgItemText(line, "");
    }
    const std::string ip = platform::FormatDottedIpv4(ip_.GetAddress());
    const std::string mask = platform::FormatDottedIpv4(mask_.GetAddress());
    const std::string gateway = platform::FormatDottedIpv4(gateway_.GetAddress());
    const auto checked = operations::CheckAddressing(ip, mask, std::string_view(gateway));
    if (const auto* refusal = operations::RefusalOf(checked)) {
        SetDlgItemText(RefusalLineOf(refusal->field), ui::RefusalWords(*refusal));
        return;
    }
    // Reached only without a refusal, so the variant holds the addressing and std::get does not
    // throw.
    const operations::Addressing addressing = std::get<operations::Addressing>(checked);
    if (const auto refusal =
            operations::HostAddressRefusal(addressing.ip, addressing.mask, values_.host)) {
        SetDlgItemText(RefusalLineOf(refusal->field), ui::RefusalWords(*refusal));
        return;
    }
    // Asked last, so the caller's check sees only values that passed the dialog's own.
    if (values_.refuseAddress) {
        if (const auto refusal = values_.refuseAddress(addressing)) {
            SetDlgItemText(IDC_VALUE_IP_REFUSAL, *refusal);
            return;
        }
    }
    // Stored before the base call, so that Accepted() is ready when the dialog ends; a refused OK
    // leaves it as it was.
    accepted_ = addressing;
    CDialog::OnOK();
}
