#include "platform/dialog/list_view.h"

#include "platform/dialog/latin1_text.h"
#include "platform/dialog/list_order.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>

namespace {

// The marks' colour: a dark red that reads on a light and on a selected background.
const QColor kMarkColour(0xB0, 0x00, 0x00);

class ListRow : public QTreeWidgetItem {
public:
    ListRow() = default;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return CompareListText(ToLatin1(text(column)), ToLatin1(other.text(column))) < 0;
    }
};

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        SortByColumn(column, column == sortColumn_ ? !ascending_ : true);
    });
}

void ListView::SortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= columnCount()) {
        return;
    }
    sortColumn_ = column;
    ascending_ = ascending;
    // Sorted once, not kept sorted: rows inserted or changed later stay where they are put.
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QTreeWidgetItem* ListView::NewRow() { return new ListRow; }

void ListView::SetMarked(QTreeWidgetItem& row, bool marked)
{
    row.setData(0, kMarkRole, marked);
    for (int column = 0; column < row.columnCount(); ++column) {
        StyleCell(row, column);
    }
}

void ListView::StyleCell(QTreeWidgetItem& row, int column)
{
    const bool marked = row.data(0, kMarkRole).toBool();
    QFont font = row.font(column);
    // Each change makes the view lay the row out again: only what differs is set.
    if (font.bold() != marked) {
        font.setBold(marked);
        row.setFont(column, font);
    }
    const QBrush foreground = marked ? QBrush(kMarkColour) : QBrush();
    if (row.foreground(column) != foreground) {
        row.setForeground(column, foreground);
    }
}
