// The spell-check command reaches the text editor only for a text topic
// whose editor accepts input.
#include "ApoioApp.h"
#include "model/TItem.h"

namespace {

int posicaoClasse(TMain& m, ClasseTopico classe)
{
    TSumario* s = m.Sumario();
    for (long k = 1; s && k <= s->Count(); ++k)
        if (s->Item(k)->Classe() == classe)
            return static_cast<int>(k);
    return 0;
}

class OrtografiaTeste : public AppTeste {};

TEST_F(OrtografiaTeste, SemPlanoSoAvisaComBipe)
{
    main->VerificarOrtografia();
    EXPECT_EQ(janelas.verificacoesOrtografia, 0);
    EXPECT_EQ(prompt->beeps, 1);
}

TEST_F(OrtografiaTeste, SoOTopicoDeTextoHabilitadoEVerificado)
{
    ASSERT_TRUE(main->PlanoAbrirRecentFile(criaPlano()));
    const int texto = posicaoClasse(*main, ClasseTopico::Texto);
    const int planilha = posicaoClasse(*main, ClasseTopico::Planilha);
    ASSERT_GT(texto, 0);
    ASSERT_GT(planilha, 0);

    ASSERT_TRUE(main->NavegadorMoverPara(planilha));
    main->VerificarOrtografia();
    EXPECT_EQ(janelas.verificacoesOrtografia, 0);

    ASSERT_TRUE(main->NavegadorMoverPara(texto));
    ASSERT_TRUE(janelas.textoHabilitado);
    main->VerificarOrtografia();
    EXPECT_EQ(janelas.verificacoesOrtografia, 1);

    // A disabled editor holds a text that would not be stored.
    janelas.textoHabilitado = false;
    main->VerificarOrtografia();
    EXPECT_EQ(janelas.verificacoesOrtografia, 1);
    EXPECT_EQ(prompt->beeps, 0);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

} // namespace
