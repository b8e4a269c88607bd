#include "app/ConversaoRoteiros.h"

#include "foundation/MTrataErro.h"
#include "foundation/mdlPlanFunc.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

const QString Modulo = QStringLiteral("frmConversaoF1");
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

bool vazio(const Value& v)
{
    return v.isEmpty() || (v.isText() && v.text.trimmed().isEmpty());
}

// Something other than blank or zero.
bool preenchido(const Value& v)
{
    if (vazio(v))
        return false;
    if (v.isNumber())
        return v.number != 0.0;
    if (v.isText()) {
        bool ok = false;
        const double d = v.text.trimmed().toDouble(&ok);
        return !ok || d != 0.0;
    }
    return true;
}

double numero(const Value& v)
{
    if (v.isNumber())
        return v.number;
    if (v.isBool())
        return v.boolean ? 1.0 : 0.0;
    if (v.isText()) {
        double d = 0;
        if (bv::sheet::parseInvariantNumber(v.text.trimmed(), d))
            return d;
    }
    return 0.0;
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

// A stored date: a serial, or a text such as "15/3/2031". The simplified
// layout writes "1/1/1900" for "no date".
bool dataValida(const Value& v)
{
    QDate d;
    if (v.isNumber())
        d = bv::sheet::serialToDate(v.number);
    else if (v.isText())
        for (const char* f : {"d/M/yyyy", "yyyy-MM-dd"}) {
            d = QDate::fromString(v.text.trimmed(), QLatin1String(f));
            if (d.isValid())
                break;
        }
    return d.isValid() && d != QDate(1900, 1, 1);
}

} // namespace

std::vector<ConversaoRoteiros::Regra> ConversaoRoteiros::LeRegras(const QString& texto, const QString& sentido)
{
    std::vector<Regra> regras;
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
        const QStringList f = l.split(QLatin1Char(';'));
        auto falha = [&](const char* motivo) {
            throw std::runtime_error(QStringLiteral("linha %1: %2").arg(i + 1).arg(QLatin1String(motivo)).toStdString());
        };
        if (f.size() != 5)
            falha("esperados 5 campos");
        if (f[0] != sentido)
            continue;
        Regra r;
        r.linha = i + 1;
        const qsizetype p = f[3].indexOf(QLatin1Char(':'));
        r.nome = p < 0 ? f[3] : f[3].left(p);
        r.argumento = p < 0 ? QString() : f[3].mid(p + 1);
        if (!leFaixa(f[1], r.r1, r.c1, r.r2, r.c2))
            falha("origem inválida");
        if (!f[2].isEmpty() && !leFaixa(f[2], r.dr1, r.dc1, r.dr2, r.dc2))
            falha("destino inválida");
        static const QStringList conhecidas = {
            QStringLiteral("copia"),   QStringLiteral("padrao"),        QStringLiteral("mapa"),
            QStringLiteral("repete"),  QStringLiteral("soma"),          QStringLiteral("media"),
            QStringLiteral("produto"), QStringLiteral("se_preenchido"), QStringLiteral("data_inicio"),
            QStringLiteral("data_ou_inicio"), QStringLiteral("sem_lugar"), QStringLiteral("derivado")};
        if (!conhecidas.contains(r.nome))
            falha("regra desconhecida");
        const bool semDestino = r.nome == QLatin1String("sem_lugar") || r.nome == QLatin1String("derivado");
        if (semDestino != f[2].isEmpty())
            falha("destino não combina com a regra");
        if (!semDestino)
            regras.push_back(r);
    }
    return regras;
}

ConversaoRoteiros::ConversaoRoteiros(const QString& tabela, const QString& pastaModeloDestino,
                                     const QDate& inicioPlano)
    : m_tabela(tabela), m_modeloDestino(pastaModeloDestino), m_inicio(inicioPlano)
{
}

bool ConversaoRoteiros::ConverteRoteiros(const QString& P_De, QString& P_Para, bool P_DeResumidoParaUniversal)
{
    std::vector<Regra> regras;
    {
        QFile f(m_tabela);
        if (!f.open(QIODevice::ReadOnly)) {
            TrataErro(ErroArquivoNaoEncontrado, Modulo, QStringLiteral("ConverteRoteiros"), 0);
            return false;
        }
        try {
            regras = LeRegras(QString::fromUtf8(f.readAll()),
                              P_DeResumidoParaUniversal ? QStringLiteral("S>U") : QStringLiteral("U>S"));
        } catch (const std::exception&) {
            TrataErro(ErroFormatoInvalido, Modulo, QStringLiteral("ConverteRoteiros"), 0);
            return false;
        }
    }

    // The new template's own store: the defaults every unmapped cell keeps.
    Workbook modelo;
    if (!LoadWBook(m_modeloDestino, modelo))
        return false;
    const QString padroes = TAGsFromDPP(modelo, QStringLiteral("EntradaDados"));
    if (padroes.isEmpty())
        return false;

    // The plan's store in a sheet of its own, where the screens' formulas
    // (revenues computed through the prices) give their values.
    Workbook entrada;
    entrada.SetSheetName(1, QStringLiteral("EntradaDados"));
    entrada.SetMaxRow(LinhasTabulacao);
    entrada.SetMaxCol(ColunasTabulacao);
    if (!DPPFromTAG(entrada, P_De, QStringLiteral("EntradaDados")))
        return false;
    entrada.recalcAll();

    Workbook saida;
    saida.SetSheetName(1, QStringLiteral("EntradaDados"));
    saida.SetMaxRow(LinhasTabulacao);
    saida.SetMaxCol(ColunasTabulacao);
    if (!DPPFromTAG(saida, padroes, QStringLiteral("EntradaDados")))
        return false;

    const QString inicio = m_inicio.isValid() ? m_inicio.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    auto origem = [&](int r, int c) { return entrada.value(1, r, c); };
    auto grava = [&](int r, int c, const Value& v) { saida.setValue(1, r, c, v); };

    {
        bv::sheet::BatchUpdate lote(saida);
        for (const Regra& g : regras) {
            const int linhasOrigem = g.r2 - g.r1 + 1;
            const int linhasDestino = g.dr2 - g.dr1 + 1;
            const bool umaCelula = g.dr1 == g.dr2 && g.dc1 == g.dc2;
            // The origin row of destination row k: the same offset, or the
            // one row of a single-row origin.
            auto linhaOrigem = [&](int k) { return linhasOrigem == 1 ? g.r1 : g.r1 + k; };
            auto linhaPreenchida = [&](int r) {
                for (int c = g.c1; c <= g.c2; ++c)
                    if (preenchido(origem(r, c)))
                        return true;
                return false;
            };

            if (g.nome == QLatin1String("soma") || g.nome == QLatin1String("media") ||
                g.nome == QLatin1String("produto")) {
                // One destination cell: the whole origin; else row by row.
                const bool todaFaixa = umaCelula && linhasOrigem > 1;
                for (int k = 0; k < (todaFaixa ? 1 : linhasDestino); ++k) {
                    const int ra = todaFaixa ? g.r1 : linhaOrigem(k);
                    const int rb = todaFaixa ? g.r2 : ra;
                    double soma = 0, produto = 1;
                    int n = 0;
                    bool algum = false;
                    for (int r = ra; r <= rb; ++r)
                        for (int c = g.c1; c <= g.c2; ++c) {
                            const Value v = origem(r, c);
                            algum = algum || !vazio(v);
                            soma += numero(v);
                            produto *= numero(v);
                            ++n;
                        }
                    Value v;
                    if (algum) {
                        const double d = g.nome == QLatin1String("soma")    ? soma
                                         : g.nome == QLatin1String("media") ? soma / n
                                                                            : produto;
                        v = Value::fromNumber(d);
                    }
                    grava(g.dr1 + k, g.dc1, v);
                }
                continue;
            }
            for (int k = 0; k < linhasDestino; ++k) {
                const int ro = linhaOrigem(k);
                const int rd = g.dr1 + k;
                for (int j = 0; j <= g.dc2 - g.dc1; ++j) {
                    const int cd = g.dc1 + j;
                    const int co = g.c1 + std::min(j, g.c2 - g.c1);
                    Value v;
                    if (g.nome == QLatin1String("copia")) {
                        v = origem(ro, co);
                    } else if (g.nome == QLatin1String("padrao")) {
                        v = origem(ro, co);
                        if (vazio(v))
                            v = valorDoTexto(g.argumento);
                    } else if (g.nome == QLatin1String("repete")) {
                        v = origem(ro, g.c1);
                    } else if (g.nome == QLatin1String("se_preenchido")) {
                        if (linhaPreenchida(ro))
                            v = valorDoTexto(g.argumento);
                    } else if (g.nome == QLatin1String("data_inicio")) {
                        if (linhaPreenchida(ro) && !inicio.isEmpty())
                            v = Value::fromText(inicio);
                    } else if (g.nome == QLatin1String("data_ou_inicio")) {
                        v = origem(ro, co);
                        if (!dataValida(v))
                            v = inicio.isEmpty() ? Value() : Value::fromText(inicio);
                    } else if (g.nome == QLatin1String("mapa")) {
                        const QString atual = textoDe(origem(ro, co)).trimmed();
                        QString outro;
                        bool achou = false, temOutro = false;
                        for (const QString& par : g.argumento.split(QLatin1Char(','))) {
                            const qsizetype igual = par.indexOf(QLatin1Char('='));
                            const QString de = par.left(igual), para = par.mid(igual + 1);
                            if (de == QLatin1String("*")) {
                                temOutro = true;
                                outro = para;
                            } else if (!achou && de == atual) {
                                achou = true;
                                v = valorDoTexto(para);
                            }
                        }
                        if (!achou && temOutro)
                            v = outro == QLatin1String("*") ? origem(ro, co) : valorDoTexto(outro);
                    }
                    if (v.isError())
                        v = Value();
                    grava(rd, cd, v);
                }
            }
        }
    }
    const QString texto = TAGsFromDPP(saida, QStringLiteral("EntradaDados"));
    if (texto.isEmpty())
        return false;
    P_Para = texto;
    return true;
}
