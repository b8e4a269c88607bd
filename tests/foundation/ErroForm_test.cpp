/*
 * Tests the error dialog and the Qt message-box service. ErroForm shows fixed captions and is
 * loaded from a RelatorioErro whose shown and original halves go to different places. The shown
 * message and notice number fill the labels, while the original pair appears only through the
 * details button, which goes through the installed prompt. The cursor test checks that the dialog
 * replaces the application's override cursor with an arrow while it lives and restores the earlier
 * one when destroyed. The message-box tests check Portuguese captions and the answer that each
 * clicked, default, escape or missing button gives.
 */
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "shell/ErroForm.h"
#include "shell/ServicoMensagensQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Builds a report whose shown and original halves differ, so each test can tell which half a
// widget displays.
RelatorioErro relatorio()
{
    RelatorioErro r;
    r.mensagem = "Registro duplicado.";
    r.numeroAviso = "Bravento.TPlano.Update.1.105";
    r.ajuda = "ajuda";
    r.mensagemOriginal = "Valor duplicado no índice.";
    r.numeroAvisoOriginal = "Bravento.TPlano.Update.0.3022";
    return r;
}
} // namespace

TEST(ErroForm, ShowsTheReportOnTopAndModal)
{
    ErroForm f;
    EXPECT_EQ(f.windowTitle(), "Bravento - Atenção");
    EXPECT_EQ(f.bOk->text(), "&OK");
    EXPECT_EQ(f.bdetalhe->text(), "&Detalhes");
    EXPECT_EQ(f.lblNumAviso->text(), "Número do Aviso:");
    EXPECT_TRUE(f.isModal());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    f.carrega(relatorio());
    EXPECT_EQ(f.lmsgdes->text(), "Registro duplicado.");
    EXPECT_EQ(f.lmsgnum->text(), "Bravento.TPlano.Update.1.105");
    EXPECT_EQ(f.MsgAjuda, "ajuda");
    EXPECT_NE(f.findChild<QGroupBox*>("GroupBox1"), nullptr);
    // Geometry is laid out only once the dialog is shown, so the position check must follow
    // show().
    f.show();
    // The notice number starts where its caption ends.
    EXPECT_EQ(f.lmsgnum->x(), f.lblNumAviso->geometry().right() + 1);
    // OK hides the dialog with an accepted result.
    f.bOk->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(ErroForm, DetailsShowTheRaisedError)
{
    // The scripted prompt captures the details box instead of showing it, so it must be alive when
    // the button is clicked.
    PromptInstalado prompt;
    ErroForm f;
    f.carrega(relatorio());
    f.bdetalhe->click();
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].titulo, "Detalhes da Mensagem");
    // The details text is 'Código: ' and the original notice number, a blank line, then the
    // original message.
    EXPECT_EQ(prompt->caixas[0].texto, "Código: Bravento.TPlano.Update.0.3022\n\nValor duplicado no índice.");
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Informacao);
}

TEST(ErroForm, PointerIsTheArrowWhileOpenAndRestoredAfter)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        ErroForm f;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        // Constructing the dialog pushes an arrow over the wait cursor, and leaving the scope pops
        // it, so exactly one override remains for the test to restore.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ServicoMensagensQt, BoxesHavePortugueseButtonsAndTheirAnswers)
{
    struct {
        Botoes botoes;
        QStringList legendas;
        QList<Resposta> respostas;
        Resposta padrao;
        Resposta escape;
    } casos[] = {
        {Botoes::Ok, {"&OK"}, {Resposta::Ok}, Resposta::Ok, Resposta::Ok},
        {Botoes::OkCancelar,
         {"&OK", "&Cancelar"},
         {Resposta::Ok, Resposta::Cancelar},
         Resposta::Ok,
         Resposta::Cancelar},
        {Botoes::SimNao, {"&Sim", "&Não"}, {Resposta::Sim, Resposta::Nao}, Resposta::Nao, Resposta::Nao},
        {Botoes::SimNaoCancelar,
         {"&Sim", "&Não", "&Cancelar"},
         {Resposta::Sim, Resposta::Nao, Resposta::Cancelar},
         Resposta::Sim,
         Resposta::Cancelar},
        {Botoes::RepetirCancelar,
         {"&Repetir", "&Cancelar"},
         {Resposta::Repetir, Resposta::Cancelar},
         Resposta::Repetir,
         Resposta::Cancelar},
    };
    // Buttons are matched by caption rather than by order, because QMessageBox arranges them by
    // platform conventions.
    for (const auto& c : casos) {
        auto caixa = ServicoMensagensQt::montaCaixa(nullptr, "Atenção", "Texto %1%", c.botoes,
                                                    Icone::Pergunta, c.padrao);
        EXPECT_EQ(caixa->windowTitle(), "Atenção");
        // The text is passed through as is, so '%1%' is not treated as a placeholder.
        EXPECT_EQ(caixa->text(), "Texto %1%");
        EXPECT_EQ(caixa->icon(), QMessageBox::Question);
        const QList<QAbstractButton*> botoes = caixa->buttons();
        ASSERT_EQ(botoes.size(), c.legendas.size());
        for (QAbstractButton* b : botoes) {
            const qsizetype i = c.legendas.indexOf(b->text());
            ASSERT_GE(i, 0) << b->text().toStdString();
            EXPECT_EQ(ServicoMensagensQt::respostaDe(*caixa, b, Resposta::Cancelar), c.respostas[i]);
        }
        ASSERT_NE(caixa->defaultButton(), nullptr);
        // The default button gives the requested default answer. The escape button gives Cancelar
        // when the box has one, otherwise Nao for yes/no or OK for a lone OK.
        EXPECT_EQ(ServicoMensagensQt::respostaDe(*caixa, caixa->defaultButton(), Resposta::Ok), c.padrao);
        ASSERT_NE(caixa->escapeButton(), nullptr);
        EXPECT_EQ(ServicoMensagensQt::respostaDe(*caixa, caixa->escapeButton(), Resposta::Ok), c.escape);
        // Closed without a choice: the default answer.
        EXPECT_EQ(ServicoMensagensQt::respostaDe(*caixa, nullptr, c.padrao), c.padrao);
    }
}
