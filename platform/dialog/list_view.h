// The Qt widget behind a list view in report view. A click on a heading sorts by that column;
// a second click on the same heading reverses the order.
#pragma once

#include <QTreeWidget>

class ListView : public QTreeWidget {
public:
    explicit ListView(QWidget* parent);

    void SortByColumn(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }

    // A row's number of the program's own and its mark live in the first cell's data.
    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kMarkRole = Qt::UserRole + 1;

    // A row that sorts by CompareListText.
    static QTreeWidgetItem* NewRow();
    static void SetMarked(QTreeWidgetItem& row, bool marked);
    // The cell in the look of its row's mark.
    static void StyleCell(QTreeWidgetItem& row, int column);

private:
    int sortColumn_ = -1;
    bool ascending_ = true;
};
