#pragma once
// The plan workbook as the plan model uses it: loading the template's
// workbook file with the stored data-entry values put back into its
// "EntradaDados" sheet, typed entries into the parameters sheet, and the
// data-entry store read back as tabbed text for the save.
#include "model/Sumario.h"
#include "platform/sheet/Workbook.h"

#include <QString>
#include <optional>

class PlanilhaPlano : public IPlanilhaPlano {
public:
    static inline const QString PlanilhaEntradaDados = QStringLiteral("EntradaDados");

    // `arquivoModelo`: the template's workbook file in the Bin folder.
    PlanilhaPlano(bv::sheet::Workbook& pasta, const QString& arquivoModelo)
        : m_pasta(pasta), m_arquivoModelo(arquivoModelo)
    {}

    bool CarWorkBook(const QString& valor) override;
    void EntrySRC(int planilha, int linha, int coluna, const QString& texto) override;
    void TextSRC(int planilha, int linha, int coluna, const QString& texto) override;
    // The store as tabbed text; nullopt when it cannot be read (no
    // "EntradaDados" sheet), so that a save never replaces it by nothing.
    std::optional<QString> EntradaDados();

    bv::sheet::Workbook& pasta() { return m_pasta; }

private:
    bv::sheet::Workbook& m_pasta;
    QString m_arquivoModelo;
};
