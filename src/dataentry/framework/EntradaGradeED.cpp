#include "dataentry/framework/EntradaGradeED.h"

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
}

bool EntradaGradeED::Toma(bool avisa)
{
    return m_vista.takePendingEntry(avisa);
}

EntradaGradeED::Valores EntradaGradeED::Tomada()
{
    if (m_tomada)
        desfazLevadas(false);
    m_tomada = true;
    return valores(m_encontrada);
}

std::vector<EntradaGradeED::Valores> EntradaGradeED::Alimentadas() const
{
    std::vector<Valores> linhas;
    if (m_estado != Estado::Nenhuma) {
        for (const Alimentada& a : m_feitas)
            linhas.push_back(valores(a.celulas));
    } else if (m_alimentadas) {
        for (const LinhaDeGrade& l : m_alimentadas())
            linhas.push_back(valores(le(l)));
    }
    return linhas;
}

void EntradaGradeED::Desiste(const std::function<void()>& avisa)
{
    // With no take the cell never had the entry: nothing to put back.
    if (m_estado != Estado::Aberta || !m_tomada)
        return;
    desfazLevadas(true);
    m_estado = Estado::Desistindo;
    if (avisa)
        avisa();
    Fecha();
}

void EntradaGradeED::desfazLevadas(bool inclusiveEntrada)
{
    poeDeVolta({&m_pasta, m_planilha, m_linha}, m_encontrada, inclusiveEntrada ? 0 : m_coluna);
    for (const Alimentada& a : m_feitas)
        poeDeVolta(a.onde, a.celulas);
}

EntradaGradeED::Celulas EntradaGradeED::le(const LinhaDeGrade& l)
{
    Celulas celulas(std::size_t(std::max(l.pasta->maxCol(l.planilha), 0)) + 1);
    for (int c = 1; c < int(celulas.size()); ++c)
        celulas[std::size_t(c)] = {l.pasta->value(l.planilha, l.linha, c),
                                   l.pasta->FormulaSRC(l.planilha, l.linha, c)};
    return celulas;
}

EntradaGradeED::Valores EntradaGradeED::valores(const Celulas& celulas)
{
    Valores v;
    v.reserve(celulas.size());
    for (const Celula& c : celulas)
        v.push_back(c.valor);
    return v;
}

void EntradaGradeED::poeDeVolta(const LinhaDeGrade& l, const Celulas& celulas, int exceto)
{
    bv::sheet::Workbook& wb = *l.pasta;
    bv::sheet::BatchUpdate lote(wb);
    for (int c = 1; c < int(celulas.size()); ++c) {
        if (c == exceto)
            continue;
        const Celula& antes = celulas[std::size_t(c)];
        const QString formula = wb.FormulaSRC(l.planilha, l.linha, c);
        // A formula as it was recalculates by itself: only a changed one goes back.
        if (!antes.formula.isEmpty()) {
            if (formula != antes.formula)
                wb.SetFormulaSRC(l.planilha, l.linha, c, antes.formula);
        } else if (!formula.isEmpty() || !(wb.value(l.planilha, l.linha, c) == antes.valor)) {
            wb.setValue(l.planilha, l.linha, c, antes.valor);
        }
    }
}
