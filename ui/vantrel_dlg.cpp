#include "ui/vantrel_dlg.h"

#include "gvcp/discovery.h"
#include "gvcp/static_address.h"
#include "platform/dialog/message_box.h"
#include "platform/net/host_addresses.h"
#include "ui/main_dialog_template.h"
#include "ui/resource.h"

#include <string>
#include <utility>

CVantrelDlg::CVantrelDlg(VantrelDlgEnvironment environment)
    : CDialog(MainDialogTemplate()),
      queryHostAddresses_(environment.queryHostAddresses
                              ? std::move(environment.queryHostAddresses)
                              : platform::QueryHostIpv4Addresses),
      channel_(environment.channel) {}

CVantrelDlg::~CVantrelDlg() = default;

const MessageMap& CVantrelDlg::GetMessageMap() const {
    static const MessageMap messageMap = {
        MessageMapEntry::ForControl(IDC_SCAN, BN_CLICKED, &CVantrelDlg::OnScan),
        MessageMapEntry::ForControl(IDC_SET, BN_CLICKED, &CVantrelDlg::OnSet),
        MessageMapEntry::ForControl(IDC_NIC, CBN_SELCHANGE, &CVantrelDlg::OnNicSelChange),
    };
    return messageMap;
}

void CVantrelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NIC, nicList_);
    DDX_Control(pDX, IDC_IP_ADDRESS, ipAddress_);
    DDX_Control(pDX, IDC_NET_MASK, netMask_);
    DDX_Control(pDX, IDC_UNICAST_ADDRESS, unicastAddress_);
}

bool CVantrelDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    FillAdapterList();
    ApplyAddressDefaults();

    channel_.ResetLocalPort();

    // Runs before the window first shows: a camera's report, or "timeout", greets the operator.
    OnScan();

    return true;
}

void CVantrelDlg::OnScan() {
    SetDlgItemText(IDC_REPORT, "");
    const bool unicastFlag = IsDlgButtonChecked(IDC_USE_UNICAST) != 0;
    const gvcp::DiscoveryOutcome outcome =
        gvcp::RunDiscovery(channel_, unicastFlag, unicastAddress_.GetAddress());
    if (!outcome.replied) {
        AfxMessageBox(gvcp::kTimeoutMessage, MB_OK, 0);
        return;
    }
    SetDlgItemText(IDC_REPORT, outcome.report);
    SetDlgItemText(IDC_MAC_ADDRESS, outcome.macText);
}

void CVantrelDlg::OnSet() {
    const std::string macText = GetDlgItemText(IDC_MAC_ADDRESS);
    const gvcp::SetOutcome outcome = gvcp::RunStaticAddress(
        channel_, macText, ipAddress_.GetAddress(), netMask_.GetAddress());
    const std::string message = gvcp::SetOutcomeMessage(outcome);
    if (!message.empty()) {
        AfxMessageBox(message, MB_OK, 0);
    }
}

void CVantrelDlg::OnNicSelChange() { ApplyAddressDefaults(); }

void CVantrelDlg::FillAdapterList() { hostnet::FillAdapterList(nicList_, queryHostAddresses_()); }

void CVantrelDlg::ApplyAddressDefaults() {
    hostnet::ApplyAddressDefaults(nicList_, ipAddress_, netMask_);
}
