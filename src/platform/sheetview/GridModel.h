#pragma once
// Table model over one sheet: rows and columns of the designed extent,
// displayed texts, entries for editing, column letters and row numbers.
#include "platform/sheet/CellRef.h"
#include "platform/sheet/SheetAccess.h"

#include <QAbstractTableModel>

namespace bv::sheet {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setSheet(SheetAccess* sheet); // not owned; nullptr empties the model
    // Follows `sheet` after a change of its layout: a reset only when the
    // sheet or its extent changed, else its headings and cells shown again,
    // so that an editor open on a cell stays open. True when it reset.
    bool follow(SheetAccess* sheet);
    SheetAccess* sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every cell may have changed (values after a recalculation).
    void refreshAll();
    // The sheet's extent changed.
    void reset();

    bool isLocked(int row, int col) const;            // 1-based; locked on a protected sheet
    QString lastError() const { return m_lastError; } // why the last edit was refused

    // The entry form of a value: "=" and the formula, a number in
    // Brazilian form at full precision, or the text.
    static QString entryText(const CellData& cell) { return SheetAccess::defaultEntryText(cell); }

private:
    SheetAccess* m_sheet = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    QString m_lastError;
};

} // namespace bv::sheet
