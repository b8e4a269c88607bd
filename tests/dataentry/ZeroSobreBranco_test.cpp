// One rule for every writer of the data-entry store: a 0 written over a
// blank cell is no change (ArmazemED::ZeroSobreBranco). The store takes it
// without marking the plan modified; the screens, which show a blank as 0,
// leave the blank cell blank when they write back what they read.
#include "ApoioED.h"
#include "dataentry/framework/FormularioED.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"

#include <set>
#include <utility>

using bv::sheet::Value;

namespace {

class ZeroSobreBrancoTeste : public EDTeste {
protected:
    bool modificado() const { return (main->Plano()->Status() & TPlano::StatusModificado) != 0; }
    // The blank cells of the store.
    std::set<std::pair<int, int>> brancas()
    {
        std::set<std::pair<int, int>> b;
        for (int r = 1; r <= 400; ++r)
            for (int c = 1; c <= 20; ++c)
                if (valorED(r, c).isBlank())
                    b.emplace(r, c);
        return b;
    }
};

} // namespace

TEST_F(ZeroSobreBrancoTeste, ArmazemNaoContaZeroSobreBrancoComoMudanca)
{
    abre();
    // A row of the store no screen of the template uses.
    constexpr int linha = 399;
    const struct {
        const char* nome;
        Value antes;
        QString formula; // of the stored cell, when it has one
        Value escrito;
        bool zeroSobreBranco;
        bool mudou;
    } casos[] = {
        {"0 over an empty cell", Value::empty(), {}, Value::fromNumber(0), true, false},
        {"0 over blanks", Value::fromText(QStringLiteral("  ")), {}, Value::fromNumber(0), true, false},
        {"a number over an empty cell", Value::empty(), {}, Value::fromNumber(5), false, true},
        {"0 over 0", Value::fromNumber(0), {}, Value::fromNumber(0), false, false},
        {"0 over a number", Value::fromNumber(3), {}, Value::fromNumber(0), false, true},
        {"0 over a text", Value::fromText(QStringLiteral("abc")), {}, Value::fromNumber(0), false, true},
        {"text \"0\" over empty", Value::empty(), {}, Value::fromText(QStringLiteral("0")), false, true},
        {"0 over a formula that shows nothing", Value::empty(), QStringLiteral("\"\""), Value::fromNumber(0),
         false, true},
    };
    int coluna = 0;
    for (const auto& c : casos) {
        ++coluna;
        if (c.formula.isEmpty())
            defineED(linha, coluna, c.antes);
        else
            planilha().SetFormulaSRC(pastaED(), linha, coluna, c.formula);
        ArmazemED armazem;
        EXPECT_EQ(armazem.ZeroSobreBranco(linha, coluna, c.escrito), c.zeroSobreBranco) << c.nome;
        armazem.DefineValor(linha, coluna, c.escrito);
        EXPECT_EQ(armazem.Alterou(), c.mudou) << c.nome;
        EXPECT_EQ(valorED(linha, coluna), c.escrito) << c.nome << ": the store holds what was written";
    }
}

// A plan opened, every data-entry topic shown, saved (Ctrl+B on it) and left
// without typing: each screen reads its cells and writes them back, the
// blank cells of the store stay blank (a file saved then holds what it held)
// and the plan is not marked modified. In both families.
class TelasComoEstavam : public ZeroSobreBrancoTeste, public ::testing::WithParamInterface<const char*> {};

TEST_P(TelasComoEstavam, LidasEGravadasNaoMudamOArmazem)
{
    abre(QString::fromLatin1(GetParam()));
    long texto = 0;
    for (long k = 1; k <= main->Sumario()->Count() && texto == 0; ++k)
        if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Texto)
            texto = k;
    ASSERT_GT(texto, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(int(texto)));
    main->Plano()->setStatus(TPlano::StatusLimpo);
    const auto antes = brancas();
    ASSERT_GT(antes.size(), 100u);
    int telas = 0;
    for (long k = 1; k <= main->Sumario()->Count(); ++k) {
        if (main->Sumario()->Item(k)->Classe() != ClasseTopico::EntradaDados)
            continue;
        ++telas;
        ASSERT_TRUE(main->NavegadorMoverPara(int(k)));
        ASSERT_TRUE(main->PlanoSalvar(true));
        ASSERT_TRUE(main->NavegadorMoverPara(int(texto))); // the topic is left: the screen writes
    }
    EXPECT_GE(telas, 7);
    EXPECT_FALSE(modificado());
    for (const auto& [r, c] : antes)
        EXPECT_TRUE(valorED(r, c).isBlank())
            << "EntradaDados " << r << "," << c << " holds " << valorED(r, c).number;
}

INSTANTIATE_TEST_SUITE_P(Familias, TelasComoEstavam, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));
