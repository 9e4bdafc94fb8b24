/*
 * Carries out the list wrapper on a Qt tree widget used as a flat list. Attach binds the control,
 * and the other calls look it up through the binding, giving a failure or empty value when it is
 * absent. Row numbers are present positions, so inserting, deleting or sorting can change which
 * row a number means. A row's data, mark and tooltip are stored in its item and therefore travel
 * with it.
 */
#include "platform/dialog/list_ctrl.h"

#include "platform/dialog/latin1_text.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/qt_handles.h"

#include <QHeaderView>
#include <QPointer>

#include <algorithm>

struct CListCtrl::Binding {
    // Becomes null by itself when Qt destroys the widget, which is how the wrapper notices that
    // its window is gone.
    QPointer<ListView> control;

    // The one lookup behind the row calls. topLevelItem gives null past the end, so a non-null row
    // also proves that the control is there.
    QTreeWidgetItem* Row(int nItem) const
    {
        return control && nItem >= 0 ? control->topLevelItem(nItem) : nullptr;
    }
};

CListCtrl::CListCtrl() : binding_(std::make_unique<Binding>()) {}
CListCtrl::~CListCtrl() = default;

// The cast gives null for a widget of another kind, and the wrapper then stays without a control.
void CListCtrl::Attach(WindowHandle control) { binding_->control = dynamic_cast<ListView*>(QtWidget(control)); }

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth)
{
    ListView* list = binding_->control;
    if (list == nullptr || nCol != list->columnCount() || list->topLevelItemCount() != 0) {
        return -1;
    }
    // The count grows first, so that the heading and the width below apply to a column that
    // exists.
    list->setColumnCount(nCol + 1);
    QTreeWidgetItem* headings = list->headerItem();
    headings->setText(nCol, FromLatin1(heading));
    const Qt::Alignment alignment = (nFormat == LVCFMT_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    headings->setTextAlignment(nCol, alignment);
    list->setColumnWidth(nCol, nWidth);
    return nCol;
}

int CListCtrl::GetColumnCount() const { return binding_->control ? binding_->control->columnCount() : 0; }

int CListCtrl::InsertItem(int nItem, const std::string& text)
{
    ListView* list = binding_->control;
    if (list == nullptr || nItem < 0) {
        return -1;
    }
    // A place past the end becomes the end: 9 in a list of five rows gives 5.
    const int position = std::min(nItem, list->topLevelItemCount());
    QTreeWidgetItem* row = ListView::NewRow();
    const QTreeWidgetItem* headings = list->headerItem();
    // Alignment belongs to each cell, so a new row copies it from the headings.
    for (int column = 0; column < list->columnCount(); ++column) {
        row->setTextAlignment(column, Qt::Alignment(headings->textAlignment(column)));
    }
    row->setText(0, FromLatin1(text));
    row->setData(0, ListView::kDataRole, QVariant::fromValue<qulonglong>(0));
    // The tree owns the row from here on.
    list->insertTopLevelItem(position, row);
    return position;
}

bool CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr || nSubItem < 0 || nSubItem >= binding_->control->columnCount()) {
        return false;
    }
    row->setText(nSubItem, FromLatin1(text));
    // A cell filled after the mark or tooltip was set looks and reads like the rest of its row.
    if (row->toolTip(nSubItem) != row->toolTip(0)) {
        row->setToolTip(nSubItem, row->toolTip(0));
    }
    ListView::StyleCell(*row, nSubItem);
    return true;
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr || nSubItem < 0 || nSubItem >= binding_->control->columnCount()) {
        return {};
    }
    return ToLatin1(row->text(nSubItem));
}

bool CListCtrl::DeleteItem(int nItem)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    // An item's destructor takes it out of its tree, and deleting null does nothing. Afterwards
    // the pointer is only compared, not followed.
    delete row;
    return row != nullptr;
}

bool CListCtrl::DeleteAllItems()
{
    if (!binding_->control) {
        return false;
    }
    binding_->control->clear();
    return true;
}

int CListCtrl::GetItemCount() const { return binding_->control ? binding_->control->topLevelItemCount() : 0; }

bool CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    // Stored as an unsigned 64-bit value, so that a pointer-sized number comes back whole.
    row->setData(0, ListView::kDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const QTreeWidgetItem* row = binding_->Row(nItem);
    return row != nullptr ? static_cast<DWORD_PTR>(row->data(0, ListView::kDataRole).toULongLong()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    const int count = GetItemCount();
    // Starts after `nItem`, and any negative number starts at the first row. With rows 1 and 3
    // selected, -1 gives 1, 1 gives 3 and 3 gives -1. The count is 0 without a control, so Row is
    // not null here.
    for (int index = std::max(nItem + 1, 0); index < count; ++index) {
        if ((nFlags & LVNI_SELECTED) == 0 || binding_->Row(index)->isSelected()) {
            return index;
        }
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    return binding_->control ? static_cast<int>(binding_->control->selectedItems().size()) : 0;
}

bool CListCtrl::SetItemState(int nItem, unsigned nState, unsigned nMask)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    // A mask without LVIS_SELECTED changes nothing, yet the call still reports success for an
    // existing row.
    if ((nMask & LVIS_SELECTED) != 0) {
        row->setSelected((nState & LVIS_SELECTED) != 0);
    }
    return true;
}

bool CListCtrl::SetItemToolTip(int nItem, const std::string& text)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    // Qt keeps tooltips per cell, so each column gets the text; GetItemToolTip reads it back from
    // the first.
    for (int column = 0; column < binding_->control->columnCount(); ++column) {
        row->setToolTip(column, FromLatin1(text));
    }
    return true;
}

std::string CListCtrl::GetItemToolTip(int nItem) const
{
    const QTreeWidgetItem* row = binding_->Row(nItem);
    return row != nullptr ? ToLatin1(row->toolTip(0)) : std::string{};
}

bool CListCtrl::SetItemMarked(int nItem, bool marked)
{
    QTreeWidgetItem* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    ListView::SetMarked(*row, marked);
    return true;
}

bool CListCtrl::IsItemMarked(int nItem) const
{
    const QTreeWidgetItem* row = binding_->Row(nItem);
    return row != nullptr && row->data(0, ListView::kMarkRole).toBool();
}

void CListCtrl::SortByColumn(int nCol, bool ascending)
{
    if (binding_->control) {
        binding_->control->SortByColumn(nCol, ascending);
    }
}

int CListCtrl::GetSortColumn() const { return binding_->control ? binding_->control->SortColumn() : -1; }

bool CListCtrl::IsSortAscending() const { return !binding_->control || binding_->control->SortAscending(); }
