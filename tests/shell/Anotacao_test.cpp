// The notes pane and its rich-text bridge.
#include "AplicacaoFalsa.h"
#include "shell/TextoRtf.h"
#include "shell/frmAnotacao.h"

#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(Anotacao, CarregarNaoMarcaOPlanoModificado)
{
    AplicacaoFalsa app;
    app.aberto = true;
    app.anotacao = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 Reuni\\u227?o com o banco\\par "
                                  "Pr\\'e9-venda}");
    frmAnotacao notas(&app);
    EXPECT_EQ(notas.tTexto()->toPlainText(), QStringLiteral("Reunião com o banco\nPré-venda"));
    EXPECT_FALSE(app.modificado);
}

TEST(Anotacao, DigitarMarcaModificadoEApagarTudoGuardaTextoVazio)
{
    AplicacaoFalsa app;
    app.aberto = true;
    frmAnotacao notas(&app);
    QTest::keyClicks(notas.tTexto(), QStringLiteral("Nota"));
    EXPECT_TRUE(app.modificado);
    EXPECT_TRUE(app.anotacao.startsWith(QLatin1String("{\\rtf1")));
    notas.tTexto()->selectAll();
    QTest::keyClick(notas.tTexto(), Qt::Key_Delete);
    EXPECT_EQ(app.anotacao, QString());
}

TEST(Anotacao, NotasDeUmPlanoNaoAparecemNoSeguinte)
{
    AplicacaoFalsa app;
    app.aberto = true;
    {
        frmAnotacao notas(&app);
        QTest::keyClicks(notas.tTexto(), QStringLiteral("segredo"));
    }
    AplicacaoFalsa outro;
    outro.aberto = true;
    frmAnotacao notas(&outro);
    EXPECT_TRUE(notas.tTexto()->toPlainText().isEmpty());
}

TEST(TextoRtf, IdaEVoltaDeTextoComAcentosChavesEBarras)
{
    const QStringList casos = {QStringLiteral("simples"),
                               QStringLiteral("Pré-venda: R$ 1.234,50 {total} \\ 100%"),
                               QStringLiteral("linha 1\nlinha 2\n\nlinha 4"), QStringLiteral("tab\tfim €")};
    for (const QString& caso : casos) {
        QTextEdit origem;
        origem.setPlainText(caso);
        const QString rtf = LeSelecaoRTF(&origem);
        for (const QChar ch : rtf)
            EXPECT_LT(ch.unicode(), 0x80) << caso.toStdString();
        QTextEdit destino;
        CarregaTextoRTF(&destino, rtf);
        EXPECT_EQ(destino.toPlainText(), caso);
    }
}

} // namespace

namespace {

TEST(TextoRtf, FormatacaoDasNotasAtravessaAGravacao)
{
    QTextEdit origem;
    QTextCursor c = origem.textCursor();
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Atenção"), negrito);
    c.insertText(QStringLiteral(" ao prazo"), QTextCharFormat());
    const QString rtf = LeSelecaoRTF(&origem);
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf")));

    QTextEdit destino;
    CarregaTextoRTF(&destino, rtf);
    EXPECT_EQ(destino.toPlainText(), QStringLiteral("Atenção ao prazo"));
    QTextCursor primeiro(destino.document());
    primeiro.setPosition(2);
    EXPECT_EQ(primeiro.charFormat().fontWeight(), QFont::Bold);
    QTextCursor ultimo(destino.document());
    ultimo.setPosition(12);
    EXPECT_NE(ultimo.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
