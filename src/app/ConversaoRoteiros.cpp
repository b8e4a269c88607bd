#include "app/ConversaoRoteiros.h"

#include "foundation/MTrataErro.h"
#include "foundation/mdlPlanFunc.h"
#include "model/PeriodosSeguidos.h"
#include "model/ReceitasDerivadas.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

const QString ModuloConversao = QStringLiteral("frmConversaoF1");
constexpr long ErroArquivoNaoEncontrado = 53;
constexpr long ErroFormatoInvalido = 5;

int colunaDe(const QString& letras)
{
    int n = 0;
    for (QChar ch : letras)
        n = n * 26 + (ch.unicode() - u'A' + 1);
    return n;
}

// "B26" or "B26:M45" into rows and columns.
bool leFaixa(const QString& texto, int& r1, int& c1, int& r2, int& c2)
{
    static const QRegularExpression re(QStringLiteral("^([A-T])([0-9]+)(?::([A-T])([0-9]+))?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    c1 = colunaDe(m.captured(1));
    r1 = m.captured(2).toInt();
    c2 = m.captured(3).isEmpty() ? c1 : colunaDe(m.captured(3));
    r2 = m.captured(4).isEmpty() ? r1 : m.captured(4).toInt();
    return r1 >= 1 && r1 <= r2 && r2 <= LinhasTabulacao && c1 <= c2;
}

QString textoDe(const Value& v)
{
    if (v.isNumber())
        return bv::sheet::invariantNumber(v.number);
    if (v.isBool())
        return v.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return v.text;
}

// A value as a map argument gives it: a number when it reads as one.
Value valorDoTexto(const QString& t)
{
    if (t.isEmpty())
        return Value();
    double d = 0;
    if (bv::sheet::parseInvariantNumber(t, d))
        return Value::fromNumber(d);
    return Value::fromText(t);
}

// A stored date as the screens read it (DataArmazenada); invalid when it is
// none, or the "1/1/1900" the simplified layout writes for "no date".
QDate dataDe(const Value& v)
{
    const QDate d = DataArmazenada(v);
    return d != QDate(1900, 1, 1) ? d : QDate();
}

// Both families' screens store a date as its serial number: the
// projections count months with it, and a text there is an error value.
Value valorData(const QDate& d)
{
    return d.isValid() ? Value::fromNumber(bv::sheet::dateToSerial(d)) : Value();
}

// What a store of one family holds that the other family drops or
// computes another way, in the words the user reads before the change.
// The cells are those of data/conversao/roteiros.csv (its "sem_lugar" lines
// and the rules that average or repeat a value); each line is told only
// when the plan holds something it changes.
class PerdasDoPlano {
public:
    PerdasDoPlano(const Workbook& ed, int produtos, const QDate& inicio)
        : m_ed(ed), m_produtos(produtos), m_inicio(inicio)
    {}

    QStringList DoDetalhado() const
    {
        QStringList r;
        auto diz = [&r](bool caso, const char* texto) {
            if (caso)
                r << QString::fromUtf8(texto);
        };
        // Monthly series of year I: fixed costs, staff, third parties,
        // revenue and quantities.
        bool rampa = false;
        for (auto [r1, r2] : {std::pair{88, 105}, {112, 131}, {140, 144}, {180, 189}, {191, 200}})
            for (int l = r1; l <= r2 && !rampa; ++l)
                rampa = varia(l, 2, l, 13);
        diz(rampa, "os valores mês a mês do ano I viram a média mensal de cada item");
        diz(algum(133, 2, 134, 17), "a alimentação e o transporte da equipe deixam de ser contados");
        diz(algum(150, 2, 154, 17), "a remuneração dos sócios se perde");
        diz(algum(101, 2, 105, 17), "os custos fixos 14 a 18 se perdem");
        diz(algum(88, 18, 105, 18), "os créditos tributários das despesas se perdem");

        bool depois = false, taxa = false, credito = false;
        for (int l = 3; l <= 22; ++l) {
            if (!investimento(l))
                continue;
            const QDate d = dataDe(valor(l, 1));
            depois = depois || (d.isValid() && m_inicio.isValid() &&
                                d.year() * 12 + d.month() > m_inicio.year() * 12 + m_inicio.month());
            taxa = taxa || !MesmoNumero(NumeroArmazenado(valor(l, 6)), 0.1);
            credito = credito || NumeroArmazenado(valor(l, 5)) != 0.0;
        }
        diz(depois, "os investimentos comprados depois do início do plano passam a ser comprados no início");
        diz(taxa, "todos os investimentos passam a depreciar 10% ao ano");
        diz(credito, "o crédito de impostos dos investimentos deixa de ser descontado");
        bool alemDoVigesimo = false;
        for (int l = 23; l <= 84 && !alemDoVigesimo; ++l)
            alemDoVigesimo = (l <= 52 || l >= 55) && investimento(l);
        diz(alemDoVigesimo, "os investimentos além do 20º e as ampliações se perdem");
        bool unidades = false;
        for (int l = 3; l <= 22 && !unidades; ++l)
            unidades = investimento(l) && !um(valor(l, 3));
        diz(unidades, "a quantidade e o valor unitário de cada investimento viram um valor só");
        bool pessoas = false;
        for (auto [r1, r2] : {std::pair{112, 131}, {140, 144}})
            for (int l = r1; l <= r2 && !pessoas; ++l)
                pessoas = Preenchido(valor(l, 18)) && !um(valor(l, 18));
        diz(pessoas, "a quantidade de pessoas e o salário de cada cargo e de cada contrato de terceiros "
                     "viram o gasto mensal do item");
        diz(insumosNomeados(),
            "os insumos de cada produto passam a ser fretes, embalagens e \"Compras ou custos "
            "de produção\", este com a soma dos demais, sem os nomes dados a eles");

        diz(varia(162, 2, 162, 6), "o imposto sobre o lucro do ano I passa a valer para todos os anos");
        diz(difereDe(164, 2, 163 + m_produtos, 6, valor(164, 2)),
            "o imposto sobre vendas do produto 1 no ano I passa a valer para todos os produtos e anos");
        diz(algum(201, 2, 201, 17), "as receitas não operacionais se perdem");
        diz(algum(203, 3, 202 + m_produtos, 5) || algum(252, 2, 252, 4),
            "os prazos de recebimento e de pagamento se perdem: tudo passa a ser à vista");
        diz(algum(218, 3, 218, 3), "o capital de giro reservado se perde");
        const double emprestimos = NumeroArmazenado(valor(225, 3));
        diz(emprestimos >= 2, "os empréstimos 2 a 5 se perdem");
        diz(emprestimos >= 1 && algum(228, 9, 228, 9),
            "a correção monetária do empréstimo deixa de ser calculada");

        diz(difereDe(240, 4, 238 + m_produtos, 4, valor(239, 4)),
            "a comissão do produto 1 passa a valer para todos os produtos");
        diz(algum(239, 5, 238 + m_produtos, 5), "a margem de lucro (markup) dos produtos de revenda se "
                                                "perde, e com ela a compra das mercadorias");
        diz(algum(239, 6, 238 + m_produtos, 6), "o crédito de impostos sobre as compras se perde");
        bool precos = false;
        for (int l = 239; l <= 238 + m_produtos && !precos; ++l)
            precos = varia(l, 9, l, 13);
        diz(precos, "o preço de venda do ano I passa a valer para todos os anos");
        diz(mudaCenario(384), "o item \"Receitas não operacionais\" dos cenários se perde");
        return r;
    }

    QStringList DoSimplificado() const
    {
        QStringList r;
        if (mudaCenario(149))
            r << QStringLiteral("o item \"Comissões\" dos cenários se perde: no novo roteiro as comissões "
                                "seguem as receitas");
        return r;
    }

    // A simplified plan going back to the detailed family without what it
    // kept there: what the conversion gives in place of what the detailed
    // plan had, for what this plan holds.
    QStringList SemGuardado() const
    {
        QStringList r;
        auto diz = [&r](bool caso, const char* texto) {
            if (caso)
                r << QString::fromUtf8(texto);
        };
        const int ultimo = 83 + m_produtos;
        diz(algum(26, 2, 45, 2) || algum(50, 2, 54, 2) || algum(66, 2, 78, 2) || algum(101, 3, 110, 3) ||
                algum(101, 9, 110, 9),
            "cada mês do ano I recebe a média mensal do item");
        diz(algum(84, 7, ultimo, 7), "o preço de venda do ano I passa a valer para todos os anos");
        diz(algum(111, 2, 111, 2) || algum(115, 2, 116, 2),
            "a comissão e os impostos passam a valer para todos os produtos e anos");
        diz(algum(84, 4, ultimo, 6), "os insumos de cada produto passam a ser fretes, embalagens e \"Compras "
                                     "ou custos de produção\", sem outros nomes");
        diz(algum(26, 1, 45, 2) || algum(50, 1, 54, 2), "cada cargo e cada contrato de terceiros passa a ter "
                                                        "uma pessoa, com o gasto mensal como salário");
        diz(algum(3, 1, 22, 2), "os investimentos passam a ser comprados no início do plano, um de cada, "
                                "com depreciação de 10% ao ano");
        r << QStringLiteral(
            "os sócios, a alimentação e o transporte da equipe, as receitas não operacionais, "
            "os prazos, o capital de giro e o mais que o roteiro simplificado não tem ficam "
            "vazios ou com os padrões do novo roteiro");
        return r;
    }

private:
    Value valor(int r, int c) const { return m_ed.value(1, r, c); }
    // Something other than blank or zero in the range.
    bool algum(int r1, int c1, int r2, int c2) const
    {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (Preenchido(valor(r, c)))
                    return true;
        return false;
    }
    // The range's numbers (blanks left out) are not all the same.
    bool varia(int r1, int c1, int r2, int c2) const
    {
        std::optional<double> primeiro;
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) {
                const Value v = valor(r, c);
                if (v.isBlank())
                    continue;
                const double d = NumeroArmazenado(v);
                if (!primeiro)
                    primeiro = d;
                else if (!MesmoNumero(d, *primeiro))
                    return true;
            }
        return false;
    }
    bool difereDe(int r1, int c1, int r2, int c2, const Value& referencia) const
    {
        const double ref = NumeroArmazenado(referencia);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (!MesmoNumero(NumeroArmazenado(valor(r, c)), ref))
                    return true;
        return false;
    }
    static bool um(const Value& v) { return MesmoNumero(NumeroArmazenado(v), 1.0); }
    // Inputs the simplified layout has no place for: a name given to the
    // third input or beyond, or a cost of the fourth or beyond.
    bool insumosNomeados() const
    {
        for (int p = 1; p <= m_produtos; ++p)
            for (int i = 3; i <= 10; ++i) {
                const int l = 12 * p + 243 + i;
                const Value nome = valor(l, 1);
                if ((i >= 4 && algum(l, 2, l, 2)) ||
                    (Preenchido(nome) &&
                     textoDe(nome).trimmed() != QStringLiteral("Compras ou custos de produção")))
                    return true;
            }
        return false;
    }
    // An investment row with a value (quantity times unit value).
    bool investimento(int r) const
    {
        return NumeroArmazenado(valor(r, 3)) * NumeroArmazenado(valor(r, 4)) != 0.0;
    }
    // A scenario item changed in scenario A or B (a multiplier other than 1).
    bool mudaCenario(int r) const
    {
        for (int c = 2; c <= 3; ++c) {
            const Value v = valor(r, c);
            if (!v.isBlank() && !MesmoNumero(NumeroArmazenado(v), 1.0))
                return true;
        }
        return false;
    }

    const Workbook& m_ed;
    int m_produtos;
    QDate m_inicio;
};

// The rules of the map file: a line's fields, its checks.
[[noreturn]] void falha(int linha, const char* motivo)
{
    throw std::runtime_error(
        QStringLiteral("linha %1: %2").arg(linha).arg(QLatin1String(motivo)).toStdString());
}

// Visits the lines of one direction of a map text (after the header, past
// blank lines and comments): f(line number, fields).
template <typename F> void paraCadaLinha(const QString& texto, const QString& sentido, F&& f)
{
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    bool cabecalho = true;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        const QStringList campos = l.split(QLatin1Char(';'));
        if (campos.size() != 5)
            falha(i + 1, "esperados 5 campos");
        if (campos[0] == sentido)
            f(i + 1, campos);
    }
}

// Sums and averages of figures typed with cents give the figure, not the
// binary neighbour that the arithmetic leaves (14,72 + 0,30 is 15,02).
double semRuido(double d)
{
    return QString::number(d, 'g', 15).toDouble();
}

// The destination row k of a rule: the same offset in the origin, or the
// one row of a single-row origin.
int linhaOrigem(const ConversaoRoteiros::Regra& g, int k)
{
    return g.r1 == g.r2 ? g.r1 : g.r1 + k;
}

bool linhaPreenchida(const ConversaoRoteiros::Regra& g, const Workbook& e, int r)
{
    for (int c = g.c1; c <= g.c2; ++c)
        if (Preenchido(e.value(1, r, c)))
            return true;
    return false;
}

bool agregada(const ConversaoRoteiros::Regra& g)
{
    return g.nome == QLatin1String("soma") || g.nome == QLatin1String("media") ||
           g.nome == QLatin1String("produto");
}

// The sum, average or product of the origin's rows ra to rb; empty when
// every cell is.
Value agregado(const ConversaoRoteiros::Regra& g, const Workbook& e, int ra, int rb)
{
    double soma = 0, produto = 1;
    int n = 0;
    bool algum = false;
    for (int r = ra; r <= rb; ++r)
        for (int c = g.c1; c <= g.c2; ++c) {
            const Value v = e.value(1, r, c);
            algum = algum || !v.isBlank();
            soma += NumeroArmazenado(v);
            produto *= NumeroArmazenado(v);
            ++n;
        }
    if (!algum)
        return Value();
    const double d = g.nome == QLatin1String("soma")    ? soma
                     : g.nome == QLatin1String("media") ? soma / n
                                                        : produto;
    return Value::fromNumber(semRuido(d));
}

void aplicaAgregada(const ConversaoRoteiros::Regra& g, const Workbook& e, Workbook& s)
{
    // One destination cell: the whole origin; else row by row.
    if (g.dr1 == g.dr2 && g.dc1 == g.dc2 && g.r2 > g.r1) {
        s.setValue(1, g.dr1, g.dc1, agregado(g, e, g.r1, g.r2));
        return;
    }
    for (int k = 0; k <= g.dr2 - g.dr1; ++k) {
        const int r = linhaOrigem(g, k);
        s.setValue(1, g.dr1 + k, g.dc1, agregado(g, e, r, r));
    }
}

// "mapa:a=b,c=d,*=e": the value the origin's text maps to.
Value mapeado(const ConversaoRoteiros::Regra& g, const Value& origem)
{
    const QString atual = textoDe(origem).trimmed();
    std::optional<QString> outro;
    for (const QString& par : g.argumento.split(QLatin1Char(','))) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        const QString de = par.left(igual), para = par.mid(igual + 1);
        if (de == QLatin1String("*"))
            outro = para;
        else if (de == atual)
            return valorDoTexto(para);
    }
    if (!outro)
        return Value();
    return *outro == QLatin1String("*") ? origem : valorDoTexto(*outro);
}

// What a cell rule writes from origin cell (ro, co).
Value valorDaRegra(const ConversaoRoteiros::Regra& g, const Workbook& e, int ro, int co, const QDate& inicio)
{
    const Value origem = e.value(1, ro, co);
    const QString& n = g.nome;
    if (n == QLatin1String("copia"))
        return origem;
    if (n == QLatin1String("padrao"))
        return origem.isBlank() ? valorDoTexto(g.argumento) : origem;
    if (n == QLatin1String("repete") || n == QLatin1String("repete_produtos"))
        return e.value(1, ro, g.c1);
    if (n == QLatin1String("se_preenchido"))
        return linhaPreenchida(g, e, ro) ? valorDoTexto(g.argumento) : Value();
    if (n == QLatin1String("data_inicio"))
        return linhaPreenchida(g, e, ro) ? valorData(inicio) : Value();
    if (n == QLatin1String("data_ou_inicio")) {
        const QDate d = dataDe(origem);
        return valorData(d.isValid() ? d : inicio);
    }
    if (n == QLatin1String("mapa"))
        return mapeado(g, origem);
    return Value();
}

// Writes the destination of one rule; `produtos` is the plan's product count
// (the rows of products beyond it keep the template's defaults, as the new
// family's screen leaves them).
void aplicaRegra(const ConversaoRoteiros::Regra& g, const Workbook& e, Workbook& s, int produtos,
                 const QDate& inicio)
{
    if (agregada(g)) {
        aplicaAgregada(g, e, s);
        return;
    }
    const bool soProdutos = g.nome == QLatin1String("repete_produtos");
    for (int k = 0; k <= g.dr2 - g.dr1 && !(soProdutos && k >= produtos); ++k)
        for (int j = 0; j <= g.dc2 - g.dc1; ++j) {
            Value v = valorDaRegra(g, e, linhaOrigem(g, k), g.c1 + std::min(j, g.c2 - g.c1), inicio);
            if (v.isError())
                v = Value();
            s.setValue(1, g.dr1 + k, g.dc1 + j, v);
        }
}

// A store's tabbed text in a sheet of its own, where its formulas give
// their values; null, reported, when the text cannot be written there.
std::unique_ptr<Workbook> armazemDe(const QString& texto)
{
    auto w = std::make_unique<Workbook>();
    w->SetSheetName(1, QStringLiteral("EntradaDados"));
    w->SetMaxRow(LinhasTabulacao);
    w->SetMaxCol(ColunasTabulacao);
    if (!DPPFromTAG(*w, texto, QStringLiteral("EntradaDados")))
        return nullptr;
    w->recalcAll();
    return w;
}

// Whether (r, c) lies in one of the ranges.
bool dentro(const std::vector<ConversaoRoteiros::Faixa>& faixas, int r, int c)
{
    return std::any_of(faixas.begin(), faixas.end(),
                       [r, c](const auto& f) { return r >= f.r1 && r <= f.r2 && c >= f.c1 && c <= f.c2; });
}

// The formula (without "=") a "formulas" rule lets cell (r, c) of a store
// keep: the revenue series the Receitas screen derives from the prices, or
// the one naming the period before (the cell on its left; "Total Ano I",
// the sum of the months, before a detailed year II); empty for none.
QString formulaDaRegra(const QString& regra, bool detalhado, int r, int c)
{
    if (regra == QLatin1String("anterior"))
        return periodos::Formula(!detalhado, r, c);
    if (regra != QLatin1String("receita"))
        return {};
    if (detalhado) {
        using namespace receitas::detalhado;
        if (r >= LinhaFaturamento && r < LinhaFaturamento + receitas::Produtos)
            return receitas::FormulaDetalhada(r - LinhaFaturamento + 1, c, false);
        if (r >= LinhaQuantidade && r < LinhaQuantidade + receitas::Produtos)
            return receitas::FormulaDetalhada(r - LinhaQuantidade + 1, c, true);
        return {};
    }
    using namespace receitas::simplificado;
    const int p = r - LinhaReceita1 + 1;
    for (int slot = 1; slot <= Slots && p >= 1 && p <= receitas::Produtos; ++slot) {
        if (c == ColunaFaturamento(slot))
            return receitas::FormulaSimplificada(p, slot, false);
        if (c == ColunaQuantidade(slot))
            return receitas::FormulaSimplificada(p, slot, true);
    }
    return {};
}

// A formula as the engine writes it back, for comparing two spellings.
QString formulaNormal(QString f)
{
    f.remove(QLatin1Char(' '));
    f.remove(QLatin1Char('$'));
    return f.toUpper();
}

// Whether a store keeps product k (from 0): row k of the first range of
// its family's side of the "produtos" line (name, unit, type) holds
// something.
bool temProduto(const Workbook& w, const std::vector<ConversaoRoteiros::Faixa>& lado, int k)
{
    if (lado.empty())
        return false;
    const auto& f = lado.front();
    for (int c = f.c1; c <= f.c2; ++c)
        if (Preenchido(w.value(1, f.r1 + k, c)))
            return true;
    return false;
}

// Two stored cells say the same: the same formula, or values that read
// alike (a blank, 0 and an empty text alike; numbers to their rounding).
bool mesmaCelula(const Workbook& a, const Workbook& b, int r, int c)
{
    const bool fa = a.hasFormula(1, r, c), fb = b.hasFormula(1, r, c);
    if (fa || fb)
        return fa && fb && a.FormulaSRC(1, r, c) == b.FormulaSRC(1, r, c);
    const Value va = a.value(1, r, c), vb = b.value(1, r, c);
    if (!Preenchido(va) && !Preenchido(vb))
        return true;
    bool na = false, nb = false;
    const double x = NumeroArmazenado(va, &na), y = NumeroArmazenado(vb, &nb);
    if (na && nb)
        return MesmoNumero(x, y);
    return va == vb;
}

// The two stores say the same in the ranges, but for the cells `exceto`.
bool mesmoConteudo(const Workbook& a, const Workbook& b, const std::vector<ConversaoRoteiros::Faixa>& faixas,
                   const std::vector<ConversaoRoteiros::Faixa>& exceto = {})
{
    for (const auto& f : faixas)
        for (int r = f.r1; r <= f.r2; ++r)
            for (int c = f.c1; c <= f.c2; ++c)
                if (!dentro(exceto, r, c) && !mesmaCelula(a, b, r, c))
                    return false;
    return true;
}

// The cells of the ranges, formulas included, from one store into another,
// but for the cells `exceto`.
void copiaFaixas(const Workbook& origem, Workbook& destino,
                 const std::vector<ConversaoRoteiros::Faixa>& faixas,
                 const std::vector<ConversaoRoteiros::Faixa>& exceto)
{
    bv::sheet::BatchUpdate lote(destino);
    for (const auto& f : faixas)
        for (int r = f.r1; r <= f.r2; ++r)
            for (int c = f.c1; c <= f.c2; ++c) {
                if (dentro(exceto, r, c))
                    continue;
                if (origem.hasFormula(1, r, c))
                    destino.SetFormulaSRC(1, r, c, origem.FormulaSRC(1, r, c));
                else
                    destino.setValue(1, r, c, origem.value(1, r, c));
            }
}

} // namespace

std::vector<ConversaoRoteiros::Regra> ConversaoRoteiros::LeRegras(const QString& texto,
                                                                  const QString& sentido)
{
    static const QStringList conhecidas = {
        QStringLiteral("copia"),       QStringLiteral("padrao"),          QStringLiteral("mapa"),
        QStringLiteral("repete"),      QStringLiteral("repete_produtos"), QStringLiteral("soma"),
        QStringLiteral("media"),       QStringLiteral("produto"),         QStringLiteral("se_preenchido"),
        QStringLiteral("data_inicio"), QStringLiteral("data_ou_inicio"),  QStringLiteral("sem_lugar"),
        QStringLiteral("derivado")};
    std::vector<Regra> regras;
    paraCadaLinha(texto, sentido, [&regras](int linha, const QStringList& f) {
        Regra r;
        r.linha = linha;
        const qsizetype p = f[3].indexOf(QLatin1Char(':'));
        r.nome = p < 0 ? f[3] : f[3].left(p);
        r.argumento = p < 0 ? QString() : f[3].mid(p + 1);
        if (!leFaixa(f[1], r.r1, r.c1, r.r2, r.c2))
            falha(linha, "origem inválida");
        if (!f[2].isEmpty() && !leFaixa(f[2], r.dr1, r.dc1, r.dr2, r.dc2))
            falha(linha, "destino inválida");
        if (!conhecidas.contains(r.nome))
            falha(linha, "regra desconhecida");
        const bool semDestino = r.nome == QLatin1String("sem_lugar") || r.nome == QLatin1String("derivado");
        if (semDestino != f[2].isEmpty())
            falha(linha, "destino não combina com a regra");
        if (!semDestino)
            regras.push_back(r);
    });
    return regras;
}

std::vector<ConversaoRoteiros::Parte> ConversaoRoteiros::LePartes(const QString& texto)
{
    std::vector<Parte> partes;
    paraCadaLinha(texto, QStringLiteral("U=S"), [&partes](int linha, const QStringList& f) {
        auto faixas = [linha](const QString& lado) {
            std::vector<Faixa> r;
            for (const QString& t : lado.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                Faixa x;
                if (!leFaixa(t, x.r1, x.c1, x.r2, x.c2))
                    falha(linha, "faixa inválida");
                r.push_back(x);
            }
            return r;
        };
        const Parte toda{f[4], faixas(f[1]), faixas(f[2])};
        if (toda.detalhado.empty() && toda.simplificado.empty())
            falha(linha, "parte sem células");
        if (f[3] == QLatin1String("todo")) {
            partes.push_back(toda);
            return;
        }
        if (f[3] != QLatin1String("linhas"))
            falha(linha, "parte desconhecida");
        // One part per row: row k of every range, named with its number.
        const Faixa& primeira = toda.detalhado.empty() ? toda.simplificado.front() : toda.detalhado.front();
        const int linhas = primeira.r2 - primeira.r1 + 1;
        auto linhaK = [&](const std::vector<Faixa>& lado, int k) {
            std::vector<Faixa> r;
            for (const Faixa& x : lado) {
                if (x.r2 - x.r1 + 1 != linhas)
                    falha(linha, "linhas pede faixas com o mesmo número de linhas");
                r.push_back({x.r1 + k, x.c1, x.r1 + k, x.c2});
            }
            return r;
        };
        for (int k = 0; k < linhas; ++k)
            partes.push_back({QString(toda.nome).replace(QStringLiteral("%1"), QString::number(k + 1)),
                              linhaK(toda.detalhado, k), linhaK(toda.simplificado, k)});
    });
    return partes;
}

namespace {
// The ranges of one side of a line, joined by "+".
std::vector<ConversaoRoteiros::Faixa> faixasDoLado(int linha, const QString& lado)
{
    std::vector<ConversaoRoteiros::Faixa> r;
    for (const QString& t : lado.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        ConversaoRoteiros::Faixa x;
        if (!leFaixa(t, x.r1, x.c1, x.r2, x.c2))
            falha(linha, "faixa inválida");
        r.push_back(x);
    }
    return r;
}
} // namespace

std::vector<ConversaoRoteiros::Formulas> ConversaoRoteiros::LeFormulas(const QString& texto)
{
    std::vector<Formulas> formulas;
    paraCadaLinha(texto, QStringLiteral("formulas"), [&formulas](int linha, const QStringList& f) {
        if (f[3] != QLatin1String("receita") && f[3] != QLatin1String("anterior"))
            falha(linha, "fórmula desconhecida");
        formulas.push_back({f[3], faixasDoLado(linha, f[1]), faixasDoLado(linha, f[2])});
    });
    return formulas;
}

ConversaoRoteiros::Parte ConversaoRoteiros::LeProdutos(const QString& texto)
{
    Parte produtos;
    paraCadaLinha(texto, QStringLiteral("produtos"), [&produtos](int linha, const QStringList& f) {
        produtos = {f[4], faixasDoLado(linha, f[1]), faixasDoLado(linha, f[2])};
        for (const auto* lado : {&produtos.detalhado, &produtos.simplificado})
            for (const Faixa& x : *lado)
                if (x.r2 - x.r1 + 1 != receitas::Produtos)
                    falha(linha, "produtos pede faixas de uma linha por produto");
    });
    return produtos;
}

int ConversaoRoteiros::LeVersao(const QString& texto)
{
    int versao = 1;
    paraCadaLinha(texto, QStringLiteral("versao"), [&versao](int linha, const QStringList& f) {
        bool ok = false;
        versao = f[1].toInt(&ok);
        if (!ok || versao < 1)
            falha(linha, "versão inválida");
    });
    return versao;
}

ConversaoRoteiros::ConversaoRoteiros(const QString& tabela, const QString& pastaModeloDestino,
                                     const QDate& inicioPlano, int produtos, bool porFaturamento)
    : m_tabela(tabela), m_modeloDestino(pastaModeloDestino), m_inicio(inicioPlano),
      m_produtos(std::clamp(produtos, 1, 10)), m_porFaturamento(porFaturamento)
{
}

std::optional<ConversaoRoteiros::Mapa> ConversaoRoteiros::leMapa(bool paraDetalhado) const
{
    QFile f(m_tabela);
    if (!f.open(QIODevice::ReadOnly)) {
        TrataErro(ErroArquivoNaoEncontrado, ModuloConversao, QStringLiteral("ConverteRoteiros"), 0);
        return std::nullopt;
    }
    try {
        const QString texto = QString::fromUtf8(f.readAll());
        return Mapa{LeRegras(texto, paraDetalhado ? QStringLiteral("S>U") : QStringLiteral("U>S")),
                    LePartes(texto), LeFormulas(texto), LeProdutos(texto), LeVersao(texto)};
    } catch (const std::exception&) {
        TrataErro(ErroFormatoInvalido, ModuloConversao, QStringLiteral("ConverteRoteiros"), 0);
        return std::nullopt;
    }
}

std::unique_ptr<Workbook> ConversaoRoteiros::converte(const std::vector<Regra>& regras,
                                                      const Workbook& entrada, const QString& padroes,
                                                      bool paraDetalhado, bool porFaturamento) const
{
    auto saida = armazemDe(padroes);
    if (!saida)
        return nullptr;
    {
        bv::sheet::BatchUpdate lote(*saida);
        for (const Regra& g : regras)
            aplicaRegra(g, entrada, *saida, m_produtos, m_inicio);
    }
    // The map carries values; the revenue series the new family derives
    // from the prices becomes its formulas again (and the measure the plan
    // types is named where the layout names it), as a plan made on that
    // template holds them, so that a later price change still flows.
    receitas::DefineDerivadas(*saida, 1, !paraDetalhado, porFaturamento);
    // The map carries values too: a period that shows what the one before
    // it shows follows it, as the screens read a store of values only.
    periodos::SegueIguais(*saida, 1, !paraDetalhado, porFaturamento);
    periodos::MarcaVersao(*saida, 1);
    return saida;
}

std::unique_ptr<Workbook> ConversaoRoteiros::armazemGuardado(const QString& texto, const Mapa& mapa,
                                                             bool detalhado)
{
    // Whole: the program writes 400 rows of 20 fields, CR LF between rows,
    // no line break in a field. A formula only where its family keeps one,
    // and the one it keeps there.
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    if (linhas.size() != LinhasTabulacao)
        return nullptr;
    for (int r = 1; r <= LinhasTabulacao; ++r) {
        const QStringList campos = linhas[r - 1].split(QLatin1Char('\t'));
        if (campos.size() != ColunasTabulacao)
            return nullptr;
        for (int c = 1; c <= ColunasTabulacao; ++c) {
            const QString& campo = campos[c - 1];
            if (campo.contains(QLatin1Char('\r')) || campo.contains(QLatin1Char('\n')))
                return nullptr;
            if (campo.size() < 2 || !campo.startsWith(QLatin1Char('=')))
                continue;
            const QString formula = formulaNormal(campo.mid(1));
            const bool prevista =
                std::any_of(mapa.formulas.begin(), mapa.formulas.end(), [&](const Formulas& f) {
                    return dentro(detalhado ? f.detalhado : f.simplificado, r, c) &&
                           formulaNormal(formulaDaRegra(f.regra, detalhado, r, c)) == formula;
                });
            if (!prevista)
                return nullptr;
        }
    }
    auto w = armazemDe(texto);
    if (!w)
        return nullptr;
    // The layout: outside the cells its family's screens keep (the map's
    // parts), a store holds at most the template's headings.
    std::vector<Faixa> celulas;
    for (const Parte& p : mapa.partes) {
        const auto& lado = detalhado ? p.detalhado : p.simplificado;
        celulas.insert(celulas.end(), lado.begin(), lado.end());
    }
    // The store's version mark is its own.
    for (int r = 1; r <= LinhasTabulacao; ++r)
        for (int c = 1; c <= ColunasTabulacao; ++c) {
            const Value v = w->value(1, r, c);
            const bool marca =
                r == periodos::LinhaVersao && c == periodos::ColunaVersao && !w->hasFormula(1, r, c);
            if (!marca && !dentro(celulas, r, c) && (w->hasFormula(1, r, c) || !(v.isBlank() || v.isText())))
                return nullptr;
        }
    return w;
}

void ConversaoRoteiros::guardadoNaoVolta(const Workbook& atual, bool paraDetalhado, const QString& motivo)
{
    QStringList r{motivo +
                  QStringLiteral(": as partes guardadas não podem voltar como eram, e os dados deste "
                                 "plano vêm só convertidos")};
    if (paraDetalhado)
        r << PerdasDoPlano(atual, m_produtos, m_inicio).SemGuardado();
    m_perdas = r + m_perdas;
}

void ConversaoRoteiros::reuneGuardado(Workbook& saida, const Workbook& atual, const Mapa& mapa,
                                      const QString& padroes, bool paraDetalhado)
{
    if (!m_guardado)
        return;
    // What the plan kept must be there, of the family it goes back to and
    // of this map, and pass the checks of a store; else it is told, and the
    // plan comes back as the rules convert it.
    const Guardado& g = *m_guardado;
    if (!g.armazem || !g.convertido ||
        g.pasta.compare(QFileInfo(m_modeloDestino).fileName(), Qt::CaseInsensitive) != 0) {
        guardadoNaoVolta(
            atual, paraDetalhado,
            QStringLiteral("o arquivo não traz o que a última troca de roteiro guardou deste plano"));
        return;
    }
    if (g.versao > 0 && g.versao != mapa.versao) {
        guardadoNaoVolta(
            atual, paraDetalhado,
            QStringLiteral("o que a última troca de roteiro guardou deste plano foi gravado por outra "
                           "versão do programa, que o guarda de outra forma"));
        return;
    }
    const auto guardado = g.versao > 0 ? armazemGuardado(*g.armazem, mapa, paraDetalhado) : nullptr;
    const auto convertido = g.versao > 0 ? armazemGuardado(*g.convertido, mapa, !paraDetalhado) : nullptr;
    if (!guardado || !convertido) {
        guardadoNaoVolta(
            atual, paraDetalhado,
            QStringLiteral("o que a última troca de roteiro guardou deste plano está danificado no "
                           "arquivo"));
        return;
    }
    // Kept by an older program: read as the plan's own store is.
    periodos::Atualiza(*guardado, 1, !paraDetalhado, g.porFaturamento);
    periodos::Atualiza(*convertido, 1, paraDetalhado, g.porFaturamento);
    // What the rules alone would bring back: a part whose kept cells differ
    // from it held what the plan's present family cannot.
    const auto semGuardado = converte(mapa.regras, *convertido, padroes, paraDetalhado, g.porFaturamento);
    if (!semGuardado)
        return;
    // A product the plan holds now and the kept store does not was added
    // since: its rows keep what the conversion gives (the rates the other
    // family applies to all products), not the kept store's blanks.
    const auto& ladoAtual = paraDetalhado ? mapa.produtos.simplificado : mapa.produtos.detalhado;
    const auto& ladoGuardado = paraDetalhado ? mapa.produtos.detalhado : mapa.produtos.simplificado;
    std::vector<Faixa> novos;
    for (int k = 0; k < receitas::Produtos; ++k)
        if (temProduto(atual, ladoAtual, k) && !temProduto(*guardado, ladoGuardado, k))
            for (const Faixa& f : ladoGuardado)
                novos.push_back({f.r1 + k, f.c1, f.r1 + k, f.c2});
    // The revenue formulas of a part kept under another basis would go
    // round in a circle with the ones the new basis derives.
    const bool mesmaBase = g.porFaturamento == m_porFaturamento;
    QStringList naoVoltam;
    for (const Parte& p : mapa.partes) {
        const auto& deixa = paraDetalhado ? p.simplificado : p.detalhado;
        const auto& recebe = paraDetalhado ? p.detalhado : p.simplificado;
        if (recebe.empty())
            continue;
        if (mesmaBase && mesmoConteudo(atual, *convertido, deixa))
            copiaFaixas(*guardado, saida, recebe, novos);
        else if (!mesmoConteudo(*guardado, *semGuardado, recebe, novos))
            naoVoltam << p.nome;
    }
    if (naoVoltam.isEmpty())
        return;
    if (!mesmaBase) {
        m_perdas << QStringLiteral(
            "o que a última troca de roteiro guardou deste plano não volta, porque a forma "
            "de informar as receitas mudou desde então");
        return;
    }
    for (const QString& nome : naoVoltam)
        m_perdas << QStringLiteral(
                        "%1: mudou depois da última troca de roteiro e fica como está, sem o que só o "
                        "outro roteiro guardava")
                        .arg(nome);
}

bool ConversaoRoteiros::ConverteRoteiros(const QString& P_De, QString& P_Para, bool P_DeResumidoParaUniversal)
{
    const bool paraDetalhado = P_DeResumidoParaUniversal;
    m_perdas.clear();
    const std::optional<Mapa> mapa = leMapa(paraDetalhado);
    if (!mapa)
        return false;
    m_versaoMapa = mapa->versao;
    // The new template's own store: the defaults every unmapped cell keeps.
    Workbook modelo;
    if (!LoadWBook(m_modeloDestino, modelo))
        return false;
    const QString padroes = TAGsFromDPP(modelo, QStringLiteral("EntradaDados"));
    if (padroes.isEmpty())
        return false;
    // The plan's store, its formulas (revenues computed through the prices)
    // giving their values.
    const auto entrada = armazemDe(P_De);
    if (!entrada)
        return false;
    periodos::Atualiza(*entrada, 1, paraDetalhado, m_porFaturamento);
    const PerdasDoPlano perdas(*entrada, m_produtos, m_inicio);
    m_perdas = paraDetalhado ? perdas.DoSimplificado() : perdas.DoDetalhado();

    const auto saida = converte(mapa->regras, *entrada, padroes, paraDetalhado, m_porFaturamento);
    if (!saida)
        return false;
    reuneGuardado(*saida, *entrada, *mapa, padroes, paraDetalhado);
    const QString texto = TAGsFromDPP(*saida, QStringLiteral("EntradaDados"));
    if (texto.isEmpty())
        return false;
    P_Para = texto;
    return true;
}
