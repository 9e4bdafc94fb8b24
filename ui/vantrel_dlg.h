// The main dialog: binds the controls to discovery, static address assignment and the adapter
// list, and owns the command channel for its whole life.
#pragma once

#include "gvcp/command_channel.h"
#include "platform/dialog/combo_box.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/icon.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "ui/adapter_list.h"
#include "ui/camera_list_dlg.h"
#include "ui/camera_window_environment.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What the dialog reaches outside itself. The product takes the defaults; tests aim the channel
// at a device double on loopback and hand in the host's addresses.
struct VantrelDlgEnvironment {
    gvcp::ChannelSettings channel;
    std::function<ui::HostAddressAnswer()> queryHostAddresses;  // empty: the host's own
    // The window that lists every camera: where it reaches, and whether it opens beside the
    // dialog once the dialog shows.
    ui::CameraWindowEnvironment allCameras;
    bool openAllCameras = false;
};

class CVantrelDlg : public CDialog {
public:
    explicit CVantrelDlg(VantrelDlgEnvironment environment = {});
    ~CVantrelDlg() override;

    const MessageMap& GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnSysCommand(unsigned nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnScan();
    void OnSet();
    void OnNicSelChange();
    LRESULT OnOpenAllCameras(WPARAM wParam, LPARAM lParam);

private:
    void FillAdapterList();
    void ApplyAddressDefaults();

    HICON icon_;  // IDR_MAINFRAME, shared by the caption, the taskbar and the minimised window
    std::function<ui::HostAddressAnswer()> queryHostAddresses_;
    ui::HostAddressAnswer hostAddresses_;  // read once, for the adapter list and Set
    gvcp::CommandChannel channel_;  // the request counter and the local endpoint record
    CComboBox nicList_;
    CIPAddressCtrl ipAddress_;
    CIPAddressCtrl netMask_;
    CIPAddressCtrl unicastAddress_;
    const ui::CameraWindowEnvironment allCamerasEnvironment_;
    std::optional<std::chrono::steady_clock::time_point> scanSent_;  // the last Scan's discovery
    const bool openAllCameras_;
    std::unique_ptr<CCameraListDlg> allCameras_;  // from its first opening on
};
