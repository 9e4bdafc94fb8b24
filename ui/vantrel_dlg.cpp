/*
 * Runs the main window: it sends a discovery, shows the answer, and assigns a static address to
 * the camera whose MAC stands in the dialog. Opening fills the adapter list, derives the suggested
 * address and mask from it, and then scans once. Scan and Set are separate handlers that share the
 * command channel and meet in the MAC control, which a scan fills and Set reads. The window
 * listing all cameras is made on demand and owned here, and it can ask when the last scan was
 * sent.
 */
#include "ui/vantrel_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/dialog/paint_dc.h"
#include "platform/dialog/string_table.h"
#include "platform/net/host_addresses.h"
#include "ui/about_dlg.h"
#include "ui/discovery_report.h"
#include "ui/icon_origin.h"
#include "ui/main_dialog_template.h"
#include "ui/resource.h"
#include "ui/scan_operation.h"
#include "ui/set_operation.h"

#include <string>
#include <utility>

// An empty query function falls back to the host's real addresses. The environment is taken by
// value, so its parts can be moved out; each move takes a different member, which leaves
// openAllCameras intact to be read last.
CVantrelDlg::CVantrelDlg(VantrelDlgEnvironment environment)
    : CDialog(MainDialogTemplate()),
      icon_(LoadIcon(IDR_MAINFRAME)),
      queryHostAddresses_(environment.queryHostAddresses
                              ? std::move(environment.queryHostAddresses)
                              : platform::QueryHostIpv4Addresses),
      channel_(environment.channel),
      allCamerasEnvironment_(std::move(environment.allCameras)),
      openAllCameras_(environment.openAllCameras) {}

// Members go in reverse order of declaration, so allCameras_ is destroyed first, while scanSent_,
// which its callback reads through this dialog, still exists. Keep it declared after scanSent_.
CVantrelDlg::~CVantrelDlg() = default;

const MessageMap& CVantrelDlg::GetMessageMap() const {
    static const MessageMap messageMap = {
        MessageMapEntry::ForWindow(WM_SYSCOMMAND, &CVantrelDlg::OnSysCommand),
        MessageMapEntry::ForWindow(WM_PAINT, &CVantrelDlg::OnPaint),
        MessageMapEntry::ForWindow(WM_QUERYDRAGICON, &CVantrelDlg::OnQueryDragIcon),
        MessageMapEntry::ForControl(IDC_SCAN, BN_CLICKED, &CVantrelDlg::OnScan),
        MessageMapEntry::ForControl(IDC_SET, BN_CLICKED, &CVantrelDlg::OnSet),
        MessageMapEntry::ForControl(IDC_NIC, CBN_SELCHANGE, &CVantrelDlg::OnNicSelChange),
        MessageMapEntry::ForMessage(WM_APP_OPEN_ALL_CAMERAS, &CVantrelDlg::OnOpenAllCameras),
    };
    return messageMap;
}

// Ties the member controls to their ids. The adapter list and the address fields must be bound
// before anything fills or reads them.
void CVantrelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NIC, nicList_);
    DDX_Control(pDX, IDC_IP_ADDRESS, ipAddress_);
    DDX_Control(pDX, IDC_NET_MASK, netMask_);
    DDX_Control(pDX, IDC_UNICAST_ADDRESS, unicastAddress_);
}

bool CVantrelDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // False asks for the window's own copy of the system menu, which may be changed. An entry
    // whose text is empty is left out, so no blank line appears.
    if (CMenu* systemMenu = GetSystemMenu(false)) {
        const std::string aboutEntry = LoadString(IDS_ABOUTBOX);
        if (!aboutEntry.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutEntry);
        }
        const std::string allCamerasEntry = LoadString(IDS_ALLCAMERAS);
        if (!allCamerasEntry.empty()) {
            systemMenu->AppendMenu(MF_STRING, IDM_ALLCAMERAS, allCamerasEntry);
        }
    }

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));

    // The list comes first, because the address defaults are worked out from it, and the scan
    // below may select an adapter in it.
    FillAdapterList();
    ApplyAddressDefaults();

    channel_.ResetLocalPort();

    // Runs before the window first shows: a camera's report, or "timeout", greets the operator.
    OnScan();

    // Once the dialog shows, so that it still opens first.
    if (openAllCameras_) {
        // Posted, not sent: sending would open the second window from inside this function, before
        // the dialog shows.
        PostMessage(WM_APP_OPEN_ALL_CAMERAS);
    }

    return true;
}

void CVantrelDlg::OnSysCommand(unsigned nID, LPARAM lParam) {
    // Windows uses the low four bits of the command itself, so they are masked off before
    // comparing: 0x0013 is matched as 0x0010. The ids of added entries must therefore have those
    // bits clear.
    if ((nID & 0xFFF0u) == IDM_ABOUTBOX) {
        CAboutDlg aboutDlg(this);  // owned by the main dialog, so kept with and above it
        aboutDlg.DoModal();
    } else if ((nID & 0xFFF0u) == IDM_ALLCAMERAS) {
        OnOpenAllCameras(0, 0);
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

LRESULT CVantrelDlg::OnOpenAllCameras(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // Made on the first request and kept. The stored environment is copied, since it is const and
    // the callback is added to the copy.
    if (!allCameras_) {
        ui::CameraWindowEnvironment environment = allCamerasEnvironment_;
        // Reads scanSent_ at the time of the call, so a scan made after the window opened is seen
        // too; before any scan it is empty.
        environment.earlierDiscovery = [this] { return scanSent_; };
        allCameras_ = std::make_unique<CCameraListDlg>(std::move(environment), this);
    }
    // Open already, it comes to the front as it is.
    if (allCameras_->GetSafeHwnd() != nullptr) {
        allCameras_->SetForegroundWindow();
    } else {
        // There is no window at present, so one is created from the object already held.
        allCameras_->Create();
    }
    return 0;
}

// Only the minimised window is drawn here, its background erased before the icon goes on top;
// otherwise the base class paints.
void CVantrelDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    CRect client;
    GetClientRect(&client);
    dc.DrawIcon(IconOrigin(client.Width(), iconWidth), IconOrigin(client.Height(), iconHeight), icon_);
}

HICON CVantrelDlg::OnQueryDragIcon() { return icon_; }

void CVantrelDlg::OnScan() {
    SetDlgItemText(IDC_REPORT, "");
    const bool unicastFlag = IsDlgButtonChecked(IDC_USE_UNICAST) != 0;
    // Taken before the discovery runs, so the time is recorded even when no camera replies.
    scanSent_ = std::chrono::steady_clock::now();
    const ui::DiscoveryOutcome outcome =
        ui::RunDiscovery(channel_, unicastFlag, unicastAddress_.GetAddress());
    // After a timeout the report stays blank, but the MAC and the suggested address keep their
    // earlier values, and Set would still use them.
    if (!outcome.replied) {
        AfxMessageBox(ui::kTimeoutMessage, MB_OK, 0);
        return;
    }
    SetDlgItemText(IDC_REPORT, outcome.report);
    SetDlgItemText(IDC_MAC_ADDRESS, outcome.macText);
    // The suggestion follows the adapter the camera answered on, so that Set gives it an
    // address on its own LAN.
    if (ui::SelectAdapter(nicList_, outcome.arrivedAt)) {
        ApplyAddressDefaults();
    }
}

// Uses the MAC now in the control, not the outcome of the last scan. If the host's addresses could
// not be read, an empty list is passed on. An empty message means there is nothing to tell the
// operator.
void CVantrelDlg::OnSet() {
    const std::string macText = GetDlgItemText(IDC_MAC_ADDRESS);
    const ui::SetOutcome outcome =
        ui::RunStaticAddress(channel_, macText, ipAddress_.GetAddress(), netMask_.GetAddress(),
                             hostAddresses_ ? *hostAddresses_ : std::vector<platform::Ipv4Value>{});
    const std::string message = ui::SetOutcomeMessage(outcome);
    if (!message.empty()) {
        AfxMessageBox(message, MB_OK, 0);
    }
}

// Choosing an adapter applies its defaults to the address and mask fields again.
void CVantrelDlg::OnNicSelChange() { ApplyAddressDefaults(); }

// Called only while the dialog opens. The answer is kept for Set, so an address the host gains
// later is not known to it.
void CVantrelDlg::FillAdapterList() {
    hostAddresses_ = queryHostAddresses_();
    ui::FillAdapterList(nicList_, hostAddresses_);
}

// The ui:: prefix is needed, as the member's name hides the free function.
void CVantrelDlg::ApplyAddressDefaults() {
    ui::ApplyAddressDefaults(nicList_, ipAddress_, netMask_);
}
