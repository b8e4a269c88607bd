#include "foundation/mdlPlanFunc.h"

#include "PromptRoteirizado.h"
#include "foundation/mdlRegional.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// Three sheets, the data-entry one in the middle; the first is current.
void montaPasta(Workbook& wb)
{
    wb.SetSheetName(1, "Resultados");
    wb.InsertSheets(2, 2);
    wb.SetSheetName(2, "EntradaDados");
    wb.SetSheetName(3, QString::fromUtf8("Projeção"));
    wb.SetSheet(1);
}

std::string s(const QString& q) { return q.toStdString(); }

} // namespace

// The two meanings of "this cell as a number". A value the program stored
// reads a blank and a boolean as numbers; what the user typed does not. Both
// read a text the Brazilian way a user types numbers, never the invariant
// form of the plan file ("1.5" is no number a user types).
TEST(mdlPlanFunc, CellAsANumberStoredOrTyped)
{
    const struct {
        const char* nome;
        Value valor;
        double armazenado;
        bool armazenadoOk;
        double digitado;
        bool digitadoOk;
    } casos[] = {
        {"number", Value::fromNumber(12.5), 12.5, true, 12.5, true},
        {"typed with a comma", Value::fromText(QStringLiteral("12,5")), 12.5, true, 12.5, true},
        {"grouped, with blanks", Value::fromText(QStringLiteral(" 1.234,5 ")), 1234.5, true, 1234.5, true},
        {"negative", Value::fromText(QStringLiteral("-3")), -3, true, -3, true},
        {"invariant form", Value::fromText(QStringLiteral("1.5")), 0, false, 0, false},
        {"a word", Value::fromText(QStringLiteral("abc")), 0, false, 0, false},
        {"empty", Value::empty(), 0, true, 0, false},
        {"blanks", Value::fromText(QStringLiteral("  ")), 0, true, 0, false},
        {"true", Value::fromBool(true), 1, true, 0, false},
        {"false", Value::fromBool(false), 0, true, 0, false},
        {"error", Value::fromError(bv::sheet::ErrorCode::Div0), 0, false, 0, false},
    };
    for (const auto& c : casos) {
        bool ok = !c.armazenadoOk;
        EXPECT_DOUBLE_EQ(NumeroArmazenado(c.valor, &ok), c.armazenado) << c.nome;
        EXPECT_EQ(ok, c.armazenadoOk) << c.nome;
        ok = !c.digitadoOk;
        EXPECT_DOUBLE_EQ(NumeroDigitado(c.valor, &ok), c.digitado) << c.nome;
        EXPECT_EQ(ok, c.digitadoOk) << c.nome;
    }
}

// The other questions asked of a stored cell, each answered in one place
// for every screen, check and print rule. Preenchido: does it show
// anything but a blank or a zero (a zero an older plan kept as text is a
// zero; a boolean shows VERDADEIRO or FALSO)? NumeroNaoNulo: does it hold a
// figure (a label is none)? ValorNumericoArmazenado: what a number cell or
// field shows of it.
TEST(mdlPlanFunc, StoredCellFilledFigureAndShownNumber)
{
    const Value texto = Value::fromText(QStringLiteral("abc"));
    const Value invariante = Value::fromText(QStringLiteral("1.5"));
    const struct {
        const char* nome;
        Value valor;
        bool preenchido;
        bool numeroNaoNulo;
        Value mostrado;
    } casos[] = {
        {"empty", Value::empty(), false, false, Value::fromNumber(0)},
        {"blanks", Value::fromText(QStringLiteral("   ")), false, false, Value::fromNumber(0)},
        {"zero", Value::fromNumber(0), false, false, Value::fromNumber(0)},
        {"number", Value::fromNumber(-2.5), true, true, Value::fromNumber(-2.5)},
        {"text 0", Value::fromText(QStringLiteral("0")), false, false, Value::fromNumber(0)},
        {"text 0,0", Value::fromText(QStringLiteral("0,0")), false, false, Value::fromNumber(0)},
        {"text 0,00, blanks", Value::fromText(QStringLiteral(" 0,00 ")), false, false, Value::fromNumber(0)},
        {"text 12,5", Value::fromText(QStringLiteral("12,5")), true, true, Value::fromNumber(12.5)},
        {"invariant text", invariante, true, false, invariante},
        {"a word", texto, true, false, texto},
        {"true", Value::fromBool(true), true, true, Value::fromNumber(1)},
        {"false", Value::fromBool(false), true, false, Value::fromNumber(0)},
        {"error", Value::fromError(bv::sheet::ErrorCode::Ref), true, false, Value::fromNumber(0)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Preenchido(c.valor), c.preenchido) << c.nome;
        EXPECT_EQ(NumeroNaoNulo(c.valor), c.numeroNaoNulo) << c.nome;
        EXPECT_EQ(ValorNumericoArmazenado(c.valor), c.mostrado) << c.nome;
    }
}

// A stored date: a serial number as the screens store it, or a date an
// older plan kept as the user typed it or the ISO way; nothing else is a
// date.
TEST(mdlPlanFunc, StoredDate)
{
    const QLocale anterior = DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const struct {
        const char* nome;
        Value valor;
        QDate data;
    } casos[] = {
        {"serial", Value::fromNumber(47922), QDate(2031, 3, 15)},
        {"serial with a time", Value::fromNumber(47922.75), QDate(2031, 3, 15)},
        {"typed", Value::fromText(QStringLiteral(" 15/03/2031 ")), QDate(2031, 3, 15)},
        {"typed short", Value::fromText(QStringLiteral("15/3/29")), QDate(2029, 3, 15)},
        {"ISO", Value::fromText(QStringLiteral("2031-03-15")), QDate(2031, 3, 15)},
        {"ISO, not a day", Value::fromText(QStringLiteral("2031-02-30")), QDate()},
        {"zero", Value::fromNumber(0), QDate()},
        {"negative", Value::fromNumber(-3), QDate()},
        {"a word", Value::fromText(QStringLiteral("amanhã")), QDate()},
        {"empty", Value::empty(), QDate()},
        {"true", Value::fromBool(true), QDate()},
        {"error", Value::fromError(bv::sheet::ErrorCode::Value), QDate()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataArmazenada(c.valor), c.data) << c.nome;
    DefineLocalUsuario(anterior);
}

TEST(mdlPlanFunc, SheetByNameIgnoresCase)
{
    Workbook wb;
    montaPasta(wb);
    EXPECT_EQ(NumeroPlanilhaPorNome(wb, "entradadados"), 2);
    EXPECT_EQ(NumeroPlanilhaPorNome(wb, QString::fromUtf8("PROJEÇÃO")), 3);
    EXPECT_EQ(NumeroPlanilhaPorNome(wb, "Outra"), -1);
}

TEST(mdlPlanFunc, ColumnLettersNumbersAndRows)
{
    const std::pair<long, const char*> letras[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {28, "AB"},
                                                   {52, "AZ"}, {53, "BA"},  {702, "ZZ"}, {703, "AAA"},
                                                   {0, ""}};
    for (const auto& [n, l] : letras) {
        EXPECT_EQ(s(LetraColuna(n)), l) << n;
        if (n > 0) {
            EXPECT_EQ(NumeroColuna(QString(l) + "12"), n) << l;
        }
    }
    EXPECT_EQ(NumeroColuna("B3"), 2);
    EXPECT_EQ(NumeroColuna("aa10"), 27);
    EXPECT_EQ(NumeroColuna("AZ7"), 52);

    PromptInstalado prompt;
    EXPECT_EQ(PegLin("C7"), 7);
    EXPECT_EQ(PegLin("B12"), 12);
    EXPECT_EQ(PegLin("A1B2"), 12);
    EXPECT_EQ(PegLin("Z99999999999999"), 0); // too large: no report
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(PegLin("ABC"), 0);
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("mdlF1.PegLin"));
}

struct CasoPeriodo {
    int periodo;
    std::vector<int> ocultas; // among 15..18
};

class EscondeColunas : public ::testing::TestWithParam<CasoPeriodo> {};

TEST_P(EscondeColunas, HidesAndZeroesTheYearsBeyondThePeriod)
{
    Workbook grade;
    grade.SetMaxRow(12);
    for (int l = 1; l <= 12; ++l)
        for (int c = 14; c <= 19; ++c)
            grade.SetNumberRC(l, c, 5);
    grade.SetColHidden(15, 18, true); // a previous call hid everything
    EscondeColunasPeriodo(grade, GetParam().periodo, 15, 18);
    for (int c = 14; c <= 19; ++c) {
        const bool oculta = std::find(GetParam().ocultas.begin(), GetParam().ocultas.end(), c) !=
                            GetParam().ocultas.end();
        EXPECT_EQ(grade.isColHidden(1, c), oculta) << "coluna " << c;
        for (int l = 1; l <= 12; ++l)
            EXPECT_DOUBLE_EQ(grade.NumberRC(l, c), oculta ? 0 : 5) << l << "," << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, EscondeColunas,
                         ::testing::Values(CasoPeriodo{0, {15, 16, 17, 18}}, CasoPeriodo{1, {16, 17, 18}},
                                           CasoPeriodo{3, {18}}, CasoPeriodo{4, {}},
                                           // out of range: treated as the nearest valid period
                                           CasoPeriodo{7, {}}, CasoPeriodo{-2, {15, 16, 17, 18}}));

TEST(mdlPlanFunc, LockedCellBeeps)
{
    PromptInstalado prompt;
    Workbook grade;
    grade.SetActiveCell(2, 2);
    EXPECT_TRUE(CelulaProtegida(grade));
    EXPECT_EQ(prompt->beeps, 1);
    grade.setSelectionLocked(false);
    EXPECT_FALSE(CelulaProtegida(grade));
    EXPECT_EQ(prompt->beeps, 1);
    ExecutaAcaoPlanilha(grade); // no effect on the content, no error
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(mdlPlanFunc, CleaningEnteredValues)
{
    QVariant v = QString("  a\tb\r\n ");
    LimpaTabulacoes(v);
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    EXPECT_EQ(s(v.toString()), "ab");
    QVariant nulo;
    AparaValor(nulo);
    EXPECT_EQ(nulo.typeId(), QMetaType::QString);
    EXPECT_EQ(s(nulo.toString()), "");
    QVariant numero = 12.5;
    AparaValor(numero);
    EXPECT_EQ(s(numero.toString()), "12,5");
    QVariant espacos = QString("\t x \t");
    AparaValor(espacos); // only blanks are trimmed
    EXPECT_EQ(s(espacos.toString()), "\t x \t");
    // A word processor's manual line break is a blank between words; the
    // other control characters go (the exported workbook cannot hold them).
    QVariant colado = QString("P\u00e3o\vde\x01 queijo\f");
    LimpaTabulacoes(colado);
    EXPECT_EQ(colado.toString(), QString("P\u00e3o de queijo"));
}

TEST(mdlPlanFunc, TabbedTextRecreatesEveryCellOfTheBlock)
{
    Workbook origem;
    montaPasta(origem);
    QRandomGenerator rng(7);
    std::vector<Value> esperado;
    for (int l = 1; l <= 400; ++l)
        for (int c = 1; c <= 20; ++c) {
            Value v;
            switch (rng.bounded(5)) {
            case 0:
                break;
            case 1:
                v = Value::fromNumber(double(rng.bounded(1000000)) / 100.0 - 5000);
                break;
            case 2:
                v = Value::fromNumber(rng.generateDouble() * 1e6);
                break;
            case 3:
                v = Value::fromText(QString::fromUtf8("Máquina %1").arg(rng.bounded(100)));
                break;
            default:
                v = Value::fromText(QString::number(rng.bounded(100))); // a text that looks like a number
                break;
            }
            origem.setValue(2, l, c, v);
            esperado.push_back(v);
        }
    origem.SetNumberSRC(2, 401, 1, 9); // outside the block
    const QString texto = TAGsFromDPP(origem, "EntradaDados");
    EXPECT_EQ(origem.Sheet(), 1);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_EQ(texto.count("\r\n"), 399);

    Workbook destino;
    montaPasta(destino);
    destino.SetNumberSRC(2, 1, 1, 123); // replaced
    destino.SetNumberSRC(2, 5, 5, 123); // emptied when the field is empty
    destino.SetSheet(3);
    ASSERT_TRUE(DPPFromTAG(destino, texto, "entradadados"));
    EXPECT_EQ(destino.Sheet(), 3);
    std::size_t k = 0;
    for (int l = 1; l <= 400; ++l)
        for (int c = 1; c <= 20; ++c, ++k)
            ASSERT_EQ(destino.value(2, l, c), esperado[k]) << l << "," << c;
    EXPECT_TRUE(destino.value(2, 401, 1).isEmpty());
}

TEST(mdlPlanFunc, TransferFailuresKeepTheSheet)
{
    PromptInstalado prompt;
    Workbook wb;
    montaPasta(wb);
    wb.SetSheet(3);
    EXPECT_EQ(TAGsFromDPP(wb, "Inexistente"), "");
    EXPECT_EQ(wb.Sheet(), 3);
    EXPECT_FALSE(DPPFromTAG(wb, "1\t2", "Inexistente"));
    EXPECT_EQ(wb.Sheet(), 3);
    ASSERT_EQ(prompt->erros.size(), 2);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("mdlPlanFunc.TAGsFromDPP"));
    EXPECT_TRUE(prompt->erros[1].numeroAviso.contains("mdlPlanFunc.DPPFromTAG"));
    // an empty text writes nothing and succeeds
    wb.SetNumberSRC(2, 1, 1, 4);
    EXPECT_TRUE(DPPFromTAG(wb, "", "EntradaDados"));
    EXPECT_DOUBLE_EQ(wb.NumberSRC(2, 1, 1), 4);
    EXPECT_EQ(wb.Sheet(), 3);
}

TEST(mdlPlanFunc, FilesAsText)
{
    PromptInstalado prompt;
    QTemporaryDir dir;
    const QString caminho = dir.filePath("anotacao.bwb");
    QString todos;
    for (int b = 0; b < 256; ++b)
        todos += QChar(char16_t(b));
    ASSERT_TRUE(PlaGeraArq(caminho, todos + todos));
    ASSERT_TRUE(PlaGeraArq(caminho, todos)); // a longer file is cut to the text
    EXPECT_EQ(QFile(caminho).size(), 256);
    EXPECT_EQ(PlaLeArq(caminho), todos);
    ASSERT_TRUE(PlaGeraArq(caminho, ""));
    EXPECT_EQ(PlaLeArq(caminho), "");
    EXPECT_TRUE(prompt->erros.isEmpty());

    EXPECT_EQ(PlaLeArq(dir.filePath("falta.bwb")), "");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("mdlPlanFunc.PlaLeArq"));
    // a character that does not fit in one byte is refused, not mangled
    EXPECT_FALSE(PlaGeraArq(caminho, QString::fromUtf8("€")));
    EXPECT_EQ(prompt->erros.size(), 2);
    EXPECT_FALSE(PlaGeraArq(dir.filePath("sem/pasta.bwb"), "x"));
    EXPECT_EQ(prompt->erros.size(), 3);
}

TEST(mdlPlanFunc, LoadingAWorkbookFile)
{
    PromptInstalado prompt;
    QTemporaryDir dir;
    Workbook original;
    montaPasta(original);
    original.SetNumberSRC(2, 1, 1, 10);
    original.SetFormulaSRC(1, 1, 1, "EntradaDados!A1*2");
    const QString caminho = dir.filePath("Detalhado.bwb");
    original.save(caminho);

    Workbook wb;
    ASSERT_TRUE(LoadWBook(caminho, wb));
    EXPECT_EQ(wb.NumSheets(), 3);
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 1, 1), 20);
    EXPECT_TRUE(prompt->erros.isEmpty());

    EXPECT_FALSE(LoadWBook(dir.filePath("falta.bwb"), wb));
    ASSERT_TRUE(PlaGeraArq(dir.filePath("ruim.bwb"), "{\"format\": \"bravento-workbook\""));
    EXPECT_FALSE(LoadWBook(dir.filePath("ruim.bwb"), wb));
    EXPECT_EQ(wb.NumSheets(), 3); // the workbook stays as it was
    ASSERT_EQ(prompt->erros.size(), 2);
    EXPECT_TRUE(prompt->erros[1].numeroAviso.contains("mdlPlanFunc.LoadWBook"));
}

// Stored data-entry values that make each cell join the one above to itself:
// loading them must not end the program.
TEST(mdlPlanFunc, DoublingTextsInStoredValuesLoad)
{
    PromptInstalado prompt;
    Workbook wb;
    montaPasta(wb);
    QString texto = "xy";
    for (int l = 2; l <= 40; ++l)
        texto += QString("\r\n=A%1&A%1").arg(l - 1);
    ASSERT_TRUE(DPPFromTAG(wb, texto, "EntradaDados"));
    EXPECT_EQ(wb.value(2, 14, 1).text.size(), 16384);
    EXPECT_EQ(wb.value(2, 40, 1), Value::fromError(bv::sheet::ErrorCode::Value));
    EXPECT_TRUE(prompt->erros.isEmpty());
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BV_SEM_LIMITE_MEMORIA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BV_SEM_LIMITE_MEMORIA 1
#endif
#endif

// In a child process: loads a workbook file with room for only a few
// megabytes more than the process holds, and exits with 0 when the load
// failed and was reported.
[[noreturn]] void carregaComPoucaMemoria(const QString& caminho)
{
    PromptInstalado prompt;
    Workbook wb;
    long paginas = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &paginas) != 1)
            paginas = 0;
        std::fclose(f);
    }
    const rlim_t limite = rlim_t(paginas) * rlim_t(sysconf(_SC_PAGESIZE)) + (4u << 20);
    const rlimit r{limite, limite};
    if (paginas == 0 || setrlimit(RLIMIT_AS, &r) != 0)
        std::_Exit(2);
    const bool carregou = LoadWBook(caminho, wb);
    const bool relatado =
        prompt->erros.size() == 1 && prompt->erros[0].numeroAviso.endsWith("mdlPlanFunc.LoadWBook.0.7");
    std::_Exit(!carregou && relatado ? 0 : 1);
}

// A workbook file that needs more memory than the process may take is
// reported as a failed load, not thrown through the caller.
TEST(mdlPlanFuncDeathTest, LoadingBeyondTheMemoryAtHandIsReported)
{
#ifdef BV_SEM_LIMITE_MEMORIA
    GTEST_SKIP() << "address-space limits do not mix with sanitizers";
#else
    QTemporaryDir dir;
    Workbook grande;
    for (int l = 1; l <= 2000; ++l)
        for (int c = 1; c <= 40; ++c)
            grande.SetNumberRC(l, c, l * 0.5 + c);
    const QString caminho = dir.filePath("grande.bwb");
    grande.save(caminho);
    EXPECT_EXIT(carregaComPoucaMemoria(caminho), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(mdlPlanFunc, TopicNameCell)
{
    PromptInstalado prompt;
    Workbook wb;
    montaPasta(wb);
    AtuNomTop(wb, 3, QString::fromUtf8("Projeção de vendas"));
    EXPECT_EQ(wb.TextSRC(3, 3, 1), QString::fromUtf8("Projeção de vendas"));
    EXPECT_EQ(wb.Sheet(), 1);
    AtuNomTop(wb, 9, "x");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("mdlPlanFunc.AtuNomTop"));
}
