// A window of the tests' own with a list view and a progress bar, opened modeless, with entries
// for a timer and a message of its own.
#pragma once

#include "platform/dialog/dialog.h"
#include "platform/dialog/list_ctrl.h"
#include "platform/dialog/progress_ctrl.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

inline constexpr int IDC_LIST = 200;
inline constexpr int IDC_PROGRESS = 201;
inline constexpr int IDC_APPLY_LIST = 202;
inline constexpr int IDC_FILTER = 203;
inline constexpr int IDC_LINE = 204;
inline constexpr unsigned WM_APP_RESULT = WM_APP + 1;

// 240 x 150 units: Apply, the list (four columns once filled), the progress bar, a filter field and a label.
const DialogTemplate& ListTemplate();

class ListDialog : public CDialog {
public:
    explicit ListDialog(CDialog* parent = nullptr) : CDialog(ListTemplate(), parent) {}
    const MessageMap& GetMessageMap() const override;

    // Columns Name, Address, Serial, Interface; rows from the table, each with its position in
    // the table as its data.
    void Fill(const std::vector<std::vector<std::string>>& rows);
    std::vector<DWORD_PTR> RowData() const;  // top to bottom

    CListCtrl list;
    CProgressCtrl progress;
    std::vector<std::string> events;  // "apply", "timer <id>", "result <wParam>",
                                      // "selection <rows selected>", "filter <text>"
    std::vector<std::thread::id> resultThreads;
    std::function<void()> onEvent;  // after each event is recorded

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnApply();
    void OnSelectionChange();
    void OnFilterChange();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnResult(WPARAM wParam, LPARAM lParam);
    void Record(std::string event);
};
