#pragma once
// A whole plan to print: the bakery "Padaria Pão Quente" of the template
// workbook tests, with realistic Portuguese text in every text topic (read
// from padaria_textos.md), its properties and its figures in "EntradaDados".
#include <QByteArray>
#include <QMap>
#include <QString>

class TMain;

namespace padaria {

// The texts of the topics by topic code, as the text pane stores them (RTF);
// each text is written `vezes` times over (long plans for benchmarks).
QMap<int, QByteArray> Textos(const QString& arquivo, int vezes = 1);

// A new plan file of the bakery in `pasta`: three products, five years
// (planning period 4) unless told otherwise.
QString CriaArquivo(const QString& pasta, const QString& modelo = QStringLiteral("UNIVERSAL"),
                    int periodo = 4, int produtos = 3);

// Fills the open plan: properties, texts, figures (the store of the plan's
// family: the detailed one, or the simplified one of SIMPLIFICADO).
void Preenche(TMain& principal, const QString& arquivoTextos, int vezes = 1);

// The open bakery grown into a distributor: the same shop selling `fator`
// times its quantities (recalculated), so that with a factor of a few
// hundred the yearly totals, the final cash balance, the NPV and the taxes
// pass ten million.
void Distribuidora(TMain& principal, double fator);

// An outlay in year III of the open bakery (recalculated), which pays its
// investment back by year II: an expansion of the shop in March of that
// year, or on the simplified plan an expense of that year alone. It takes
// the running total of the flows below the investment, for the rest of the
// period or, when `recuperaDeNovo`, until year IV.
void GastoNoAnoIII(TMain& principal, bool recuperaDeNovo);

} // namespace padaria
