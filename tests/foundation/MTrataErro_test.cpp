/*
 * Tests TrataErro, MostraErroPrograma and TErro, which turn an error number raised in a named
 * module and procedure into a RelatorioErro handed to the installed prompt. TrataErro maps
 * selected type-0 numbers to type-1 program messages and looks up the shown text in the active
 * message source. It builds notice numbers as prefix.module.procedure.type.number for both the
 * shown and the original half. Which text fills each half depends on whether the number was
 * mapped, whether a row exists, whether the source is present or fails, and whether the caller or
 * the engine-description hook gave a text. FonteMensagensMemoria acts as the source only while it
 * is in scope.
 */
#include "FonteMensagensMemoria.h"
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "foundation/MTrataErro.h"
#include "foundation/TErro.h"

#include <gtest/gtest.h>

namespace {
// The expected text when the source has no row for the number.
const QString Generica = "Ocorreu algum problema na execução do Bravento. Por favor tente executar a tarefa "
                         "novamente, caso persista o problema entre em contato com o suporte técnico.";
// The expected text when no source is active or its read fails.
const QString NaoRecuperada = "Mensagem de erro não pôde ser recuperada corretamente.";
} // namespace

// Type-0 number 3022 maps to program message 105. The shown half therefore takes row (1, 105) with
// its help text, while the original half keeps the raw number and the caller's text.
TEST(TrataErro, DuplicateKeyIsShownAsProgramMessage105)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    fonte.adiciona(1, 105, "Registro duplicado.", "ajuda 105");
    TrataErro(3022, "TPlano", "Update", 0, "Valor duplicado no índice.");
    ASSERT_EQ(prompt->erros.size(), 1);
    const RelatorioErro& r = prompt->erros[0];
    EXPECT_EQ(r.mensagem, "Registro duplicado.");
    EXPECT_EQ(r.ajuda, "ajuda 105");
    EXPECT_EQ(r.numeroAviso, "Bravento.TPlano.Update.1.105");
    EXPECT_EQ(r.numeroAvisoOriginal, "Bravento.TPlano.Update.0.3022");
    EXPECT_EQ(r.mensagemOriginal, "Valor duplicado no índice.");
}

// Numbers absent from the table, zero and negatives all map to 0, meaning no mapping.
TEST(TrataErro, MappingTable)
{
    struct {
        long numero;
        long mapeado;
    } casos[] = {{3006, 102}, {3008, 102}, {3046, 102}, {3158, 102}, {3186, 102}, {3187, 102},
                 {3188, 102}, {3189, 102}, {3202, 102}, {3218, 102}, {3260, 102}, {3022, 105},
                 {3283, 105}, {3167, 100}, {3200, 103}, {3201, 104}, {482, 214},  {389, 106},
                 {401, 0},    {410, 0},    {3021, 0},   {0, 0},      {-5, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(NumeroMapeado(c.numero), c.mapeado) << c.numero;

    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    TrataErro(3260, "M", "P");
    // 405 has no mapping, so its shown and original notice numbers are the same type-0 pair.
    TrataErro(405, "M", "P");
    ASSERT_EQ(prompt->erros.size(), 2);
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.M.P.1.102");
    EXPECT_EQ(prompt->erros[1].numeroAviso, "Bravento.M.P.0.405");
    EXPECT_EQ(prompt->erros[1].numeroAvisoOriginal, "Bravento.M.P.0.405");
}

TEST(TrataErro, TypeOneIsNotMappedAndTypeZeroEqualsMissing)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    // Type 1 is taken as already a program number and is not mapped, so 3022 stays as it is. An
    // explicit type 0 behaves like the omitted argument and maps 3022 to 105.
    TrataErro(3022, "TItem", "GetTit", 1);
    TrataErro(3022, "TItem", "GetTit", 0);
    ASSERT_EQ(prompt->erros.size(), 2);
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.TItem.GetTit.1.3022");
    EXPECT_EQ(prompt->erros[0].numeroAvisoOriginal, "Bravento.TItem.GetTit.1.3022");
    EXPECT_EQ(prompt->erros[1].numeroAviso, "Bravento.TItem.GetTit.1.105");
}

TEST(TrataErro, MissingRowsShowGenericTextAndEngineTextOnlyUnderDetails)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    // Type 0, not mapped, no row: generic text shown, the engine's own text
    // (or the runtime's) only in the details.
    TrataErro(3021, "TPlano", "Load", 0, "Nenhum registro atual.");
    // With no caller text, the original half takes the runtime description of the number.
    TrataErro(53, "TPlano", "Load");
    // Type 1 without a row: generic text in both places.
    TrataErro(2, "TItem", "GetTit", 1);
    ASSERT_EQ(prompt->erros.size(), 3);
    EXPECT_EQ(prompt->erros[0].mensagem, Generica);
    EXPECT_EQ(prompt->erros[0].mensagemOriginal, "Nenhum registro atual.");
    EXPECT_EQ(prompt->erros[1].mensagem, Generica);
    EXPECT_EQ(prompt->erros[1].mensagemOriginal, "Arquivo não encontrado");
    EXPECT_EQ(prompt->erros[2].mensagem, Generica);
    EXPECT_EQ(prompt->erros[2].mensagemOriginal, Generica);
    EXPECT_EQ(prompt->erros[2].numeroAviso, "Bravento.TItem.GetTit.1.2");
}

TEST(TrataErro, WithoutMessageTableBothTextsSayNotRetrieved)
{
    PromptInstalado prompt;
    // No source is active without a FonteMensagensMemoria in scope, which also shows that earlier
    // instances removed themselves when destroyed.
    ASSERT_EQ(FonteMensagens(), nullptr);
    // Mapping still happens without a source; only the texts fall back.
    TrataErro(3022, "TPlano", "Update");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(prompt->erros[0].mensagem, NaoRecuperada);
    EXPECT_EQ(prompt->erros[0].mensagemOriginal, NaoRecuperada);
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.TPlano.Update.1.105");
    EXPECT_EQ(prompt->erros[0].numeroAvisoOriginal, "Bravento.TPlano.Update.0.3022");
}

TEST(TrataErro, FailedReadIsNotRetrieved)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    fonte.adiciona(1, 7, "Item sem pai.");
    // falha makes reads fail even though a row exists, and a failed read is treated like having no
    // source.
    fonte.falha = true;
    MostraErroPrograma(1, 7, "TItem", "Pai");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(prompt->erros[0].mensagem, NaoRecuperada);
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.TItem.Pai.1.7");
}

TEST(TrataErro, NegativeNumbersKeepTheirSign)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    // The number is formatted as a signed long, so a large negative value appears in full with its
    // minus sign.
    TrataErro(-2147217900, "Funcoes", "AbreArquivo");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.Funcoes.AbreArquivo.0.-2147217900");
}

TEST(MostraErroPrograma, SamePairInDialogAndDetails)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    fonte.adiciona(1, 100, "Registro excluído.");
    // MostraErroPrograma fills both halves from the same type-1 pair, so the dialog and the
    // details agree.
    MostraErroPrograma(1, 100, "PLNCADMA", "06");
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(prompt->erros[0].mensagem, "Registro excluído.");
    EXPECT_EQ(prompt->erros[0].mensagemOriginal, "Registro excluído.");
    EXPECT_EQ(prompt->erros[0].numeroAviso, "Bravento.PLNCADMA.06.1.100");
    EXPECT_EQ(prompt->erros[0].numeroAvisoOriginal, "Bravento.PLNCADMA.06.1.100");
}

TEST(TErro, FirstLoadDefinesBothHalves)
{
    // Carregado stays false until a load. Whichever of LoadErro and LoadErroOriginal runs first
    // fills both halves, and a later load overwrites only its own half.
    TErro e;
    EXPECT_FALSE(e.Carregado());
    e.LoadErroOriginal("A", "B", 0, 3022);
    e.LoadErro("A", "B", 1, 105, 77);
    EXPECT_EQ(e.Tipo(), 1);
    EXPECT_EQ(e.Numero(), 105);
    EXPECT_EQ(e.HelpId(), 77);
    TErro f;
    f.LoadErro("X", "Y", 2, 9);
    f.LoadErroOriginal("X", "Y", 0, 5);
    EXPECT_EQ(f.Tipo(), 2); // the second load changes only its own half
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    // Relatorio reads the message source, so the prompt and source are installed before the call.
    const RelatorioErro r = f.Relatorio();
    EXPECT_EQ(r.numeroAviso, "Bravento.X.Y.2.9");
    EXPECT_EQ(r.numeroAvisoOriginal, "Bravento.X.Y.0.5");
}

TEST(TErro, DialogTexts)
{
    EXPECT_EQ(TextoPorCodigo(1), "Bravento - Ajuda");
    EXPECT_EQ(TextoPorCodigo(5), "Bravento - Atenção");
    EXPECT_EQ(TextoPorCodigo(6), Generica);
    EXPECT_EQ(TextoPorCodigo(7), "&OK");
    EXPECT_EQ(TextoPorCodigo(9), "&Detalhes");
    EXPECT_EQ(TextoPorCodigo(10), "Número do Aviso:");
    // A code without text, such as 3, returns an empty string.
    EXPECT_EQ(TextoPorCodigo(3), "");
}

TEST(TrataErro, EngineDescriptionOfItsLastErrorUnderDetails)
{
    PromptInstalado prompt;
    FonteMensagensMemoria fonte;
    // The hook gives an original text only when the caller gave none. When it returns nullopt the
    // runtime description is used, and the caller's own text always wins.
    DefineDescricaoErroMotor([](long numero) -> std::optional<QString> {
        if (numero == 3343)
            return QString("Formato de banco de dados não reconhecido.");
        return std::nullopt;
    });
    TrataErro(3343, "TPlano", "Abrir");
    TrataErro(3021, "TPlano", "Abrir");
    TrataErro(3343, "TPlano", "Abrir", 0, "Texto próprio.");
    // Cleared before the assertions, so an early ASSERT return cannot leave the hook installed for
    // other tests.
    DefineDescricaoErroMotor(nullptr);
    ASSERT_EQ(prompt->erros.size(), 3);
    EXPECT_EQ(prompt->erros[0].mensagemOriginal, "Formato de banco de dados não reconhecido.");
    EXPECT_EQ(prompt->erros[0].mensagem, Generica);
    EXPECT_EQ(prompt->erros[1].mensagemOriginal, "Erro definido pelo aplicativo ou pelo objeto");
    EXPECT_EQ(prompt->erros[2].mensagemOriginal, "Texto próprio.");
}
