/*
 * Builds the dialog's template in memory from the summary lines, then fills a table with one item
 * per row handed in. The columns go in before the items, whose further cells are set by column
 * number. The check box is copied to a member as Adopt closes the dialog, and the caller reads
 * that choice afterwards through StorePersistently.
 */
#include "ui/adopt_plan_dlg.h"

#include <iterator>

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeAdoptPlanTemplate(const std::vector<std::string>& summary) {
    DialogTemplate t;
    t.id = IDD_ADOPT_PLAN;
    t.rect = {0, 0, 460, 250};
    t.caption = "Adopt misaddressed cameras";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    // Statics show one line each: the summary takes one per line.
    for (int line = 0; line < kAdoptSummaryLines; ++line) {
        const auto at = static_cast<std::size_t>(line);
        // All the statics are made, with empty text where the summary is shorter, so their ids run
        // from 1120 to 1123 whatever its length. They stand 10 units apart: the last starts at 7 +
        // 10 * 3 = 37 and ends at 45, just above the table at 48.
        t.controls.push_back({IDC_ADOPT_SUMMARY + line, ControlClass::Static,
                              at < summary.size() ? summary[at] : "", {7, 7 + 10 * line, 446, 8},
                              kChild | SS_LEFT | SS_NOPREFIX});
    }
    const std::vector<ControlTemplate> rest{
        {IDC_ADOPT_PLAN, ControlClass::ListView, "", {7, 48, 446, 160},
         kChild | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_ADOPT_PERSISTENT, ControlClass::Button,
         "Also store each new address as the camera's persistent address", {7, 214, 300, 10},
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDOK, ControlClass::Button, "Adopt", {349, 229, 50, 14},
         kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        {IDCANCEL, ControlClass::Button, "Cancel", {403, 229, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    return t;
}

// Pixels per column, in the order of the headings.
constexpr int kColumnWidths[] = {110, 80, 60, 90, 90, 170, 110};

}  // namespace

// Bases are built in the order the class declares them, so planTemplate is complete when CDialog
// receives it.
CAdoptPlanDlg::CAdoptPlanDlg(const std::vector<std::string>& summary, std::vector<ui::AdoptPlanRow> rows,
                             CDialog* pParentWnd)
    : AdoptPlanTemplate{MakeAdoptPlanTemplate(summary)},
      CDialog(planTemplate, pParentWnd),
      rows_(std::move(rows)) {}

const MessageMap& CAdoptPlanDlg::GetMessageMap() const {
    static const MessageMap messageMap;
    return messageMap;
}

void CAdoptPlanDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADOPT_PLAN, plan);
}

bool CAdoptPlanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const std::vector<std::string> headings = ui::AdoptPlanHeadings();
    for (std::size_t column = 0; column < headings.size(); ++column) {
        // A heading beyond the seven widths gets 80 pixels.
        const int width = column < std::size(kColumnWidths) ? kColumnWidths[column] : 80;
        plan.InsertColumn(static_cast<int>(column), headings[column], LVCFMT_LEFT, width);
    }
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const ui::AdoptPlanRow& row = rows_[at];
        // A row needs at least one cell: the first makes the item, the others become its subitems.
        const int item = plan.InsertItem(plan.GetItemCount(), row.cells.front());
        for (std::size_t cell = 1; cell < row.cells.size(); ++cell) {
            plan.SetItemText(item, static_cast<int>(cell), row.cells[cell]);
        }
        plan.SetItemData(item, at);
        plan.SetItemToolTip(item, row.tooltip);
        plan.SetItemMarked(item, row.leftAlone);
    }
    return true;
}

void CAdoptPlanDlg::OnOK() {
    // Read while the check box still exists; after Cancel the choice stays false.
    storePersistently_ = IsDlgButtonChecked(IDC_ADOPT_PERSISTENT) == 1;
    CDialog::OnOK();
}
