// A modal wait for work that runs on a worker thread: a line that says what is being done, and
// Cancel, which asks the work to stop and lets the wait end once it has.
#pragma once

#include "platform/dialog/dialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

inline constexpr unsigned IDD_WAIT = 310;
inline constexpr int IDC_WAIT_TEXT = 1101;

namespace ui::detail {

// Held before the dialog is built from it, so that each wait shows its own line.
struct WaitTemplate {
    DialogTemplate waitTemplate;
};

}  // namespace ui::detail

class CWaitDlg : private ui::detail::WaitTemplate, public CDialog {
public:
    // Runs with a stop the work asks between its steps; the work ends by itself or once asked.
    using Work = std::function<void(const std::function<bool()>& stopRequested)>;

    CWaitDlg(const std::string& text, Work work, CDialog* pParentWnd);
    ~CWaitDlg() override;

    // DoModal gives IDOK when the work ended by itself, IDCANCEL when Cancel stopped it.
    const MessageMap& GetMessageMap() const override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    LRESULT OnWorkEnded(WPARAM wParam, LPARAM lParam);

    Work work_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
