// What a user waits for in the projections: the whole plan workbook
// recalculated after loading, and the recalculation after one typed value.
//
// Run with --soma, the program prints instead a checksum of every value of
// the worked example's detailed workbook (recalculated whole), which must
// not change when the engine gets faster; with --xlsx=FILE it also writes
// that workbook as .xlsx (formulas kept), and with --valores=FILE the
// results of its formulas, one a line, for recalculo_libreoffice.py.
#include "PastaModelo.h"
#include "dataentry/framework/mdlEmprestimos.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/XlsxExport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace pastamodelo;

namespace {

std::unique_ptr<bv::sheet::Workbook> preenchida(const char* arquivo)
{
    auto wb = abre(QString::fromUtf8(arquivo));
    if (QString::fromUtf8(arquivo).startsWith(QStringLiteral("Detalhado")))
        preencheDetalhado(*wb);
    else
        preencheSimplificado(*wb);
    wb->recalcAll();
    return wb;
}

void RecalculoCompleto(benchmark::State& state, const char* arquivo)
{
    auto wb = preenchida(arquivo);
    for (auto _ : state) {
        wb->recalcAll();
        benchmark::DoNotOptimize(wb->NumSheets());
    }
}

// One value of the store changes (the first month's rent, or the year I
// turnover of the first product) and only what depends on it recalculates.
void RecalculoUmaEntrada(benchmark::State& state, const char* arquivo, int linha, int coluna)
{
    auto wb = preenchida(arquivo);
    const int ed = planilha(*wb, QStringLiteral("EntradaDados"));
    double v = 1000.0;
    for (auto _ : state) {
        v += 1.0;
        wb->setValue(ed, linha, coluna, bv::sheet::Value::fromNumber(v));
        wb->Recalc();
        benchmark::DoNotOptimize(wb->value(1, 28, 14));
    }
}

void Carga(benchmark::State& state, const char* arquivo)
{
    for (auto _ : state) {
        auto wb = abre(QString::fromUtf8(arquivo));
        benchmark::DoNotOptimize(wb->NumSheets());
    }
}

// The capital-structure screen writes five loans back: their schedules are
// recomputed and the projections that read them recalculated.
void RecalculoEmprestimos(benchmark::State& state)
{
    auto wb = preenchida("Detalhado.bwb");
    const int ed = planilha(*wb, QStringLiteral("EntradaDados"));
    const double loans[5][9] = {{40000, 46388, 24, 0, 1, 0.015, 1, 0, 1},
                                {20000, 46388, 12, 3, 1, 0.02, 0, 0.005, 0},
                                {60000, 46023, 48, 6, 2, 0.01, 1, 0.004, 1},
                                {15000, 46478, 36, 0, 0, 0.01, 1, 0, 1},
                                {90000, 46388, 60, 12, 2, 0.012, 0, 0.003, 0}};
    for (int n = 0; n < 5; ++n)
        for (int c = 0; c < 9; ++c)
            wb->SetNumberSRC(ed, 228 + n, 2 + c, loans[n][c]);
    wb->SetNumberSRC(ed, 225, 3, 5);
    wb->Recalc();
    for (auto _ : state) {
        AtualizaDados_FinanciamentosInvestimentos(*wb, QDate(2027, 1, 1), 4);
        benchmark::DoNotOptimize(wb->value(1, 24, 14));
    }
}

} // namespace

BENCHMARK(RecalculoEmprestimos)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Carga, detalhado, "Detalhado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Carga, simplificado, "Simplificado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoCompleto, detalhado, "Detalhado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoCompleto, simplificado, "Simplificado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, detalhado_aluguel, "Detalhado.bwb", 91, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, detalhado_quantidade, "Detalhado.bwb", 191, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, simplificado_aluguel, "Simplificado.bwb", 69, 4)
    ->Unit(benchmark::kMicrosecond);

namespace {

// FNV-1a over the bytes of every stored cell: position, kind, number bits,
// text and error code, so that any changed result changes the sum.
struct Soma {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 0x100000001b3ull;
    }
    template <typename T> void add(const T& v) { bytes(&v, sizeof v); }
};

int somaDoExemplo(const QString& xlsx, const QString& valores)
{
    auto wb = preenchida("Detalhado.bwb");
    Soma soma;
    long long celulas = 0, formulas = 0;
    QFile arquivo(valores);
    QTextStream saida(&arquivo);
    if (!valores.isEmpty() && !arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(valores));
        return 1;
    }
    for (int s = 1; s <= wb->NumSheets(); ++s) {
        const bv::sheet::SheetData& d = wb->sheetData(s);
        d.forEachStored(
            1, 1, bv::sheet::kMaxRows, bv::sheet::kMaxCols, [&](int r, int c, const bv::sheet::Cell& cell) {
                const bv::sheet::Value& v = cell.value;
                soma.add(s);
                soma.add(r);
                soma.add(c);
                soma.add(v.type);
                soma.add(v.error);
                soma.add(v.isBool() && v.boolean);
                if (v.isNumber())
                    soma.add(v.number);
                soma.bytes(v.text.constData(), std::size_t(v.text.size()) * sizeof(QChar));
                ++celulas;
                if (cell.formula >= 0) {
                    ++formulas;
                    if (arquivo.isOpen()) {
                        saida << s << '\t' << bv::sheet::cellAddress(r, c) << '\t';
                        if (v.isNumber())
                            saida << bv::sheet::invariantNumber(v.number);
                        else if (v.isBool())
                            saida << (v.boolean ? "TRUE" : "FALSE");
                        else if (v.isError())
                            saida << bv::sheet::errorText(v.error);
                        else
                            saida << '"' << QString(v.text).replace(u'\n', u' ').replace(u'\t', u' ');
                        saida << '\n';
                    }
                }
                return true;
            });
    }
    std::printf("células %lld, fórmulas %lld, soma %016llx\n", celulas, formulas, (unsigned long long)soma.h);
    if (!xlsx.isEmpty()) {
        bv::sheet::EngineWorkbookAccess acesso(*wb);
        const bv::sheet::XlsxResult r = bv::sheet::exportXlsx(acesso, xlsx);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QString xlsx, valores;
    bool soma = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--soma") == 0)
            soma = true;
        else if (std::strncmp(argv[i], "--xlsx=", 7) == 0)
            xlsx = QString::fromLocal8Bit(argv[i] + 7);
        else if (std::strncmp(argv[i], "--valores=", 10) == 0)
            valores = QString::fromLocal8Bit(argv[i] + 10);
    }
    if (soma || !xlsx.isEmpty() || !valores.isEmpty()) {
        QGuiApplication app(argc, argv); // the .xlsx measures column widths with fonts
        return somaDoExemplo(xlsx, valores);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
