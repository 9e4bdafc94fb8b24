/*
 * Drives the camera window: a refresh thread discovers cameras, and a background work changes
 * them. Both report by posted messages, so the lists, rows and flags are touched on the window's
 * thread, and just the refresh result crosses over, under refreshMutex_. A refresh goes from
 * StartRefresh through OnRefreshed and List to FillList and ShowStatus. An action goes from its
 * button through RunAction to OnWorkEnded, which may start a refresh. StopEverything must run
 * before the object goes away, since the refresh thread holds a pointer to it.
 */
#include "ui/camera_list_dlg.h"

#include "platform/dialog/file_dialog.h"
#include "platform/dialog/message_box.h"
#include "ui/adopt_action.h"
#include "ui/camera_export_action.h"
#include "ui/camera_list_template.h"
#include "ui/csv_import_action.h"
#include "ui/progress_text.h"
#include "ui/reset_action.h"
#include "ui/resource.h"
#include "ui/set_address_action.h"
#include "ui/stored_setting_actions.h"

#include <algorithm>
#include <chrono>
#include <utility>

CCameraListDlg::CCameraListDlg(ui::CameraWindowEnvironment environment, CDialog* pParentWnd)
    : CDialog(CameraListTemplate(), pParentWnd),
      environment_(std::move(environment)),
      work_(*this, WM_APP_WORK_PROGRESS, WM_APP_WORK_ENDED) {}

// Stops the threads even when the window was not closed through OnCancel: destroying a std::thread
// that is still joinable ends the process.
CCameraListDlg::~CCameraListDlg() { StopEverything(); }

const MessageMap& CCameraListDlg::GetMessageMap() const {
    // Built once and shared by all instances; the entries hold member pointers, not a particular
    // window.
    static const MessageMap map{
        MessageMapEntry::ForControl(IDC_CAMERA_REFRESH, BN_CLICKED, &CCameraListDlg::OnRefresh),
        MessageMapEntry::ForControl(IDC_AUTO_REFRESH, BN_CLICKED, &CCameraListDlg::OnAutoRefresh),
        MessageMapEntry::ForControl(IDC_CAMERA_FILTER, EN_CHANGE, &CCameraListDlg::OnFilterChange),
        MessageMapEntry::ForControl(IDC_WORK_CANCEL, BN_CLICKED, &CCameraListDlg::OnCancelWork),
        MessageMapEntry::ForControl(IDC_RESET, BN_CLICKED, &CCameraListDlg::OnReset),
        MessageMapEntry::ForControl(IDC_STORE_DHCP, BN_CLICKED, &CCameraListDlg::OnStoreDhcp),
        MessageMapEntry::ForControl(IDC_STORE_LINK_LOCAL, BN_CLICKED,
                                    &CCameraListDlg::OnStoreLinkLocal),
        MessageMapEntry::ForControl(IDC_SET_ADDRESS, BN_CLICKED, &CCameraListDlg::OnSetAddress),
        MessageMapEntry::ForControl(IDC_STORE_ADDRESS, BN_CLICKED, &CCameraListDlg::OnStoreAddress),
        MessageMapEntry::ForControl(IDC_SET_NAME, BN_CLICKED, &CCameraListDlg::OnSetName),
        MessageMapEntry::ForControl(IDC_ADOPT, BN_CLICKED, &CCameraListDlg::OnAdopt),
        MessageMapEntry::ForControl(IDC_IMPORT_CSV, BN_CLICKED, &CCameraListDlg::OnImportCsv),
        MessageMapEntry::ForControl(IDC_EXPORT_CSV, BN_CLICKED, &CCameraListDlg::OnExportCsv),
        MessageMapEntry::ForControl(IDC_EXPORT_JSON, BN_CLICKED, &CCameraListDlg::OnExportJson),
        MessageMapEntry::ForNotify(IDC_CAMERA_LIST, LVN_ITEMCHANGED,
                                   &CCameraListDlg::OnSelectionChange),
        MessageMapEntry::ForWindow(WM_TIMER, &CCameraListDlg::OnTimer),
        MessageMapEntry::ForMessage(WM_APP_REFRESHED, &CCameraListDlg::OnRefreshed),
        MessageMapEntry::ForMessage(WM_APP_WORK_PROGRESS, &CCameraListDlg::OnWorkProgress),
        MessageMapEntry::ForMessage(WM_APP_WORK_ENDED, &CCameraListDlg::OnWorkEnded),
    };
    return map;
}

void CCameraListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_CAMERA_LIST, list_);
    DDX_Control(pDX, IDC_WORK_PROGRESS, progress_);
}

bool CCameraListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    int column = 0;
    for (const ui::ColumnHeading& heading : ui::CameraColumnHeadings()) {
        list_.InsertColumn(column++, heading.text, LVCFMT_LEFT, heading.width);
    }
    // StopEverything leaves this set, and a window opened again would otherwise have its first
    // refresh told to stop at once.
    closing_ = false;
    ShowWorking(false);
    StartRefresh();
    return true;
}

void CCameraListDlg::OnOK() {}

void CCameraListDlg::OnCancel() {
    StopEverything();
    CDialog::OnCancel();
}

void CCameraListDlg::StopEverything() {
    // The order matters: the timer goes first so that it asks for no new refresh, and closing_ is
    // set before the join because the refresh polls it to stop listening. Joined without it, the
    // window would hang for the rest of the wait.
    KillTimer(kAutoRefreshTimer);
    closing_ = true;
    work_.CancelAndWait();
    if (refreshThread_.joinable()) {
        refreshThread_.join();
    }
    // The message of the joined refresh may never be handled once the window closes, so the flags
    // OnRefreshed would have cleared are cleared here; left set, they would make the next
    // StartRefresh merely queue itself.
    refreshing_ = false;
    refreshAgain_ = false;
}

void CCameraListDlg::OnRefresh() { StartRefresh(); }

void CCameraListDlg::OnAutoRefresh() {
    if (IsDlgButtonChecked(IDC_AUTO_REFRESH) != 0) {
        SetTimer(kAutoRefreshTimer, static_cast<unsigned>(environment_.autoRefreshPeriod.count()));
    } else {
        KillTimer(kAutoRefreshTimer);
    }
}

void CCameraListDlg::OnTimer(UINT_PTR nIDEvent) {
    // A work changes the cameras under the list; its end refreshes it when it did.
    if (nIDEvent == kAutoRefreshTimer && !work_.Running() && !refreshing_) {
        StartRefresh();
    }
}

void CCameraListDlg::StartRefresh() {
    // However many requests come in while a refresh runs, they fold into one more, which
    // OnRefreshed starts when the present one has been listed.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    // The previous thread has already stored its outcome by now, so the join is short. It is
    // needed because assigning to a joinable std::thread calls std::terminate.
    if (refreshThread_.joinable()) {
        refreshThread_.join();
    }
    refreshing_ = true;
    EnableDlgItem(IDC_CAMERA_REFRESH, false);
    SetDlgItemText(IDC_CAMERA_STATUS, "Looking for cameras...");
    // The wait is worked out here, on the window's thread, because discoveryAckDelay_ has no lock.
    // earlierDiscovery may be unset, which counts as no earlier discovery.
    const auto wait = ui::RefreshWait(
        environment_.refreshWait, std::chrono::steady_clock::now(),
        environment_.earlierDiscovery ? environment_.earlierDiscovery() : std::nullopt,
        discoveryAckDelay_);
    // Channel, query and wait are captured by value; through this the thread uses closing_, which
    // is atomic, the outcome under its mutex, and the window to post to.
    refreshThread_ = std::thread([this, channel = environment_.channel,
                                  query = environment_.queryInterfaces, wait] {
        ui::RefreshOutcome outcome = ui::Refresh(channel, query, wait, [this] { return closing_.load(); });
        {
            const std::lock_guard lock(refreshMutex_);
            refreshed_ = std::move(outcome);
        }
        // Posted after the outcome is stored and the lock released, so the handler finds it ready.
        // It must stay a post: a send would wait for the window's thread, which may itself be
        // waiting in StopEverything for this thread to end.
        PostMessage(WM_APP_REFRESHED);
    });
}

LRESULT CCameraListDlg::OnRefreshed(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    std::optional<ui::RefreshOutcome> outcome;
    {
        const std::lock_guard lock(refreshMutex_);
        // Taking the outcome out leaves nothing for a second message, which then returns early.
        // The lock covers the move alone, not the slower filling of the list.
        outcome = std::exchange(refreshed_, std::nullopt);
    }
    if (!outcome) {
        return 0;
    }
    // Cleared before List, because ShowStatus writes nothing while it is set, and before
    // StartRefresh, which would otherwise just queue again.
    refreshing_ = false;
    EnableDlgItem(IDC_CAMERA_REFRESH, !work_.Running());
    List(*outcome);
    if (std::exchange(refreshAgain_, false)) {
        StartRefresh();
    }
    return 0;
}

void CCameraListDlg::List(const ui::RefreshOutcome& outcome) {
    // A discovery that was not sent says nothing of the cameras: the list stays as it was.
    const bool sent = outcome.interfacesStatus &&
                      outcome.discovery.notSent == operations::Discovery::NotSent::No;
    // Kept even when nothing was sent, so that ShowStatus can tell the operator about the failed
    // attempt above the old rows.
    lastOutcome_ = outcome;
    if (sent) {
        // Compared before lastSeen_ is overwritten, since the marks come from the difference
        // between the two. The last argument is true until one discovery has been sent, when there
        // is nothing earlier to compare with.
        listed_ = ui::CompareRefreshes(lastSeen_, outcome.discovery.cameras, !refreshedOnce_);
        lastSeen_ = outcome.discovery.cameras;
        refreshedOnce_ = true;
        rows_.clear();
        rows_.reserve(listed_.size());
        for (const ui::ListedCamera& camera : listed_) {
            rows_.push_back(ui::RowOf(camera));
        }
        FillList();
    }
    ShowStatus();
}

void CCameraListDlg::OnFilterChange() {
    FillList();
    ShowStatus();
}

// Rebuilds the items from rows_ without asking the network, so a change of the filter costs no
// refresh. It sets shown_, which ShowStatus reads, and so has to run before it. The old items go
// together with their selection, which is why the actions are enabled afresh at the end.
void CCameraListDlg::FillList() {
    const std::string filter = GetDlgItemText(IDC_CAMERA_FILTER);
    list_.DeleteAllItems();
    shown_ = 0;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const ui::CameraRow& row = rows_[index];
        if (!ui::RowMatches(row, filter)) {
            continue;
        }
        const int item = list_.InsertItem(list_.GetItemCount(), row.cells[0]);
        for (int column = 1; column < ui::kCameraColumnCount; ++column) {
            list_.SetItemText(item, column, row.cells[static_cast<std::size_t>(column)]);
        }
        // Filtering and sorting part an item's position from its row, so the item carries the
        // index into rows_ and listed_. With rows 0, 1 and 2 and row 1 filtered out, items 0 and 1
        // carry 0 and 2.
        list_.SetItemData(item, index);
        list_.SetItemToolTip(item, row.tooltip);
        list_.SetItemMarked(item, row.marked);
        ++shown_;
    }
    // Items were inserted in refresh order, so the operator's sorting is applied again; a negative
    // column means none was chosen.
    if (list_.GetSortColumn() >= 0) {
        list_.SortByColumn(list_.GetSortColumn(), list_.IsSortAscending());
    }
    EnableActions();
}

void CCameraListDlg::ShowStatus() {
    // During a refresh the text set by StartRefresh stands, even if the filter changes;
    // OnRefreshed brings the status back.
    if (!refreshing_) {
        std::size_t marked = 0;
        for (const ui::CameraRow& row : rows_) {
            marked += row.marked ? 1 : 0;
        }
        SetDlgItemText(IDC_CAMERA_STATUS, ui::RefreshStatus(lastOutcome_, rows_.size(), shown_, marked));
    }
}

std::vector<operations::ScannedCamera> CCameraListDlg::Selected() const {
    std::vector<operations::ScannedCamera> selected;
    // The search starts before the first item with -1 and ends when it gives a negative index. The
    // cameras are copied in the order shown.
    for (int item = list_.GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = list_.GetNextItem(item, LVNI_SELECTED)) {
        selected.push_back(listed_.at(list_.GetItemData(item)).camera);
    }
    return selected;
}

void CCameraListDlg::RunAction(const ActionPreparation& prepare) {
    // Checked before prepare, so that the operator is not led through dialogs for a work that
    // could not start.
    if (work_.Running()) {
        return;
    }
    // Selected() gives a copy that lasts until prepare returns. The dialogs in prepare keep
    // handling messages, so a refresh may rebuild listed_ meanwhile without changing what was
    // picked.
    std::optional<ui::ActionWork> work = prepare(*this, Selected());
    if (!work || !work_.Start(std::move(*work), environment_.windDown)) {
        return;
    }
    ShowWorking(true);
}

// EnableActions asks work_ itself and not the argument, so this is called after Start or Finish
// has changed the state, not before.
void CCameraListDlg::ShowWorking(bool working) {
    EnableActions();
    EnableDlgItem(IDC_CAMERA_REFRESH, !working && !refreshing_);
    EnableDlgItem(IDC_WORK_CANCEL, working);
    progress_.SetRange32(0, 1);
    progress_.SetPos(0);
    SetDlgItemText(IDC_WORK_TEXT, working ? "Working..." : "");
}

void CCameraListDlg::EnableActions() {
    const bool working = work_.Running();
    const int selected = list_.GetSelectedCount();
    for (const ControlTemplate& control : Template().controls) {
        // Relies on the action buttons having ids in one unbroken range. An id in it that the
        // switch does not name is enabled whatever the selection; with two cameras selected, Set
        // address is off and Export CSV on.
        if (control.id < IDC_FIRST_ACTION || control.id > IDC_LAST_ACTION) {
            continue;
        }
        bool fits = true;
        switch (control.id) {
            case IDC_SET_ADDRESS:
            case IDC_STORE_ADDRESS:
            case IDC_SET_NAME: fits = selected == 1; break;
            case IDC_EXPORT_CSV: fits = selected > 0; break;
            default: break;
        }
        EnableDlgItem(control.id, fits && !working);
    }
}

void CCameraListDlg::OnSelectionChange() { EnableActions(); }

LRESULT CCameraListDlg::OnWorkProgress(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // A progress message may still be queued when the work has ended; acting on it would fill the
    // bar and text that ShowWorking has reset.
    if (!work_.Running()) {
        return 0;
    }
    const operations::ProgressEvent event = work_.LatestProgress();
    // A step that gives no total gets the range 0 to 1, so that the range is not empty; 3 done of
    // 8 gives position 3 in 0 to 8.
    progress_.SetRange32(0, event.total > 0 ? static_cast<int>(event.total) : 1);
    progress_.SetPos(static_cast<int>(event.done));
    // Once a cancel was asked for, the text of OnCancelWork stays up while the bar goes on moving.
    if (!work_.CancelAsked()) {
        SetDlgItemText(IDC_WORK_TEXT, ui::ProgressText(event));
    }
    return 0;
}

void CCameraListDlg::OnCancelWork() {
    // Read before Cancel, so that the first press is told from a later one: the first announces a
    // stop before the next camera, the second that what was written stays.
    const bool again = work_.CancelAsked();
    work_.Cancel();
    SetDlgItemText(IDC_WORK_TEXT, again ? "Stopping: what was written stays as it is..."
                                        : "Stopping before the next camera...");
}

LRESULT CCameraListDlg::OnWorkEnded(WPARAM wParam, LPARAM /*lParam*/) {
    const std::optional<ui::ActionReport> report = work_.Finish(wParam);
    if (!report) {
        return 0;
    }
    // Done before the message box, which blocks this handler until it is dismissed; the controls
    // would look busy all that time.
    ShowWorking(false);
    // Only grows while the window object lives: 200 ms followed by a report of 100 ms, or of none,
    // stays 200 ms. Set before StartRefresh, which reads it.
    discoveryAckDelay_ = std::max(discoveryAckDelay_,
                                  report->discoveryAckDelay.value_or(std::chrono::milliseconds{0}));
    AfxMessageBox(report->text.empty() ? std::string("Done.") : report->text);
    if (report->changedCameras) {
        StartRefresh();
    }
    return 0;
}

operations::RegisterSettings CCameraListDlg::Registers() const {
    // Filled by position, so the order here must follow the order of the fields in
    // RegisterSettings.
    return {environment_.channel.destinationPort, environment_.registerTryWindow,
            environment_.registerLongestTryWindow, environment_.registerTries};
}

ui::CameraReachPieces CCameraListDlg::ReachPieces() const {
    return {environment_.channel, environment_.queryInterfaces, Registers(),
            environment_.refreshWait};
}

ui::AddressWorkSettings CCameraListDlg::AddressSettings(const Interfaces& host) const {
    ui::AddressWorkSettings settings;
    settings.channel = environment_.channel;
    settings.host = host;
    settings.parallelSets = environment_.parallelSets;
    settings.scanWait = environment_.refreshWait;
    settings.openLinkProbes = environment_.openLinkProbes;
    return settings;
}

void CCameraListDlg::RunWithHost(const HostActionPreparation& prepare) {
    // prepare can be captured by reference because RunAction calls the lambda before it returns.
    // The interface list dies with the lambda, so a work that needs it later must hold its own
    // copy, as AddressSettings makes one.
    RunAction([this, &prepare](CDialog& owner,
                               const Cameras& selected) -> std::optional<ui::ActionWork> {
        platform::Ipv4InterfaceQuery query = environment_.queryInterfaces();
        if (!query.status) {
            AfxMessageBox("Cannot list this computer's interfaces: " + query.status.Text());
            return std::nullopt;
        }
        return prepare(owner, selected, query.interfaces);
    });
}

void CCameraListDlg::OnReset() {
    // Goes through RunAction directly: the reset is handed the interface query itself, not a list
    // taken beforehand.
    RunAction([this](CDialog& owner, const std::vector<operations::ScannedCamera>& selected) {
        return ui::PrepareReset(owner, selected, environment_.channel, environment_.queryInterfaces);
    });
}

void CCameraListDlg::OnStoreDhcp() {
    RunAction([this](CDialog& owner, const std::vector<operations::ScannedCamera>& selected) {
        return ui::PrepareStoreIpMode(owner, selected, gvcp::IpMode::Dhcp, ReachPieces());
    });
}

void CCameraListDlg::OnStoreLinkLocal() {
    RunAction([this](CDialog& owner, const std::vector<operations::ScannedCamera>& selected) {
        return ui::PrepareStoreIpMode(owner, selected, gvcp::IpMode::LinkLocalOnly, ReachPieces());
    });
}

void CCameraListDlg::OnSetAddress() {
    RunWithHost([this](CDialog& owner, const Cameras& selected, const Interfaces& host) {
        // The address offered is held by no camera listed, nor by one that vanished just now.
        std::vector<operations::ScannedCamera> listed;
        // Walks listed_ and not the items, so that cameras hidden by the filter count as holding
        // their addresses too.
        for (const ui::ListedCamera& camera : listed_) {
            listed.push_back(camera.camera);
        }
        return ui::PrepareSetAddress(owner, selected, listed, AddressSettings(host));
    });
}

void CCameraListDlg::OnStoreAddress() {
    RunWithHost([this](CDialog& owner, const Cameras& selected, const Interfaces& host) {
        return ui::PrepareStorePersistent(owner, selected, host, environment_.channel, Registers());
    });
}

void CCameraListDlg::OnSetName() {
    RunWithHost([this](CDialog& owner, const Cameras& selected, const Interfaces& host) {
        return ui::PrepareSetName(owner, selected, host, environment_.channel, Registers());
    });
}

void CCameraListDlg::OnAdopt() {
    // Works without the selection, as the import does, so it can be used with no camera selected.
    RunWithHost([this](CDialog& owner, const Cameras& /*selected*/, const Interfaces& host) {
        operations::AdoptSettings settings;
        settings.channel = environment_.channel;
        settings.registers = Registers();
        settings.scanWait = environment_.refreshWait;
        settings.setWait = environment_.setWait;
        settings.parallelSets = environment_.parallelSets;
        settings.openLinkProbes = environment_.openLinkProbes;
        settings.openPathByMac = environment_.openPathByMac;
        return ui::PrepareAdopt(owner, operations::Host{host, std::nullopt}, settings);
    });
}

void CCameraListDlg::OnImportCsv() {
    RunWithHost([this](CDialog& owner, const Cameras& /*selected*/, const Interfaces& host) {
        // Gives the chosen path as UTF-8 bytes, or nothing when the dialog is dismissed.
        const ui::ChooseFile choose = [&owner]() -> std::optional<std::string> {
            CFileDialog open(true, "csv", {}, "CSV files (*.csv)|*.csv|All files (*.*)|*.*||",
                             &owner);
            if (open.DoModal() != IDOK) {
                return std::nullopt;
            }
            const std::u8string path = open.GetPathName().u8string();
            return std::string(path.begin(), path.end());
        };
        return ui::PrepareCsvImport(owner, choose, {}, AddressSettings(host));
    });
}

// The exports change no camera, so they run here at once and not as a background work.
void CCameraListDlg::OnExportCsv() { ui::ExportSelectedCameras(*this, Selected()); }

void CCameraListDlg::OnExportJson() {
    // Takes lastSeen_, which holds what the last discovery sent found, regardless of filter and
    // selection.
    ui::ExportCameraList(*this, lastSeen_, environment_.refreshWait,
                         ui::RefreshWarnings(lastOutcome_));
}
