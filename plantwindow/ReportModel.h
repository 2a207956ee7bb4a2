#pragma once

#include "io/Report.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

// A part of a plant's report (io/PlantReport.h) as a table for a view: a table part a row per
// item and a column per key its text formats show, with the unit in the header ("T [K]"); a part
// of quantities a row per quantity (quantity, value, unit). Numbers are written as the command
// line's table writes them, with the locale's decimal separator; Qt::UserRole holds the value
// itself (the double, the text, or nothing for none), by which the columns sort.
namespace plantwindow {

class TReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPart(const io::TReportPart& part);
    const io::TReportPart& part() const { return part_; }
    // The row of the item named `name` (a table's first column), -1 if none.
    int rowNamed(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const io::TEntry& cell(int row, int column) const;

    io::TReportPart part_;
    std::vector<io::TEntry> quantities_; // a part of quantities, its groups' members flattened
    std::vector<std::size_t> columns_;   // the table's columns shown
    std::vector<QString> headers_;
};

// Sorts by the values, numbers as numbers, none last.
class TReportSorter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// A value as the window shows it: the table writer's text, the locale's decimal separator.
QString valueText(const io::TEntry& entry);

} // namespace plantwindow
