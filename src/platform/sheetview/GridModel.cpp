/*
 * Presents one sheet as a Qt table model, mapping Qt's 0-based rows and columns to the sheet's
 * 1-based ones. The extent is cached in m_rows and m_cols when a sheet is set, so rowCount and
 * columnCount never ask the sheet; follow and reset take it again. Shown text comes from the cell
 * and edit text from the sheet's entry. setData hands an entry to the sheet's commitEdit and keeps
 * the refusal reason for lastError.
 */
#include "platform/sheetview/GridModel.h"

namespace bv::sheet {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setSheet(SheetAccess* sheet)
{
    beginResetModel();
    m_sheet = sheet;
    // A negative extent from the sheet counts as 0.
    m_rows = sheet ? std::max(0, sheet->maxRow()) : 0;
    m_cols = sheet ? std::max(0, sheet->maxCol()) : 0;
    endResetModel();
}

bool GridModel::follow(SheetAccess* sheet)
{
    // Any change of sheet or extent needs a reset, or the cached counts would disagree with the
    // views. A null sheet always resets.
    if (!sheet || sheet != m_sheet || std::max(0, sheet->maxRow()) != m_rows ||
        std::max(0, sheet->maxCol()) != m_cols) {
        setSheet(sheet);
        return true;
    }
    // Guarded so that an empty extent emits no range ending before its start.
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    refreshAll();
    return false;
}

void GridModel::reset()
{
    setSheet(m_sheet);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}
int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!m_sheet || !index.isValid())
        return {};
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_sheet->cell(r, c).display;
    case Qt::EditRole:
        return m_sheet->entry(r, c);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_sheet || !index.isValid() || role != Qt::EditRole)
        return false;
    // A locked cell on a protected sheet is refused here, before the sheet sees the entry.
    if (isLocked(index.row() + 1, index.column() + 1))
        return false;
    // Cleared first so that a refusal the sheet gives no reason for leaves it empty.
    m_lastError.clear();
    if (!m_sheet->commitEdit(index.row() + 1, index.column() + 1, value.toString(), &m_lastError))
        return false;
    emit dataChanged(index, index);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    const QString heading = m_sheet ? m_sheet->columnHeading(section + 1) : QString();
    // A column without a heading of its own falls back to its letters.
    return heading.isEmpty() ? columnLetters(section + 1) : heading;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool GridModel::isLocked(int row, int col) const
{
    return m_sheet && m_sheet->isProtected() && m_sheet->style(row, col).locked;
}

void GridModel::refreshAll()
{
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

} // namespace bv::sheet
