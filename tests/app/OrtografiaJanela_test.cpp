// The spell-check command (401) in the real window: on a text topic the
// spelling dialog comes up for each unknown word and a replacement marks the
// topic modified; on a spreadsheet topic nothing happens.
#include "ApoioJanela.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "panes/frmCorretor.h"
#include "platform/spell/SpellChecker.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OrtografiaJanela : public JanelaReal {
protected:
    OrtografiaJanela() : JanelaReal(QStringLiteral("Ortografia.plnx")) {}
    void SetUp() override
    {
        JanelaReal::SetUp();
        // Skipping comes after JanelaReal::SetUp so the base fixture is already set up; without
        // the .dic file of the default main dictionary no word could be flagged as unknown.
        if (!QFile::exists(bv::spell::SpellChecker::defaultMainDictionary() + QStringLiteral(".dic")))
            GTEST_SKIP() << "sem dicionário pt_BR";
        // The dialog, whenever it is up, answers "A&lterar" and records the
        // word and its replacement.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<frmCorretor*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Each appearance of the dialog appends one entry to both lists, in order; once more
            // than five words are logged, the handler presses btnVolta instead of btnSubstitui.
            palavras << d->Misspell->text();
            substitutos << d->ReplaceWith->text();
            (palavras.size() > 5 ? d->btnVolta : d->btnSubstitui)->click();
        });
        // A zero interval fires on every pass of the event loop, including the dialog's own modal
        // loop, so the dialog is answered while ExecutaAcao is still blocked inside it.
        m_timer.start(0);
    }
    // Returns the 1-based summary position of the first topic of that class, or 0 when there is
    // none or no summary; callers assert it is positive.
    int posicaoClasse(ClasseTopico classe)
    {
        TSumario* s = main->Sumario();
        for (long k = 1; s && k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == classe)
                return static_cast<int>(k);
        return 0;
    }
    // Texts of every message box the prompt recorded, searched for the completion notice.
    QStringList textos() const
    {
        QStringList l;
        for (const auto& c : prompt->caixas)
            l << c.texto;
        return l;
    }
    QStringList palavras, substitutos;

private:
    QTimer m_timer;
};

TEST_F(OrtografiaJanela, TopicoDeTextoTrocaAPalavraEMarcaOTopico)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const int k = posicaoClasse(ClasseTopico::Texto);
    ASSERT_GT(k, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    texto->moveCursor(QTextCursor::End);
    // This adds exactly one unknown word, so the single expected dialog also requires the plan's
    // own text to hold no unknown words.
    QTest::keyClicks(texto, QStringLiteral(" Um carrro novo."));
    // Saving first means any modified flag seen afterwards comes from the replacement alone.
    janela->ExecutaAcao(Comando::Salvar); // save: nothing is modified any more
    ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    ASSERT_FALSE(TestaStatus(*main->ItemAtual(), TPlano::StatusModificado));
    // Cleared so that only the spell-check's messages are counted.
    prompt->caixas.clear();

    janela->ExecutaAcao(Comando::VerificarOrtografia);
    ASSERT_EQ(palavras.size(), 1) << palavras.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(palavras[0], QStringLiteral("carrro"));
    ASSERT_FALSE(substitutos[0].isEmpty());
    EXPECT_TRUE(texto->toPlainText().endsWith(QStringLiteral(" Um ") + substitutos[0] + QStringLiteral(" novo.")));
    EXPECT_TRUE(TestaStatus(*main->ItemAtual(), TPlano::StatusModificado));
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_TRUE(textos().contains(QStringLiteral("O conteúdo do tópico atual foi verificado.")));
}

TEST_F(OrtografiaJanela, TopicoDePlanilhaNadaAcontece)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const int k = posicaoClasse(ClasseTopico::Planilha);
    ASSERT_GT(k, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    // A spreadsheet topic may have no text editor, so the text is captured only when tTexto
    // exists.
    const QString antes = janela->tTexto() ? janela->tTexto()->toPlainText() : QString();
    const bool modificado = TestaStatus(*main->Plano(), TPlano::StatusModificado);
    prompt->caixas.clear();
    janela->ExecutaAcao(Comando::VerificarOrtografia);
    EXPECT_TRUE(palavras.isEmpty());
    // Nothing happens and nothing is reported: no dialog, no message box and no error.
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(TestaStatus(*main->Plano(), TPlano::StatusModificado), modificado);
    if (janela->tTexto()) {
        EXPECT_EQ(janela->tTexto()->toPlainText(), antes);
    }
}

} // namespace
