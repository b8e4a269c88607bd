#include "dataentry/framework/EntradaGradeED.h"

#include "dataentry/framework/FormularioED.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

EntradaGradeED::EntradaGradeED(bv::sheet::GridView& vista, bv::sheet::Workbook& pasta)
    : m_vista(vista), m_pasta(pasta)
{}

void EntradaGradeED::RegistraAlimentadas(std::function<std::vector<LinhaDeGrade>()> linhas)
{
    m_alimentadas = std::move(linhas);
}

void EntradaGradeED::Abre(int linha, int coluna)
{
    m_estado = Estado::Aberta;
    m_planilha = m_vista.currentSheet();
    m_linha = linha;
    m_coluna = coluna;
    m_tomada = false;
    m_encontrada = le({&m_pasta, m_planilha, linha});
    m_feitas.clear();
    if (m_alimentadas)
        for (const LinhaDeGrade& l : m_alimentadas())
            m_feitas.push_back({l, le(l)});
}

void EntradaGradeED::Fecha()
{
    m_estado = Estado::Nenhuma;
    m_tomada = false;
    m_encontrada.clear();
    m_feitas.clear();
    m_armazem.clear();
}

bool EntradaGradeED::Toma(bool avisa)
{
    m_salvando = true;
    const bool ok = m_vista.takePendingEntry(avisa);
    m_salvando = false;
    return ok;
}

void EntradaGradeED::Tomada()
{
    if (m_tomada)
        desfazLevadas(false);
    // The save writes the store next: what it held goes back at Escape.
    if (m_salvando && m_armazem.empty())
        guardaArmazem();
    m_tomada = true;
}

void EntradaGradeED::Desiste(const std::function<void()>& avisa)
{
    // With no take the cell never had the entry: nothing to put back.
    if (m_estado != Estado::Aberta || !m_tomada)
        return;
    desfazLevadas(true);
    devolveArmazem();
    m_estado = Estado::Desistindo;
    if (avisa)
        avisa();
    Fecha();
}

void EntradaGradeED::desfazLevadas(bool inclusiveEntrada)
{
    poeDeVolta({&m_pasta, m_planilha, m_linha}, m_encontrada, inclusiveEntrada ? 0 : m_coluna);
    for (const LinhaGuardada& a : m_feitas)
        poeDeVolta(a.onde, a.celulas);
}

void EntradaGradeED::guardaArmazem()
{
    try {
        ArmazemED armazem;
        bv::sheet::Workbook& wb = armazem.Planilha();
        const int s = armazem.Pasta();
        for (int r = 1; r <= wb.lastRow(s); ++r)
            m_armazem.push_back({{&wb, s, r}, le({&wb, s, r}, wb.lastCol(s))});
    } catch (const std::exception&) {
        // No plan workbook: nothing the save could write.
    }
}

void EntradaGradeED::devolveArmazem()
{
    if (m_armazem.empty())
        return;
    const LinhaDeGrade& primeira = m_armazem.front().onde;
    bv::sheet::Workbook& wb = *primeira.pasta;
    const int s = primeira.planilha;
    const int colunas = std::max(wb.lastCol(s), int(m_armazem.front().celulas.size()) - 1);
    bv::sheet::BatchUpdate lote(wb);
    // Rows and columns the save wrote beyond what the store held go blank.
    for (int r = 1; r <= std::max(wb.lastRow(s), int(m_armazem.size())); ++r) {
        Celulas antes = r <= int(m_armazem.size()) ? m_armazem[std::size_t(r - 1)].celulas : Celulas();
        antes.resize(std::size_t(colunas) + 1);
        poeDeVolta({&wb, s, r}, antes);
    }
    m_armazem.clear();
}

EntradaGradeED::Celulas EntradaGradeED::le(const LinhaDeGrade& l, int colunas)
{
    if (colunas <= 0)
        colunas = l.pasta->maxCol(l.planilha);
    Celulas celulas(std::size_t(std::max(colunas, 0)) + 1);
    // FormulaSRC answers a plain cell's value as a formula's text ("7",
    // "\"Seguros\""): only a formula is kept as one, or putting the row
    // back would turn its values into formulas.
    for (int c = 1; c < int(celulas.size()); ++c)
        celulas[std::size_t(c)] = {l.pasta->value(l.planilha, l.linha, c),
                                   l.pasta->hasFormula(l.planilha, l.linha, c)
                                       ? l.pasta->FormulaSRC(l.planilha, l.linha, c)
                                       : QString()};
    return celulas;
}

void EntradaGradeED::poeDeVolta(const LinhaDeGrade& l, const Celulas& celulas, int exceto)
{
    bv::sheet::Workbook& wb = *l.pasta;
    bv::sheet::BatchUpdate lote(wb);
    for (int c = 1; c < int(celulas.size()); ++c) {
        if (c == exceto)
            continue;
        const Celula& antes = celulas[std::size_t(c)];
        const QString formula =
            wb.hasFormula(l.planilha, l.linha, c) ? wb.FormulaSRC(l.planilha, l.linha, c) : QString();
        // A formula as it was recalculates by itself: only a changed one goes back.
        if (!antes.formula.isEmpty()) {
            if (formula != antes.formula)
                wb.SetFormulaSRC(l.planilha, l.linha, c, antes.formula);
        } else if (!formula.isEmpty() || !(wb.value(l.planilha, l.linha, c) == antes.valor)) {
            wb.setValue(l.planilha, l.linha, c, antes.valor);
        }
    }
}
