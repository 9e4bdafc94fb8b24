// The window that lists every camera on every interface, with its marks, and acts on the
// selected ones. Refreshes and actions run off the window's thread; their results come back as
// messages, so that the window never waits on the network.
#pragma once

#include "operations/scan_results.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/progress_ctrl.h"
#include "ui/address_work.h"
#include "ui/background_work.h"
#include "ui/camera_action.h"
#include "ui/camera_refresh.h"
#include "ui/camera_rows.h"
#include "ui/camera_window_environment.h"
#include "ui/ip_mode_action.h"
#include "ui/refresh_difference.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

inline constexpr unsigned WM_APP_REFRESHED = WM_APP + 1;
inline constexpr unsigned WM_APP_WORK_PROGRESS = WM_APP + 2;
inline constexpr unsigned WM_APP_WORK_ENDED = WM_APP + 3;

inline constexpr UINT_PTR kAutoRefreshTimer = 1;

// Run on the window's thread when the operator picks an action: asks what it needs in dialogs
// of its own over `owner`, and gives the work to run, or nothing when there is none.
using ActionPreparation = std::function<std::optional<ui::ActionWork>(
    CDialog& owner, const std::vector<operations::ScannedCamera>& selected)>;

class CCameraListDlg : public CDialog {
public:
    explicit CCameraListDlg(ui::CameraWindowEnvironment environment, CDialog* pParentWnd = nullptr);
    ~CCameraListDlg() override;

    const MessageMap& GetMessageMap() const override;

    // The one way an action reaches the cameras: prepared with the selected cameras, its work
    // run in the background, its report shown, and the list refreshed when it changed cameras.
    // Nothing happens while another work runs.
    void RunAction(const ActionPreparation& prepare);

    bool Refreshing() const { return refreshing_; }
    bool Working() const { return work_.Running(); }
    // Every camera listed, filtered out or not, in the order of the last refresh.
    const std::vector<ui::ListedCamera>& Listed() const { return listed_; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Enter presses Refresh, the default button; the window has no OK to close with.
    void OnOK() override;
    // Closing: a refresh stops listening, and a work running is stopped and waited for.
    void OnCancel() override;

    void OnRefresh();
    void OnAutoRefresh();
    void OnFilterChange();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnRefreshed(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnWorkEnded(WPARAM wParam, LPARAM lParam);
    void OnCancelWork();
    void OnReset();
    void OnStoreDhcp();
    void OnStoreLinkLocal();
    void OnSetAddress();
    void OnStoreAddress();
    void OnSetName();
    void OnAdopt();
    void OnImportCsv();
    void OnExportCsv();
    void OnExportJson();
    void OnSelectionChange();

private:
    void StartRefresh();
    void StopEverything();
    void List(const ui::RefreshOutcome& outcome);
    void FillList();
    void ShowStatus();
    void ShowWorking(bool working);
    // The actions fit for the selection, none while a work runs.
    void EnableActions();
    std::vector<operations::ScannedCamera> Selected() const;
    ui::CameraReachPieces ReachPieces() const;
    operations::RegisterSettings Registers() const;
    using Cameras = std::vector<operations::ScannedCamera>;
    using Interfaces = std::vector<platform::Ipv4Interface>;
    using HostActionPreparation = std::function<std::optional<ui::ActionWork>(
        CDialog& owner, const Cameras& selected, const Interfaces& host)>;
    // How Set address and Import give addresses: the window's channel, probes and scan wait.
    ui::AddressWorkSettings AddressSettings(const Interfaces& host) const;
    // RunAction, with the host's interfaces as they are now; when they cannot be listed, that
    // is said and nothing runs.
    void RunWithHost(const HostActionPreparation& prepare);

    const ui::CameraWindowEnvironment environment_;
    CListCtrl list_;
    CProgressCtrl progress_;

    std::vector<ui::ListedCamera> listed_;
    std::vector<ui::CameraRow> rows_;  // one per listed camera
    std::vector<operations::ScannedCamera> lastSeen_;  // by the last refresh
    bool refreshedOnce_ = false;
    ui::RefreshOutcome lastOutcome_;
    std::size_t shown_ = 0;

    bool refreshing_ = false;
    bool refreshAgain_ = false;  // asked for while one ran: what it lists may be out of date
    // The longest discovery acknowledge delay a camera worked on offers: a refresh waits it out.
    std::chrono::milliseconds discoveryAckDelay_{0};
    std::atomic<bool> closing_{false};
    std::mutex refreshMutex_;
    std::optional<ui::RefreshOutcome> refreshed_;  // under refreshMutex_
    std::thread refreshThread_;

    ui::BackgroundWork work_;
};
