// What the number fields of the data-entry screens let the user type: the
// states of the shared validator, typing, pasting and editing a refused text
// in a field, and every number field of both families' screens and of their
// dialogs carrying the validator of its kind.
#include "ApoioED.h"
#include "JanelaAtiva.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/detailed/AddUni_frmMarkup.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/ValidadorNumeroED.h"
#include "dataentry/framework/frmCalculaTaxaJuros.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "foundation/TextoLinha.h"
#include "foundation/mdlRegional.h"
#include "widgets/CampoNumero.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QToolTip>

namespace {

using bv::sheet::Value;
using Estado = QValidator::State;

QValidator::State estado(NumeroED tipo, QString texto)
{
    ValidadorNumeroED v(tipo);
    int pos = int(texto.size());
    return v.validate(texto, pos);
}

class ValidadorNumero : public ::testing::Test {
protected:
    void SetUp() override { anterior = DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override { DefineLocalUsuario(anterior); }
    QLocale anterior;
};

} // namespace

TEST_F(ValidadorNumero, EstadosDoQueSeDigita)
{
    const Estado A = QValidator::Acceptable, I = QValidator::Intermediate, X = QValidator::Invalid;
    struct Caso {
        const char* texto;
        Estado positivo, comSinal, inteiro;
    };
    // Numbers beyond a kind's range are half-typed: refused when the entry
    // ends (FaixasDeCadaTipo), never cut short while typed.
    const Caso casos[] = {
        {"", A, A, A},      {"0", A, A, A},      {"100.000,00", A, I, X}, {"1.234,5", A, I, X},
        {"12,5", A, A, X},  {"12,", A, A, X},    {",5", A, A, X},         {"1234", A, I, A},
        {"1.2", I, I, I},   {"1.234.", I, I, I}, {",", I, I, X},          {"-", X, I, X},
        {"-12,5", X, A, X}, {"-1.000", X, I, X}, {"12-", X, X, X},        {"abc", X, X, X},
        {"12a", X, X, X},   {"1e3", X, X, X},    {"12,5,1", X, X, X},     {"1,2.3", X, X, X},
        {"+5", X, X, X},    {"R$ 10", X, X, X},  {"5%", X, X, X},         {"1 000", X, X, X},
        {"--1", X, X, X},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(estado(NumeroED::Positivo, t), c.positivo) << c.texto;
        EXPECT_EQ(estado(NumeroED::ComSinal, t), c.comSinal) << c.texto;
        EXPECT_EQ(estado(NumeroED::Inteiro, t), c.inteiro) << c.texto;
    }
}

// Each kind takes the numbers of its range and only those; what lies
// beyond is told with the range, whole numbers refuse fractions.
TEST_F(ValidadorNumero, FaixasDeCadaTipo)
{
    struct Caso {
        NumeroED tipo;
        const char* texto;
        bool aceito;
    };
    const Caso casos[] = {
        {NumeroED::Positivo, "999.999.999,99", true},
        {NumeroED::Positivo, "1.000.000.000", false},
        {NumeroED::Positivo, "1.000.000.000.000,00", false},
        {NumeroED::Positivo, "99999999999999999999", false},
        {NumeroED::Percentual, "100", true},
        {NumeroED::Percentual, "100,01", false},
        {NumeroED::Percentual, "0", true},
        {NumeroED::Acrescimo, "1.000", true},
        {NumeroED::Acrescimo, "1.000,5", false},
        {NumeroED::Meses, "480", true},
        {NumeroED::Meses, "481", false},
        {NumeroED::Meses, "1,5", false},
        {NumeroED::Inteiro, "99.999", true},
        {NumeroED::Inteiro, "9999999", true},
        {NumeroED::Inteiro, "12.5", false},
        {NumeroED::Meses, "1.200", false},
        {NumeroED::Inteiro, "10000000", false},
        {NumeroED::ComSinal, "-100", true},
        {NumeroED::ComSinal, "-100,5", false},
        {NumeroED::ComSinal, "1.000", true},
        {NumeroED::ComSinal, "", false},
        {NumeroED::Positivo, " 12,5\n", true},
    };
    for (const Caso& c : casos) {
        const ValidadorNumeroED v(c.tipo);
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(v.Aceita(t), c.aceito) << c.texto;
    }
    EXPECT_EQ(ValidadorNumeroED(NumeroED::Positivo).Dica(QStringLiteral("1.000.000.000.000,00")),
              QStringLiteral(
                  "\u201C1.000.000.000.000,00\u201D está fora da faixa aceita aqui. Informe um valor de 0 a "
                  "999.999.999,99."));
    EXPECT_EQ(
        ValidadorNumeroED(NumeroED::Percentual).Dica(QStringLiteral("150")),
        QStringLiteral("\u201C150\u201D está fora da faixa aceita aqui. Informe um percentual de 0 a 100."));
    EXPECT_EQ(
        ValidadorNumeroED(NumeroED::Meses).Dica(QStringLiteral("1,5")),
        QStringLiteral(
            "\u201C1,5\u201D não é um número aceito aqui. Informe um número inteiro de meses, como 12."));
    EXPECT_EQ(
        ValidadorNumeroED(NumeroED::Meses).Dica(QStringLiteral("600")),
        QStringLiteral(
            "\u201C600\u201D está fora da faixa aceita aqui. Informe um número inteiro de meses, de 0 a "
            "480."));
    // A tolerant validator lets a refused character be typed, to be judged
    // with the whole entry.
    ValidadorNumeroED tolerante(NumeroED::Positivo);
    tolerante.DefineTolerante(true);
    QString t = QStringLiteral("12O");
    int pos = 3;
    EXPECT_EQ(tolerante.validate(t, pos), QValidator::Intermediate);
    EXPECT_FALSE(tolerante.Aceita(t));
}

TEST_F(ValidadorNumero, BrancosEmVoltaSaemEOCursorAcompanha)
{
    ValidadorNumeroED v(NumeroED::Positivo);
    QString t = QStringLiteral(" \t1.234,56\r\n");
    int pos = 4;
    EXPECT_EQ(v.validate(t, pos), QValidator::Acceptable);
    EXPECT_EQ(t, QStringLiteral("1.234,56"));
    EXPECT_EQ(pos, 2);
}

// Another locale's separators: the validator follows the user's.
TEST_F(ValidadorNumero, SegueOsSeparadoresDoUsuario)
{
    DefineLocalUsuario(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(estado(NumeroED::Positivo, QStringLiteral("100,000.50")), QValidator::Acceptable);
    EXPECT_EQ(estado(NumeroED::Positivo, QStringLiteral("12.5")), QValidator::Acceptable);
    EXPECT_EQ(estado(NumeroED::Positivo, QStringLiteral("1.2.3")), QValidator::Invalid);
}

// Left with a point typed for the decimals, or another text that is no
// number yet, a field says how the number is typed.
TEST_F(ValidadorNumero, CampoDizComoSeDigita)
{
    const ValidadorNumeroED positivo(NumeroED::Positivo);
    EXPECT_EQ(positivo.Dica(QStringLiteral("24.90")),
              QStringLiteral("Use a vírgula para os decimais: 24,90."));
    EXPECT_EQ(positivo.Dica(QStringLiteral("1.2.")),
              QStringLiteral(
                  "\u201C1.2.\u201D não é um número aceito aqui. Informe um número maior ou igual a zero, "
                  "como 1.234,56."));
    EXPECT_EQ(positivo.Dica(QStringLiteral("x")),
              QStringLiteral("Informe um número maior ou igual a zero, como 1.234,56."));
    EXPECT_EQ(ValidadorDataED::Dica(QStringLiteral("31/02/2027")),
              QStringLiteral(
                  "\u201C31/02/2027\u201D não é uma data. Informe a data como dd/mm/aaaa (ou mm/aaaa para o "
                  "primeiro dia do mês)."));

    QWidget janela;
    auto* preco = AceitaNumero(new QLineEdit(&janela));
    auto* outro = new QLineEdit(&janela);
    new QHBoxLayout(&janela);
    janela.layout()->addWidget(preco);
    janela.layout()->addWidget(outro);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    preco->setFocus();
    QTest::keyClicks(preco, QStringLiteral("24.90"));
    outro->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(preco->text(), QStringLiteral("24.90")) << "the check still reports what is left";
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Use a vírgula para os decimais: 24,90."));
}

// A stored value shown in a screen's number field reads as a number cell
// shows it, and the field gives the store back that number while its text
// stands: a boolean is its 1 or 0, an error 0, a number an older plan kept
// as text that number; a word shows as it stands and is no number.
TEST_F(ValidadorNumero, CampoMostraOValorArmazenadoComoNumero)
{
    QWidget janela;
    QLineEdit* campo = campoed::Prepara(new QLineEdit(&janela), NumeroED::ComSinal);
    const struct {
        const char* nome;
        Value armazenado;
        QString texto;
        double valor;
        bool numero;
    } casos[] = {
        {"true", Value::fromBool(true), QStringLiteral("1,00"), 1, true},
        {"error", Value::fromError(bv::sheet::ErrorCode::NA), QStringLiteral("0,00"), 0, true},
        {"kept as text", Value::fromText(QStringLiteral("12,5")), QStringLiteral("12,50"), 12.5, true},
        {"empty", Value::empty(), QStringLiteral("0,00"), 0, true},
        {"a word", Value::fromText(QStringLiteral("muito")), QStringLiteral("muito"), 0, false},
    };
    for (const auto& c : casos) {
        campoed::Mostra(campo, c.armazenado);
        EXPECT_EQ(campo->text(), c.texto) << c.nome;
        bool numero = !c.numero;
        EXPECT_EQ(campoed::ValorArmazem(campo, &numero), c.valor) << c.nome;
        EXPECT_EQ(numero, c.numero) << c.nome;
    }
}

// The date cells: a date in the user's order or a month and its year, typed
// on the way to the full form, which the fixup gives.
TEST_F(ValidadorNumero, DatasDigitadas)
{
    const Estado A = QValidator::Acceptable, I = QValidator::Intermediate, X = QValidator::Invalid;
    struct Caso {
        const char* texto;
        Estado estado;
        const char* corrigido; // after the fixup
    };
    const Caso casos[] = {
        {"", A, ""},
        {"15/03/2027", A, "15/03/2027"},
        {"01/2027", I, "01/01/2027"},
        {"3/2028", I, "01/03/2028"},
        {"15/3/27", I, "15/03/2027"},
        {"15/03", I, "15/03"},
        {"31/02/2027", I, "31/02/2027"},
        {"13/2027", I, "13/2027"},
        {"01/27", I, "01/27"},
        {"abc", X, "abc"},
        {"1/2/3/4", X, "1/2/3/4"},
        {"12345", I, "12345"},
        {"20022027", I, "20/02/2027"},
        {"31022027", I, "31022027"},
        {"200220271", X, "200220271"},
        {"15/03/20271", X, "15/03/20271"},
        {"15-03-2027", X, "15-03-2027"},
    };
    ValidadorDataED v;
    for (const Caso& c : casos) {
        QString t = QString::fromLatin1(c.texto);
        int pos = int(t.size());
        EXPECT_EQ(v.validate(t, pos), c.estado) << c.texto;
        v.fixup(t);
        EXPECT_EQ(t, QString::fromLatin1(c.corrigido)) << c.texto;
    }
    EXPECT_EQ(ValidadorDataED::FormaEsperada(), QStringLiteral("dd/mm/aaaa"));
    EXPECT_EQ(ValidadorDataED::LeData(QStringLiteral("06/2027")), QDate(2027, 6, 1));
}

TEST_F(ValidadorNumero, DigitarColarEEditarNoCampo)
{
    QLineEdit valor;
    AceitaNumero(&valor);
    QTest::keyClicks(&valor, QStringLiteral("1a2b.3x45,5-0"));
    EXPECT_EQ(valor.text(), QStringLiteral("12.345,50"));

    // Pasting: a grouped number from a spreadsheet cell goes in, a word
    // does not.
    valor.clear();
    QApplication::clipboard()->setText(QStringLiteral("100.000,00\n"));
    valor.paste();
    EXPECT_EQ(valor.text(), QStringLiteral("100.000,00"));
    QApplication::clipboard()->setText(QStringLiteral("cem"));
    valor.selectAll();
    valor.paste();
    EXPECT_EQ(valor.text(), QStringLiteral("100.000,00"));

    // A negative amount read from an older plan is shown as stored and can
    // still be put right by editing it.
    valor.setText(QStringLiteral("-5,00"));
    valor.end(false);
    QTest::keyClick(&valor, Qt::Key_Backspace);
    EXPECT_EQ(valor.text(), QStringLiteral("-5,0"));
    valor.home(false);
    QTest::keyClick(&valor, Qt::Key_Delete);
    EXPECT_EQ(valor.text(), QStringLiteral("5,0"));
    valor.home(false);
    QTest::keyClicks(&valor, QStringLiteral("-"));
    EXPECT_EQ(valor.text(), QStringLiteral("5,0")) << "once right, no minus again";

    QLineEdit meses;
    AceitaNumero(&meses, NumeroED::Meses);
    QTest::keyClicks(&meses, QStringLiteral("1,2.4m"));
    EXPECT_EQ(meses.text(), QStringLiteral("124"));

    QLineEdit variacao;
    AceitaNumero(&variacao, NumeroED::ComSinal);
    QTest::keyClicks(&variacao, QStringLiteral("-12,5%"));
    EXPECT_EQ(variacao.text(), QStringLiteral("-12,5"));
}

namespace {

QRect naTela(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

} // namespace

// A refused entry left with Tab: its tip lies where it covers neither the
// field it tells about nor the one the cursor went to, under the field, above
// it or beside it, in the data-entry screens' fields and in the dialogs'.
TEST_F(ValidadorNumero, DicaNaoCobreOCampoRecusadoNemOSeguinte)
{
    struct Caso {
        const char* nome;
        bool deTela; // the screens' field, else the dialogs'
        bool abaixo; // the next field under the refused one, else right of it
    };
    const Caso casos[] = {{"tela, seguinte abaixo", true, true},
                          {"tela, seguinte ao lado", true, false},
                          {"diálogo, seguinte abaixo", false, true},
                          {"diálogo, seguinte ao lado", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QToolTip::hideText();
        QWidget janela;
        auto* grade = new QGridLayout(&janela);
        auto* recusado = new QLineEdit(&janela);
        auto* seguinte = new QLineEdit(&janela);
        grade->addWidget(recusado, 1, 1);
        grade->addWidget(seguinte, c.abaixo ? 2 : 1, c.abaixo ? 1 : 2);
        // Room around the pair, as on a screen.
        grade->setRowMinimumHeight(0, 120);
        grade->setRowMinimumHeight(3, 120);
        grade->setColumnMinimumWidth(0, 40);
        grade->setColumnMinimumWidth(3, 300);
        if (c.deTela)
            campoed::Prepara(recusado, NumeroED::Positivo);
        else
            AceitaNumero(recusado);
        janela.move(100, 100);
        janela.show();
        ASSERT_TRUE(AtivaJanela(&janela));
        recusado->setFocus();
        QTest::keyClicks(recusado, QStringLiteral("1.2"));
        QTest::keyClick(recusado, Qt::Key_Tab);
        ASSERT_TRUE(seguinte->hasFocus());
        QWidget* dica = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dica = DicaVisivel()) != nullptr; }, 5000));
        QApplication::processEvents();
        const QRect r = dica->geometry();
        EXPECT_FALSE(r.intersects(naTela(recusado))) << r.top() << " " << naTela(recusado).bottom();
        EXPECT_FALSE(r.intersects(naTela(seguinte))) << r.top() << " " << naTela(seguinte).top();
        EXPECT_TRUE(janela.screen()->geometry().contains(r));
        QToolTip::hideText();
    }
}

namespace {

// The fields of a screen that take words, not numbers.
const QSet<QString> CamposDeTexto{QStringLiteral("TxtNomeProd"), QStringLiteral("TxtUnidade"),
                                  QStringLiteral("txtDescricao")};
// The fields that take a date, as the date cells of the grids do.
const QSet<QString> CamposDeData{QStringLiteral("txtDatEnt")};

NumeroED tipoEsperado(const QString& nome)
{
    if (nome.startsWith(QLatin1String("txtIndice")))
        return NumeroED::Variacao; // scenario changes, whole: a minus is a reduction
    if (nome == QLatin1String("txtJuros"))
        return NumeroED::ComSinal;
    if (nome == QLatin1String("txtPerCarencia") || nome == QLatin1String("txtPerAmortizacao"))
        return NumeroED::Meses;
    // over a base: markup over the purchase, charges over the pay
    if (nome == QLatin1String("TxtMarkup") || nome == QLatin1String("tEncMOD") ||
        nome == QLatin1String("tEncargos"))
        return NumeroED::Acrescimo;
    for (const char* taxa : {"txtTaxa", "tTaxMinRet", "txtAtratividade", "txtComissao", "TxtCredImp",
                             "txtImpostoFat", "txtLucroApurado"})
        if (nome.startsWith(QLatin1String(taxa)))
            return NumeroED::Percentual;
    return NumeroED::Positivo;
}

// The edit fields of a window that the user types into (not the inner
// fields of date and list controls).
QList<QLineEdit*> camposDe(QWidget* janela)
{
    QList<QLineEdit*> r;
    for (QLineEdit* c : janela->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(c->parentWidget()) && !qobject_cast<QComboBox*>(c->parentWidget()))
            r << c;
    return r;
}

class CamposNumericos : public EDTeste {
protected:
    // Every number field of the window has the validator of its kind, and
    // a letter typed into an enabled one is refused with the field's entry
    // (the previous text back, a tip given) while a digit is taken. Answers
    // how many fields were typed into.
    int confere(QWidget* janela, const QString& onde)
    {
        int digitados = 0;
        for (QLineEdit* c : camposDe(janela)) {
            const QString nome = c->objectName();
            SCOPED_TRACE((onde + QLatin1Char(' ') + nome).toStdString());
            if (CamposDeTexto.contains(nome)) {
                // Words of one line: whatever a paste brings is kept on it.
                EXPECT_NE(dynamic_cast<const ValidadorTextoLinha*>(c->validator()), nullptr);
                continue;
            }
            if (CamposDeData.contains(nome)) {
                EXPECT_NE(dynamic_cast<const ValidadorDataED*>(c->validator()), nullptr);
                continue;
            }
            const auto* v = dynamic_cast<const ValidadorNumeroED*>(c->validator());
            if (!v) {
                ADD_FAILURE() << "number field without the validator";
                continue;
            }
            EXPECT_EQ(v->Tipo(), tipoEsperado(nome));
            if (!c->isEnabled())
                continue;
            const campoed::Estado antes = campoed::Guarda(c);
            c->end(false);
            QTest::keyClicks(c, QStringLiteral("x"));
            EXPECT_FALSE(campoed::Confirma(c));
            EXPECT_EQ(c->text(), antes.texto);
            EXPECT_FALSE(campoed::UltimaDica(c).isEmpty());
            c->selectAll();
            QTest::keyClicks(c, QStringLiteral("7"));
            EXPECT_TRUE(campoed::Confirma(c));
            EXPECT_EQ(c->text(), campoed::Texto(7, campoed::FormatoDe(c)));
            campoed::Restaura(c, antes);
            ++digitados;
        }
        return digitados;
    }
    // Every screen of a family, shown as its topic.
    void confereFamilia(const QString& modelo, const std::vector<TelaED>& telas)
    {
        abre(modelo);
        int digitados = 0;
        for (const TelaED& t : telas) {
            const QString chave = chaveNoPlano(t.chaves);
            if (chave.isEmpty())
                continue; // a screen the template has no topic for
            IFormularioED* f = mostra(chave);
            ASSERT_NE(f, nullptr) << chave.toStdString();
            digitados += confere(f->Janela(), modelo + QLatin1Char('/') + chave);
        }
        EXPECT_GE(digitados, 10) << "the keys reached the fields";
    }
};

} // namespace

TEST_F(CamposNumericos, TelasDetalhadas)
{
    confereFamilia(QStringLiteral("UNIVERSAL"), TelasDetalhado());
}

TEST_F(CamposNumericos, TelasSimplificadas)
{
    confereFamilia(QStringLiteral("SIMPLIFICADO"), TelasSimplificado());
}

TEST_F(CamposNumericos, DialogosDeMarkupEDeTaxa)
{
    AddUni_frmMarkup markup;
    EXPECT_EQ(confere(&markup, QStringLiteral("markup")), 2);
    frmCalculaTaxaJuros taxa;
    EXPECT_EQ(confere(&taxa, QStringLiteral("taxa")), 1);
}

// The field of the report: letters typed into "Capital de Giro" never
// reach the store, and no part of an entry made with them does either; the
// amount the user meant is stored when typed as a number.
TEST_F(CamposNumericos, CapitalDeGiroSoRecebeONumero)
{
    abre(QStringLiteral("UNIVERSAL"));
    auto* t = dynamic_cast<AddUni_frmEstCap*>(mostra(QStringLiteral("ESTCAP")));
    ASSERT_NE(t, nullptr);
    QLineEdit* campo = t->TProCapGiro();
    const QString antes = campo->text();
    for (const char* texto : {"abc", "R$ 15.000,50 reais"}) {
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromUtf8(texto));
        EXPECT_FALSE(campoed::Confirma(campo)) << texto;
        EXPECT_EQ(campo->text(), antes) << texto;
        ASSERT_TRUE(t->EscreveDadosPlanilha());
        EXPECT_EQ(numeroED(218, 3), 0) << texto;
    }
    campo->selectAll();
    QTest::keyClicks(campo, QStringLiteral("15.000,50"));
    EXPECT_TRUE(campoed::Confirma(campo));
    EXPECT_EQ(campo->text(), QStringLiteral("15.000,50"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_DOUBLE_EQ(numeroED(218, 3), 15000.5);
}
