#include "plantwindow/ReportModel.h"

#include "runtime/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>

namespace plantwindow {

namespace {

bool isScalar(const io::TEntry& entry) {
    return entry.members.empty() && !std::holds_alternative<std::vector<std::string>>(entry.value);
}

void flatten(const std::vector<io::TEntry>& entries, const std::string& prefix,
             std::vector<io::TEntry>& out) {
    for (const io::TEntry& entry : entries) {
        if (!entry.members.empty())
            flatten(entry.members, prefix + entry.key + ".", out);
        else if (isScalar(entry)) {
            out.push_back(entry);
            out.back().key = prefix + entry.key;
        }
    }
}

QString headerText(const std::string& key, const std::vector<std::string>& units) {
    QString text = QString::fromStdString(key);
    std::vector<std::string> named;
    for (const std::string& unit : units)
        if (!unit.empty())
            named.push_back(unit);
    if (named.empty())
        return text;
    text += QStringLiteral(" [");
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i ? QStringLiteral(" | ") : QString()) + QString::fromStdString(named[i]);
    return text + QLatin1Char(']');
}

} // namespace

QString valueText(const io::TEntry& entry) {
    const QString separator = QLocale().decimalPoint();
    if (const double* number = std::get_if<double>(&entry.value)) {
        if (!entry.format.scientific)
            return QString::fromStdString(
                runtime::formatFixed(*number, 0, entry.format.decimals, separator.toStdString()));
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *number, std::chars_format::scientific,
                                       std::min(entry.format.decimals, 16))
                             .ptr;
        return QString::fromLatin1(buffer, static_cast<int>(end - buffer))
            .replace(QLatin1Char('.'), separator);
    }
    if (const auto* text = std::get_if<std::string>(&entry.value))
        return QString::fromStdString(*text);
    return QStringLiteral("-");
}

void TReportModel::setPart(const io::TReportPart& part) {
    beginResetModel();
    part_ = part;
    quantities_.clear();
    columns_.clear();
    headers_.clear();
    if (part.isTable) {
        const io::TTable& table = part.table;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // The columns of lists and groups are json's only, as in the command line's tables.
            std::vector<std::string> units = table.columns[c].units;
            bool scalar = true;
            for (const auto& row : table.rows) {
                scalar = scalar && isScalar(row[c]);
                if (!std::holds_alternative<std::monostate>(row[c].value) &&
                    std::ranges::find(units, row[c].unit) == units.end())
                    units.push_back(row[c].unit);
            }
            if (!scalar)
                continue;
            columns_.push_back(c);
            headers_.push_back(headerText(table.columns[c].key, units));
        }
    } else {
        flatten(part.quantities, "", quantities_);
        headers_ = {tr("quantity"), tr("value"), tr("unit")};
    }
    endResetModel();
}

int TReportModel::rowNamed(const QString& name) const {
    const std::string wanted = name.toStdString();
    for (int row = 0; row < rowCount(); ++row) {
        const io::TEntry& first = cell(row, 0);
        if (const auto* text = std::get_if<std::string>(&first.value); text && *text == wanted)
            return row;
    }
    return -1;
}

int TReportModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(part_.isTable ? part_.table.rows.size() : quantities_.size());
}

int TReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

const io::TEntry& TReportModel::cell(int row, int column) const {
    if (part_.isTable)
        return part_.table.rows[static_cast<std::size_t>(row)][columns_[static_cast<std::size_t>(column)]];
    return quantities_[static_cast<std::size_t>(row)];
}

QVariant TReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row(), column = index.column();
    if (!part_.isTable) {
        const io::TEntry& quantity = quantities_[static_cast<std::size_t>(row)];
        if (column == 0)
            return role == Qt::DisplayRole || role == Qt::UserRole ? QString::fromStdString(quantity.key)
                                                                   : QVariant();
        if (column == 2)
            return role == Qt::DisplayRole || role == Qt::UserRole ? QString::fromStdString(quantity.unit)
                                                                   : QVariant();
    }
    const io::TEntry& entry = part_.isTable ? cell(row, column) : quantities_[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole: {
        QString text = valueText(entry);
        // A column of several units writes each value's.
        if (part_.isTable && headers_[static_cast<std::size_t>(column)].contains(QStringLiteral(" | ")) &&
            std::holds_alternative<double>(entry.value))
            text += QLatin1Char(' ') + QString::fromStdString(entry.unit);
        return text;
    }
    case Qt::UserRole:
        if (const double* number = std::get_if<double>(&entry.value))
            return *number;
        if (const auto* text = std::get_if<std::string>(&entry.value))
            return QString::fromStdString(*text);
        return {};
    case Qt::TextAlignmentRole:
        // Numbers, and the "-" of none among them, right; texts left.
        return QVariant::fromValue(std::holds_alternative<std::string>(entry.value)
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < columnCount() ? headers_[static_cast<std::size_t>(section)] : QVariant();
}

bool TReportSorter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(Qt::UserRole), b = right.data(Qt::UserRole);
    if (!a.isValid() || !b.isValid())
        return a.isValid() && !b.isValid(); // none last
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace plantwindow
