/*
 * Carries out the list wrapper on the system's own list view through the `native` functions. The
 * binding owns a ListRow for each row while the control only points to it, so a row must leave the
 * control before its ListRow is freed. Calls first check that the window is alive and otherwise
 * give a failure or default value. Clicks on a heading come back through the binding and end in
 * the same Sort as the program's own calls.
 */
#include "platform/dialog/list_ctrl.h"

#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/list_order.h"
#include "platform/dialog/native_list_view_windows.h"

#include <algorithm>
#include <memory>
#include <vector>

// The control is given this object's address for its events, so the binding is not copyable and
// unregisters itself when it goes.
struct CListCtrl::Binding final : native::ListViewEvents {
    native::Handle control = nullptr;
    // The rows' own data, which the control points to; kept until the row or the binding goes.
    std::vector<std::unique_ptr<native::ListRow>> rows;
    int sortColumn = -1;
    bool ascending = true;

    Binding() = default;
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    ~Binding()
    {
        // The window may outlive the wrapper (a dialog's members go before its window): it must
        // not keep pointers to rows that are gone.
        if (Live()) {
            // Both calls run while `rows` still exists, since members are destroyed after the
            // destructor's body.
            native::WatchList(control, nullptr);
            native::ListDeleteAll(control);
        }
    }

    // The system reuses no handle of a live window, so a gone window is told by its handle.
    bool Live() const { return native::IsWindow(control); }

    native::ListRow* Row(int nItem) const
    {
        return Live() && nItem >= 0 ? native::ListRowAt(control, nItem) : nullptr;
    }

    // Finds the row by address and frees it, so the caller's pointer is dangling afterwards.
    void Forget(const native::ListRow* row)
    {
        rows.erase(std::remove_if(rows.begin(), rows.end(), [row](const auto& kept) { return kept.get() == row; }),
                   rows.end());
    }

    void Sort(int column, bool up)
    {
        if (!Live() || column < 0 || column >= native::ListColumnCount(control)) {
            return;
        }
        // Remembered before sorting, so that the next click on a heading can tell whether it is
        // the same column.
        sortColumn = column;
        ascending = up;
        const int count = native::ListRowCount(control);
        for (int index = 0; index < count; ++index) {
            native::ListRow& row = *native::ListRowAt(control, index);
            // Keys are taken once per sort, so comparisons need not ask the control for texts
            // while it is reordering rows. They are narrowed because CompareListText works on
            // 8-bit text.
            row.sortKey = Latin1FromWide(native::ListText(control, index, column));
            row.position = index;
        }
        // Alike rows keep their order whichever way the control's own sort goes about it.
        native::ListSort(control, [up](const native::ListRow& left, const native::ListRow& right) {
            const int order = CompareListText(left.sortKey, right.sortKey);
            if (order != 0) {
                // Only unequal keys are reversed. Sorting "9", "10", "9" downwards gives "10" and
                // then the two nines in their earlier order, because the position test below
                // ignores the direction.
                return up ? order < 0 : order > 0;
            }
            return left.position < right.position;
        });
        native::ListShowSort(control, column, up);
    }

    // The first click on a heading sorts upwards, as sortColumn is -1 until then; clicking the
    // sorted column flips the direction, and another column starts upwards again.
    void HeadingClicked(int column) override { Sort(column, column == sortColumn ? !ascending : true); }
};

CListCtrl::CListCtrl() : binding_(std::make_unique<Binding>()) {}
CListCtrl::~CListCtrl() = default;

void CListCtrl::Attach(WindowHandle control)
{
    // Replacing the binding destroys the old one, which stops watching its control and empties it.
    // This has to come before WatchList: attaching the same control again would otherwise remove
    // the new registration.
    binding_ = std::make_unique<Binding>();
    binding_->control = control;
    native::WatchList(control, binding_.get());
}

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth)
{
    Binding& binding = *binding_;
    if (!binding.Live() || nCol != native::ListColumnCount(binding.control) ||
        native::ListRowCount(binding.control) != 0) {
        return -1;
    }
    return native::ListInsertColumn(binding.control, nCol, WideFromLatin1(heading), nFormat == LVCFMT_RIGHT, nWidth)
               ? nCol
               : -1;
}

int CListCtrl::GetColumnCount() const { return binding_->Live() ? native::ListColumnCount(binding_->control) : 0; }

int CListCtrl::InsertItem(int nItem, const std::string& text)
{
    Binding& binding = *binding_;
    if (!binding.Live() || nItem < 0) {
        return -1;
    }
    const int position = std::min(nItem, native::ListRowCount(binding.control));
    auto row = std::make_unique<native::ListRow>();
    const int inserted = native::ListInsertRow(binding.control, position, WideFromLatin1(text), *row);
    // The row is kept only if the control took it; after a failure the local pointer frees it.
    if (inserted >= 0) {
        binding.rows.push_back(std::move(row));
    }
    return inserted;
}

bool CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text)
{
    if (binding_->Row(nItem) == nullptr || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return false;
    }
    return native::ListSetText(binding_->control, nItem, nSubItem, WideFromLatin1(text));
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    if (binding_->Row(nItem) == nullptr || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return {};
    }
    return Latin1FromWide(native::ListText(binding_->control, nItem, nSubItem));
}

bool CListCtrl::DeleteItem(int nItem)
{
    const native::ListRow* row = binding_->Row(nItem);
    // The control lets go first. If it refuses, the ListRow stays, because the control still
    // points to it.
    if (row == nullptr || !native::ListDeleteRow(binding_->control, nItem)) {
        return false;
    }
    binding_->Forget(row);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    if (!binding_->Live()) {
        return false;
    }
    // Emptied before the rows are freed, for the same reason as in DeleteItem.
    native::ListDeleteAll(binding_->control);
    binding_->rows.clear();
    return true;
}

int CListCtrl::GetItemCount() const { return binding_->Live() ? native::ListRowCount(binding_->control) : 0; }

bool CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    native::ListRow* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    row->data = data;
    return true;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const native::ListRow* row = binding_->Row(nItem);
    return row != nullptr ? row->data : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    if (!binding_->Live()) {
        return -1;
    }
    // Numbers below -1 are raised to -1, which means starting from the first row.
    return native::ListNextRow(binding_->control, std::max(nItem, -1), (nFlags & LVNI_SELECTED) != 0);
}

int CListCtrl::GetSelectedCount() const
{
    return binding_->Live() ? native::ListSelectedCount(binding_->control) : 0;
}

bool CListCtrl::SetItemState(int nItem, unsigned nState, unsigned nMask)
{
    if (binding_->Row(nItem) == nullptr) {
        return false;
    }
    // Without LVIS_SELECTED in the mask there is nothing to do, and that counts as success.
    return (nMask & LVIS_SELECTED) == 0 ||
           native::ListSelect(binding_->control, nItem, (nState & LVIS_SELECTED) != 0);
}

bool CListCtrl::SetItemToolTip(int nItem, const std::string& text)
{
    native::ListRow* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    row->toolTip = WideFromLatin1(text);
    return true;
}

std::string CListCtrl::GetItemToolTip(int nItem) const
{
    const native::ListRow* row = binding_->Row(nItem);
    return row != nullptr ? Latin1FromWide(row->toolTip) : std::string{};
}

bool CListCtrl::SetItemMarked(int nItem, bool marked)
{
    native::ListRow* row = binding_->Row(nItem);
    if (row == nullptr) {
        return false;
    }
    row->marked = marked;
    // The mark is only a field of the ListRow, so the row is redrawn to show the change.
    native::ListRedrawRow(binding_->control, nItem);
    return true;
}

bool CListCtrl::IsItemMarked(int nItem) const
{
    const native::ListRow* row = binding_->Row(nItem);
    return row != nullptr && row->marked;
}

void CListCtrl::SortByColumn(int nCol, bool ascending) { binding_->Sort(nCol, ascending); }

// Once the window is gone this gives -1 again, although the binding still holds the last column.
int CListCtrl::GetSortColumn() const { return binding_->Live() ? binding_->sortColumn : -1; }

bool CListCtrl::IsSortAscending() const { return !binding_->Live() || binding_->ascending; }
