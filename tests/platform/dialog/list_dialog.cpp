/*
 * Gives the list view cases a real dialog whose handlers log what reaches them. The template
 * describes the window, and DoDataExchange binds list and progress to its controls, so Create has
 * to come before Fill. From then on a click, timer tick, posted result, selection change or edit
 * goes through the message map to its handler, which passes one line of text to Record. The tests
 * read that log and RowData.
 */
#include "list_dialog.h"

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeListTemplate()
{
    DialogTemplate t;
    t.id = 901;
    t.rect = {0, 0, 240, 150};
    t.caption = "List Test";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
    t.controls = {
        {IDC_APPLY_LIST, ControlClass::Button, "Apply", {183, 7, 50, 14}, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_LIST, ControlClass::ListView, "", {7, 26, 226, 100},
         kChild | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_PROGRESS, ControlClass::Progress, "", {7, 132, 226, 11}, kChild | WS_BORDER},
        {IDC_FILTER, ControlClass::Edit, "", {7, 7, 120, 14},
         kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_LINE, ControlClass::Static, "", {130, 9, 50, 8}, kChild | SS_LEFT | SS_NOPREFIX},
    };
    return t;
}

}  // namespace

const DialogTemplate& ListTemplate()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DialogTemplate listTemplate = MakeListTemplate();
    return listTemplate;
}

const MessageMap& ListDialog::GetMessageMap() const
{
    static const MessageMap map{
        MessageMapEntry::ForControl(IDC_APPLY_LIST, BN_CLICKED, &ListDialog::OnApply),
        MessageMapEntry::ForWindow(WM_TIMER, &ListDialog::OnTimer),
        MessageMapEntry::ForMessage(WM_APP_RESULT, &ListDialog::OnResult),
        MessageMapEntry::ForNotify(IDC_LIST, LVN_ITEMCHANGED, &ListDialog::OnSelectionChange),
        MessageMapEntry::ForControl(IDC_FILTER, EN_CHANGE, &ListDialog::OnFilterChange),
    };
    return map;
}

void ListDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_LIST, list);
    DDX_Control(pDX, IDC_PROGRESS, progress);
}

void ListDialog::Fill(const std::vector<std::vector<std::string>>& rows)
{
    int column = 0;
    // Columns go in before the first row, as InsertColumn refuses once the list holds rows.
    for (const char* heading : {"Name", "Address", "Serial", "Interface"}) {
        list.InsertColumn(column, heading, LVCFMT_LEFT, 90);
        ++column;
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int row = list.InsertItem(list.GetItemCount(), rows[index][0]);
        // Cell 0 went in with InsertItem, so each table row needs at least one text.
        for (std::size_t cell = 1; cell < rows[index].size(); ++cell) {
            list.SetItemText(row, static_cast<int>(cell), rows[index][cell]);
        }
        // The table position travels with the row, so RowData shows where each one went after a
        // sort.
        list.SetItemData(row, index);
    }
}

std::vector<DWORD_PTR> ListDialog::RowData() const
{
    std::vector<DWORD_PTR> data;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        data.push_back(list.GetItemData(row));
    }
    return data;
}

void ListDialog::OnApply() { Record("apply"); }

void ListDialog::OnSelectionChange() { Record("selection " + std::to_string(list.GetSelectedCount())); }

void ListDialog::OnFilterChange() { Record("filter " + GetDlgItemText(IDC_FILTER)); }

void ListDialog::OnTimer(UINT_PTR nIDEvent) { Record("timer " + std::to_string(nIDEvent)); }

LRESULT ListDialog::OnResult(WPARAM wParam, LPARAM /*lParam*/)
{
    resultThreads.push_back(std::this_thread::get_id());
    Record("result " + std::to_string(wParam));
    return 0;
}

void ListDialog::Record(std::string event)
{
    events.push_back(std::move(event));
    // Runs after the event is stored, so the callback already finds it in events; an unset one is
    // skipped, as calling an empty std::function throws.
    if (onEvent) {
        onEvent();
    }
}
