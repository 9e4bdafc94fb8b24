#include "ui/adopt_plan_dlg.h"

#include <iterator>

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeAdoptPlanTemplate(const std::string& summary) {
    DialogTemplate t;
    t.id = IDD_ADOPT_PLAN;
    t.rect = {0, 0, 420, 230};
    t.caption = "Adopt misaddressed cameras";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    t.controls = {
        {IDC_ADOPT_SUMMARY, ControlClass::Static, summary, {7, 7, 406, 18},
         kChild | SS_LEFT | SS_NOPREFIX},
        {IDC_ADOPT_PLAN, ControlClass::ListView, "", {7, 28, 406, 160},
         kChild | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_ADOPT_PERSISTENT, ControlClass::Button,
         "Also store each new address as the camera's persistent address", {7, 194, 300, 10},
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDOK, ControlClass::Button, "Adopt", {309, 209, 50, 14},
         kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        {IDCANCEL, ControlClass::Button, "Cancel", {363, 209, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

// Pixels per column, in the order of the headings.
constexpr int kColumnWidths[] = {110, 80, 60, 90, 90, 170, 110};

}  // namespace

CAdoptPlanDlg::CAdoptPlanDlg(const std::string& summary, std::vector<ui::AdoptPlanRow> rows,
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
        const int width = column < std::size(kColumnWidths) ? kColumnWidths[column] : 80;
        plan.InsertColumn(static_cast<int>(column), headings[column], LVCFMT_LEFT, width);
    }
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const ui::AdoptPlanRow& row = rows_[at];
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
    storePersistently_ = IsDlgButtonChecked(IDC_ADOPT_PERSISTENT) == 1;
    CDialog::OnOK();
}
