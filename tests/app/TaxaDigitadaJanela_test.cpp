// A rate typed in per cent is stored as the fraction of the digits typed:
// 1,1 % is the double nearest to 0,011, never 1.1 / 100 with its binary
// noise (0.011000000000000001). Typed through the real window into every
// rate field and every rate column of both families, saved, closed and
// reopened, the plan's store (the workbook sheet the projections read)
// holds the typed decimal exactly, and the screen shows what was typed.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "platform/sheet/Workbook.h"

#include <QLineEdit>
#include <cmath>
#include <functional>

namespace {

// A place where a rate is typed: a field of a screen, or a cell of one of
// its grids (the grid of that name whose sheet is `folha`, when given).
struct Taxa {
    const char* nome;
    const char* chave;
    std::function<QLineEdit*(QWidget*)> campo;
    const char* grade;
    const char* folha;
    int linha, coluna;
    const char* texto;
    double fracao; // what the store must hold, as a decimal literal
};

Taxa campo(const char* nome, const char* chave, std::function<QLineEdit*(QWidget*)> f, const char* texto,
           double fracao)
{
    return {nome, chave, std::move(f), nullptr, nullptr, 0, 0, texto, fracao};
}
Taxa celula(const char* nome, const char* chave, const char* grade, const char* folha, int linha, int coluna,
            const char* texto, double fracao)
{
    return {nome, chave, {}, grade, folha, linha, coluna, texto, fracao};
}
template <typename Tela> std::function<QLineEdit*(QWidget*)> de(std::function<QLineEdit*(Tela&)> f)
{
    return [f](QWidget* w) -> QLineEdit* {
        auto* t = dynamic_cast<Tela*>(w);
        return t ? f(*t) : nullptr;
    };
}

// The scenario screen's first change, as a reduction: 7 % less is 0.93.
QLineEdit* cenario(QWidget* w)
{
    auto* t = dynamic_cast<AddSimp_frmCenarios*>(w);
    return t ? t->txtIndice(0) : nullptr;
}

std::vector<Taxa> taxasDetalhadas()
{
    return {
        campo("Taxa mínima de retorno", "ESTCAP",
              de<AddUni_frmEstCap>([](auto& t) { return t.tTaxMinRet(); }), "1,1", 0.011),
        campo("Empréstimo, juros ao mês", "ESTCAP", de<AddUni_frmEstCap>([](AddUni_frmEstCap& t) {
                  if (t.EmprestimosEmUso() < 1)
                      t.DefineEmprestimos(1);
                  return t.emprestimo(1).txtTaxa[0];
              }),
              "1,3", 0.013),
        campo("Encargos sociais", "ENTMOI", de<AddUni_frmEntMOI>([](auto& t) { return t.tEncMOD(); }), "1,4",
              0.014),
        campo("Comissão", "ENTCUSVAR", de<AddUni_frmEntCusVar>([](auto& t) { return t.txtComissao(1); }),
              "1,8", 0.018),
        campo("Crédito de impostos", "ENTCUSVAR",
              de<AddUni_frmEntCusVar>([](auto& t) { return t.TxtCredImp(1); }), "2,2", 0.022),
        campo("Cenário A, redução", "CENARIOS", cenario, "-7", 0.93),
        celula("Investimentos, depreciação", "ENTINVINI", "F1InvIni", "Investimentos", 1, 5, "2,6", 0.026),
        celula("Investimentos, crédito", "ENTINVINI", "F1InvIni", "Investimentos", 1, 6, "2,7", 0.027),
        celula("Custos fixos, crédito", "ENTCUSFIX", "F1Avan", nullptr, 1, 2, "2,8", 0.028),
        celula("Receitas, 30 dias", "ENTREC", "F1PerVen", nullptr, 1, 3, "2,9", 0.029),
        celula("Impostos sobre o lucro, Ano I", "ENTIMP", "F1Valores", nullptr, 2, 2, "3,6", 0.036),
        celula("Compras, 30 dias", "ENTCUSVAR", "F1PerVen", nullptr, 1, 2, "3,7", 0.037),
    };
}

std::vector<Taxa> taxasSimplificadas()
{
    return {
        campo("Taxa de atratividade", "ESTCAP",
              de<AddSimp_frmEstCap>([](auto& t) { return t.txtAtratividade(); }), "1,1", 0.011),
        campo("Empréstimo, juros", "ESTCAP", de<AddSimp_frmEstCap>([](AddSimp_frmEstCap& t) {
                  QCheckBox* tem = t.chkEmprestimo();
                  if (!tem->isChecked()) {
                      DigitacaoED::mostraPagina(tem);
                      QTest::mouseClick(tem, Qt::LeftButton, {}, QPoint(8, tem->height() / 2));
                  }
                  return t.txtTaxa();
              }),
              "1,3", 0.013),
        campo("Encargos sociais", "ENTMOI", de<AddSimp_frmEntMOI>([](auto& t) { return t.tEncargos(); }),
              "1,4", 0.014),
        campo("Comissão", "ENTREC", de<AddSimp_frmEntrec>([](auto& t) { return t.txtComissao(); }), "1,8",
              0.018),
        campo("Impostos sobre o faturamento", "ENTREC",
              de<AddSimp_frmEntrec>([](auto& t) { return t.txtImpostoFat(); }), "2,2", 0.022),
        campo("Impostos sobre o lucro", "ENTREC",
              de<AddSimp_frmEntrec>([](auto& t) { return t.txtLucroApurado(); }), "2,6", 0.026),
        campo("Cenário A, redução", "CENARIOS", cenario, "-7", 0.93),
    };
}

class TaxaDigitada : public TelasJanela, public ::testing::WithParamInterface<const char*> {
protected:
    TaxaDigitada() : TelasJanela(QStringLiteral("Taxas.plnx"), QString::fromLatin1(GetParam())) {}

    std::vector<Taxa> taxas() const
    {
        return QLatin1String(GetParam()) == QLatin1String("UNIVERSAL") ? taxasDetalhadas()
                                                                       : taxasSimplificadas();
    }

    static GradeED* grade(QWidget* tela, const Taxa& t)
    {
        for (GradeED* g : tela->findChildren<GradeED*>(QLatin1String(t.grade)))
            if (!t.folha || g->Pasta().SheetName(1) == QString::fromUtf8(t.folha))
                return g;
        return nullptr;
    }

    // Goes to the place's screen and types the rate as a user does: into
    // the field moved into, then Tab; into the cell, then Return.
    void digita(const Taxa& t)
    {
        QWidget* tela = vaiPara(QLatin1String(t.chave));
        ASSERT_NE(tela, nullptr) << t.nome;
        if (t.campo) {
            QLineEdit* c = t.campo(tela);
            ASSERT_NE(c, nullptr) << t.nome;
            mostraPagina(c);
            c->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            c->selectAll();
            teclas(c, QString::fromUtf8(t.texto));
            QTest::keyClick(c, Qt::Key_Tab);
            QApplication::processEvents();
            return;
        }
        GradeED* g = grade(tela, t);
        ASSERT_NE(g, nullptr) << t.nome;
        digitaCelula(*g, t.linha, t.coluna, QString::fromUtf8(t.texto));
        QApplication::processEvents();
    }

    // What the place shows now.
    QString mostrado(const Taxa& t)
    {
        QWidget* tela = vaiPara(QLatin1String(t.chave));
        if (!tela)
            return QStringLiteral("(sem tela)");
        if (t.campo) {
            QLineEdit* c = t.campo(tela);
            return c ? c->text() : QStringLiteral("(sem campo)");
        }
        GradeED* g = grade(tela, t);
        return g ? g->Pasta().TextSRC(1, t.linha, t.coluna) : QStringLiteral("(sem grade)");
    }

    // The numbers of the store within rounding of the rate: every one of
    // them must be the decimal itself.
    QStringList celulasDaTaxa(double fracao, int* quantas)
    {
        bv::sheet::Workbook& wb = *main->Planilha();
        const int s = wb.findSheet(QStringLiteral("EntradaDados"));
        QStringList ruido;
        *quantas = 0;
        for (int r = 1; r <= wb.lastRow(s); ++r)
            for (int c = 1; c <= wb.lastCol(s); ++c) {
                const bv::sheet::Value v = wb.value(s, r, c);
                if (!v.isNumber() || std::fabs(v.number - fracao) > 1e-12)
                    continue;
                ++*quantas;
                if (v.number != fracao)
                    ruido << QStringLiteral("(%1, %2) = %3").arg(r).arg(c).arg(v.number, 0, 'g', 17);
            }
        return ruido;
    }

    void confereArmazem(const char* quando)
    {
        for (const Taxa& t : taxas()) {
            int quantas = 0;
            const QStringList ruido = celulasDaTaxa(t.fracao, &quantas);
            EXPECT_GT(quantas, 0) << quando << ": " << t.nome << " não chegou ao armazém";
            EXPECT_TRUE(ruido.isEmpty()) << quando << ": " << t.nome << " digitada " << t.texto << ": "
                                         << ruido.join(QStringLiteral("; ")).toStdString();
        }
    }
};

TEST_P(TaxaDigitada, GuardaADecimalDigitadaSemRuidoBinario)
{
    abreNaJanela();
    for (const Taxa& t : taxas())
        digita(t);
    janela->ExecutaAcao(Comando::Salvar);
    confereArmazem("salvo");
    for (int vez = 1; vez <= 2; ++vez) {
        salvaFechaReabre();
        confereArmazem(vez == 1 ? "reaberto" : "reaberto de novo");
    }
    // The screens show the rates as typed (a scenario's reduction as its
    // per cent, the direction apart).
    for (const Taxa& t : taxas()) {
        QString esperado = QString::fromUtf8(t.texto);
        esperado.remove(QLatin1Char('-'));
        const QString texto = mostrado(t);
        EXPECT_TRUE(texto == esperado || texto.startsWith(esperado + QLatin1Char('0')))
            << t.nome << ": " << texto.toStdString();
    }
    EXPECT_FALSE(modificado());
}

INSTANTIATE_TEST_SUITE_P(Familias, TaxaDigitada, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"),
                         [](const auto& i) { return std::string(i.param); });

} // namespace
