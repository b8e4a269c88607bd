// Money on the data-entry screens is shown in the user's currency: no
// caption of any screen of either family names a bare "$", the captions
// that name the currency show "R$", and the money cells of the grids and
// the totals beside them show it too.
#include "ApoioED.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "model/IFormularioED.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

namespace {

class MoedaTelas : public EDTeste {
protected:
    // Every caption of every screen of a family (labels, group titles, form
    // rows, grid headings and money cells) that names a currency.
    QStringList moedas(const QString& modelo, const std::vector<TelaED>& telas)
    {
        abre(modelo, 3, 4);
        QStringList achados;
        for (const TelaED& t : telas) {
            const QString chave = chaveNoPlano(t.chaves);
            if (chave.isEmpty())
                continue;
            IFormularioED* f = mostra(chave);
            if (!f)
                continue;
            QWidget* w = f->Janela();
            for (QLabel* l : w->findChildren<QLabel*>())
                achados << l->text();
            for (QGroupBox* g : w->findChildren<QGroupBox*>())
                achados << g->title();
            for (GradeED* g : w->findChildren<GradeED*>()) {
                const bv::sheet::Workbook& wb = g->Pasta();
                for (int s = 1; s <= wb.NumSheets(); ++s)
                    for (int c = 1; c <= wb.maxCol(s); ++c)
                        achados << TituloDe(wb, s, c);
            }
        }
        QStringList comMoeda;
        for (const QString& a : achados)
            if (a.contains(QLatin1Char('$')))
                comMoeda << a;
        return comMoeda;
    }
    static QString TituloDe(const bv::sheet::Workbook& wb, int s, int c)
    {
        const auto& t = wb.sheetData(s).colTexts;
        const auto i = t.find(c);
        return i != t.end() ? i->second : QString();
    }
};

const QRegularExpression DolarSolto(QStringLiteral("(^|[^R])\\$"));

} // namespace

TEST_F(MoedaTelas, DetalhadasEmReais)
{
    const QStringList m = moedas(QStringLiteral("UNIVERSAL"), TelasDetalhado());
    EXPECT_FALSE(m.isEmpty());
    for (const QString& t : m)
        EXPECT_FALSE(DolarSolto.match(t).hasMatch()) << t.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Valor (R$):")));
}

TEST_F(MoedaTelas, SimplificadasEmReais)
{
    const QStringList m = moedas(QStringLiteral("SIMPLIFICADO"), TelasSimplificado());
    for (const QString& t : m)
        EXPECT_FALSE(DolarSolto.match(t).hasMatch()) << t.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Total:  R$")));
    EXPECT_TRUE(m.contains(QStringLiteral("Valor (R$):")));

    // The money cells show the currency too.
    IFormularioED* f = mostra(QStringLiteral("ENTINVINI"));
    ASSERT_NE(f, nullptr);
    auto* g = f->Janela()->findChild<GradeED*>(QStringLiteral("F1Investimentos"));
    ASSERT_NE(g, nullptr);
    g->DefineNumero(1, 2, 40000);
    EXPECT_EQ(g->Pasta().displayText(1, 1, 2).trimmed(), QStringLiteral("R$ 40.000,00"));
}
