/*
 * Judges, on one data-entry sheet, whether each later period of a constant/variable series follows
 * the one before it, and converts stores of values only once. Atualiza checks the version mark,
 * SegueIguais turns each value equal to its predecessor into the following formula, and
 * MarcaVersao stamps the sheet. Segue reads a cell by its formula when it has one and by its value
 * otherwise.
 */
#include "model/PeriodosSeguidos.h"

#include "foundation/mdlPlanFunc.h"
#include "platform/sheet/Workbook.h"

#include <algorithm>
#include <cmath>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace periodos {

namespace {

// "Total Ano I" of a detailed row: years II to V follow it.
constexpr int AnoII = 14;
// Columns of months 1 to 12, whose sum is the detailed Total Ano I.
constexpr int PrimeiroMes = 2, UltimoMes = 13;

// Uppercases the text, drops every space and one leading "=", so "= b5" and "B5" compare equal.
QString normalizada(const QString& f)
{
    QString r = f.toUpper();
    r.remove(QLatin1Char(' '));
    if (r.startsWith(QLatin1Char('=')))
        r.remove(0, 1);
    return r;
}

} // namespace

std::vector<Serie> Series(bool simplificado, bool porFaturamento)
{
    if (simplificado) {
        // Each entry is {first row, last row, first column, last column}; simplified revenue runs
        // over columns 5 to 8 by turnover or 11 to 14 by quantities.
        const int receita = porFaturamento ? 5 : 11;
        return {{26, 45, 4, 7}, {50, 54, 4, 7}, {66, 78, 4, 7}, {101, 110, receita, receita + 3}};
    }
    const int receita = porFaturamento ? 180 : 191;
    return {{88, 105, 3, 17},  {112, 131, 3, 17}, {133, 134, 3, 17},
            {140, 144, 3, 17}, {150, 154, 3, 17}, {receita, receita + 9, 3, 17},
            {201, 201, 3, 17}, {162, 162, 3, 6},  {164, 173, 3, 6}};
}

QString Formula(bool simplificado, int linha, int coluna)
{
    const QString r = QString::number(linha);
    // A detailed year II follows the unstored Total Ano I, so row 90 gives "SUM(B90:M90)".
    if (!simplificado && coluna == AnoII)
        return QStringLiteral("SUM(B%1:M%1)").arg(r);
    return LetraColuna(coluna - 1) + r;
}

bool MesmaFormula(const QString& a, const QString& b)
{
    return normalizada(a) == normalizada(b);
}

bool MostraOMesmo(const Value& a, const Value& b)
{
    bool na = false, nb = false;
    const double x = NumeroArmazenado(a, &na);
    const double y = NumeroArmazenado(b, &nb);
    if (na && nb)
        return MesmoNumero(x, y);
    // A number against text never matches; two non-numbers match only as equal texts.
    return !na && !nb && a.isText() && b.isText() && a.text == b.text;
}

bool MostraZero(const Value& v)
{
    return MostraOMesmo(Value(), v);
}

Value Anterior(const Workbook& wb, int folha, bool simplificado, int linha, int coluna)
{
    if (simplificado || coluna != AnoII)
        return wb.value(folha, linha, coluna - 1);
    double soma = 0;
    for (int c = PrimeiroMes; c <= UltimoMes; ++c)
        soma += NumeroArmazenado(wb.value(folha, linha, c));
    return Value::fromNumber(soma);
}

bool Segue(const Workbook& wb, int folha, bool simplificado, int linha, int coluna)
{
    const Value v = wb.value(folha, linha, coluna);
    if (wb.hasFormula(folha, linha, coluna)) {
        if (MesmaFormula(wb.FormulaSRC(folha, linha, coluna), Formula(simplificado, linha, coluna)))
            return true;
        return MostraOMesmo(v, Anterior(wb, folha, simplificado, linha, coluna));
    }
    if (v.isBlank())
        return MostraZero(Anterior(wb, folha, simplificado, linha, coluna));
    return false;
}

bool Atual(const Workbook& wb, int folha)
{
    const Value v = wb.value(folha, LinhaVersao, ColunaVersao);
    // A missing or non-numeric mark, or one below Versao, counts as an older store.
    return v.isNumber() && v.number >= Versao;
}

void MarcaVersao(Workbook& wb, int folha)
{
    wb.setValue(folha, LinhaVersao, ColunaVersao, Value::fromNumber(Versao));
}

void SegueIguais(Workbook& wb, int folha, bool simplificado, bool porFaturamento)
{
    // Judged on the values as they are: a period made to follow shows what
    // it showed, so the ones after it are judged alike either way.
    struct Celula {
        int linha, coluna;
    };
    std::vector<Celula> seguem;
    for (const Serie& s : Series(simplificado, porFaturamento))
        for (int r = s.linha1; r <= s.linha2; ++r)
            for (int c = s.primeira; c <= s.ultima; ++c) {
                const Value v = wb.value(folha, r, c);
                if (!wb.hasFormula(folha, r, c) && !v.isBlank() &&
                    MostraOMesmo(v, Anterior(wb, folha, simplificado, r, c)))
                    seguem.push_back({r, c});
            }
    // All writes go in one batch, only after every cell has been judged.
    bv::sheet::BatchUpdate lote(wb);
    for (const Celula& k : seguem)
        wb.SetFormulaSRC(folha, k.linha, k.coluna, Formula(simplificado, k.linha, k.coluna));
}

bool Atualiza(Workbook& wb, int folha, bool simplificado, bool porFaturamento)
{
    // A marked sheet is left untouched and answers false, so the conversion runs at most once per
    // sheet.
    if (Atual(wb, folha))
        return false;
    SegueIguais(wb, folha, simplificado, porFaturamento);
    MarcaVersao(wb, folha);
    return true;
}

} // namespace periodos
