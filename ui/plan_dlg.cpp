/*
 * Builds a dialog from a plan and lets the user carry the plan out or close it. The caption,
 * summary, check box and buttons go into the template before the dialog is constructed; the table
 * is filled when the dialog opens, from the kept plan. Confirming saves the state of the check box
 * for StorePersistently().
 */
#include "ui/plan_dlg.h"

#include <utility>

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakePlanTemplate(const ui::PlanContent& content) {
    DialogTemplate t;
    t.id = IDD_PLAN;
    t.rect = {0, 0, 460, 250};
    t.caption = content.caption;
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    // Statics show one line each: the summary takes one per line.
    for (int line = 0; line < kPlanSummaryLines; ++line) {
        // A missing summary line leaves an empty static, and lines past the fourth are dropped.
        // The last static starts at 7 + 10 * 3 = 37 and ends at 45, just above the table at 48.
        const auto at = static_cast<std::size_t>(line);
        t.controls.push_back({IDC_PLAN_SUMMARY + line, ControlClass::Static,
                              at < content.summary.size() ? content.summary[at] : "",
                              {7, 7 + 10 * line, 446, 8}, kChild | SS_LEFT | SS_NOPREFIX});
    }
    t.controls.push_back({IDC_PLAN_TABLE, ControlClass::ListView, "", {7, 48, 446, 160},
                          kChild | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP});
    // Without a text the check box does not exist, which is why OnOK tests the text before it
    // reads the box.
    if (!content.persistentChoice.empty()) {
        t.controls.push_back({IDC_PLAN_PERSISTENT, ControlClass::Button, content.persistentChoice,
                              {7, 214, 300, 10}, kChild | BS_AUTOCHECKBOX | WS_TABSTOP});
    }
    const std::vector<ControlTemplate> buttons{
        {IDOK, ControlClass::Button, content.confirm, {339, 229, 60, 14},
         kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        {IDCANCEL, ControlClass::Button, "Cancel", {403, 229, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    t.controls.insert(t.controls.end(), buttons.begin(), buttons.end());
    return t;
}

}  // namespace

// PlanTemplate is the first base, so planTemplate exists when CDialog receives it. `content` is
// moved from last, after the template has been made from it.
CPlanDlg::CPlanDlg(ui::PlanContent content, CDialog* pParentWnd)
    : PlanTemplate{MakePlanTemplate(content)},
      CDialog(planTemplate, pParentWnd),
      content_(std::move(content)) {}

const MessageMap& CPlanDlg::GetMessageMap() const {
    static const MessageMap messageMap;
    return messageMap;
}

void CPlanDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAN_TABLE, plan);
}

bool CPlanDlg::OnInitDialog() {
    // Has to come first: as in MFC, the base call runs DoDataExchange, which ties `plan` to the
    // table's control.
    CDialog::OnInitDialog();
    for (std::size_t column = 0; column < content_.headings.size(); ++column) {
        // A column without a width of its own gets 80 pixels.
        const int width = column < content_.widths.size() ? content_.widths[column] : 80;
        plan.InsertColumn(static_cast<int>(column), content_.headings[column], LVCFMT_LEFT, width);
    }
    for (std::size_t at = 0; at < content_.rows.size(); ++at) {
        const ui::PlanRow& row = content_.rows[at];
        // Each row needs at least one cell, as front() of an empty vector is undefined.
        const int item = plan.InsertItem(plan.GetItemCount(), row.cells.front());
        for (std::size_t cell = 1; cell < row.cells.size(); ++cell) {
            plan.SetItemText(item, static_cast<int>(cell), row.cells[cell]);
        }
        plan.SetItemData(item, at);
        plan.SetItemToolTip(item, row.tooltip);
        plan.SetItemMarked(item, row.leftAlone);
    }
    EnableDlgItem(IDOK, content_.mayConfirm);
    return true;
}

void CPlanDlg::OnOK() {
    // Holds back a plan that may not be confirmed even if OnOK is reached without the disabled
    // button.
    if (!content_.mayConfirm) {
        return;
    }
    storePersistently_ = !content_.persistentChoice.empty() && IsDlgButtonChecked(IDC_PLAN_PERSISTENT) == 1;
    CDialog::OnOK();
}
