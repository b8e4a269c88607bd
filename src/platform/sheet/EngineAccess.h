#pragma once
// The workbook engine seen through the views' sheet access: lets the grid,
// the sheet printer and the xlsx writer work on a Workbook.
#include "platform/sheet/SheetAccess.h"
#include "platform/sheet/Workbook.h"

#include <memory>
#include <vector>

namespace bv::sheet {

class EngineWorkbookAccess : public WorkbookAccess {
    Q_OBJECT
public:
    explicit EngineWorkbookAccess(Workbook& book, QObject* parent = nullptr);
    ~EngineWorkbookAccess() override;

    Workbook& workbook() const { return m_book; }

    int sheetCount() const override;
    SheetAccess* sheet(int number) override;
    const SheetAccess* sheet(int number) const override;
    bool isSheetHidden(int number) const override;
    int currentSheet() const override;
    void setCurrentSheet(int number) override;
    QString fileName() const override { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }

    // The view style of an engine style (cached by the engine's style index).
    const CellStyle& viewStyle(std::uint32_t index) const;

    static PrintSetup toPrintSetup(const PageSetup& setup);

private:
    class Sheet;
    void syncSheets();
    void scheduleLayoutNotice();

    Workbook& m_book;
    std::vector<std::unique_ptr<Sheet>> m_sheets; // never shrinks: views may hold pointers
    mutable std::vector<CellStyle> m_styles;
    mutable std::vector<bool> m_styleKnown;
    bool m_layoutPending = false;
    QString m_fileName;
};

} // namespace bv::sheet
