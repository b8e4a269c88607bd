/*
 * Checks MsgBox through the scripted prompt, which returns its queued answers in order and then
 * each box's default answer, recording every box. Outside a PromptInstalado scope the earlier
 * service answers with the default. DefineServicoMensagens swaps the service and returns the old
 * one so that it can be put back.
 */
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "foundation/ServicoMensagens.h"

#include <gtest/gtest.h>

TEST(ServicoMensagens, ScriptedPromptAnswersInOrderThenDefault)
{
    PromptInstalado prompt;
    prompt->respostas = {Resposta::Nao, Resposta::Sim};
    EXPECT_EQ(MsgBox("a", Botoes::SimNao, Icone::Pergunta, {}, Resposta::Cancelar), Resposta::Nao);
    EXPECT_EQ(MsgBox("b", Botoes::SimNao, Icone::Pergunta, {}, Resposta::Cancelar), Resposta::Sim);
    // No scripted answer is left, so the box's default Cancelar is returned. A box given no title
    // is recorded with "Bravento".
    EXPECT_EQ(MsgBox("c", Botoes::SimNao, Icone::Pergunta, {}, Resposta::Cancelar), Resposta::Cancelar);
    ASSERT_EQ(prompt->caixas.size(), 3);
    EXPECT_EQ(prompt->caixas[0].titulo, "Bravento");
    EXPECT_EQ(prompt->caixas[2].texto, "c");
}

TEST(ServicoMensagens, WithoutAnInstalledServiceBoxesAnswerTheirDefault)
{
    {
        PromptInstalado prompt;
        EXPECT_EQ(MsgBox("x", Botoes::SimNao, Icone::Pergunta, "t", Resposta::Nao), Resposta::Nao);
        EXPECT_EQ(prompt->caixas.size(), 1);
    }
    // The previous (silent) service is back: nothing blocks, the default
    // answer comes back.
    EXPECT_EQ(MsgBox("y", Botoes::SimNao, Icone::Pergunta, "t", Resposta::Sim), Resposta::Sim);
    // With no service installed, the default answer still comes back.
    auto anterior = DefineServicoMensagens(nullptr);
    ASSERT_NE(anterior, nullptr);
    EXPECT_EQ(MsgBox("z", Botoes::OkCancelar, Icone::Atencao, "t", Resposta::Cancelar), Resposta::Cancelar);
    DefineServicoMensagens(std::move(anterior));
}
