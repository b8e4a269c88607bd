// Topic counts by edit status over the summary.
#include "ApoioPlano.h"
#include "model/TotalTopicosPorStatus.h"

namespace {
// A summary line holding only a level and an edit status, read through Nivel and StatusEdicao.
struct Linha {
    int nivel;
    StatusTopico status;
    int Nivel() const { return nivel; }
    StatusTopico StatusEdicao() const { return status; }
};

constexpr StatusTopico C = StatusTopico::Concluido, P = StatusTopico::EmEdicao, I = StatusTopico::Ignorado;

// The pointers point into v, so they stay valid only while v lives and is not resized.
std::vector<const Linha*> ponteiros(const std::vector<Linha>& v)
{
    std::vector<const Linha*> r;
    for (const auto& l : v)
        r.push_back(&l);
    return r;
}
} // namespace

TEST(TotalTopicos, SubarvoreIgnoradaContaComoIgnorada)
{
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        int concluidos, pendentes, ignorados;
    };
    // An ignored line counts its deeper lines as ignored until a line of the same or a lower
    // level; in the last case 2I covers 3P, the later 2P ends that span, and 3C counts as
    // concluded, giving 2, 1 and 2.
    const std::vector<Caso> casos = {
        {"vazio", {}, 0, 0, 0},
        {"ignorado com filhos", {{1, I}, {2, C}, {2, C}, {1, P}}, 0, 1, 3},
        {"ignorado dentro de ignorado", {{1, I}, {2, I}, {3, C}, {2, C}, {1, C}}, 1, 0, 4},
        {"ignorado interno termina no irmao", {{1, C}, {2, I}, {3, P}, {2, P}, {3, C}}, 2, 1, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto p = ponteiros(c.linhas);
        EXPECT_EQ(TotalTopicosPorStatus(p, C), c.concluidos);
        EXPECT_EQ(TotalTopicosPorStatus(p, P), c.pendentes);
        EXPECT_EQ(TotalTopicosPorStatus(p, I), c.ignorados);
    }
}

TEST_F(PlanoTeste, PlanoContaPeloSumario)
{
    auto plano = abre(criaPlano());
    SumarioTeste sumario;
    const std::pair<int, StatusTopico> linhas[] = {{1, I}, {2, C}, {2, C}, {1, P}};
    long cod = 1;
    for (auto [nivel, status] : linhas)
        sumario.adiciona(nivel).criaNovo(*plano, cod++, EstadoItemPlano::Natureza::Texto, status);
    // The plan counts through this summary, and the lines match the second case above, so the
    // totals are the same 3, 0 and 1, out of four topics.
    plano->DefineSumario(&sumario);
    EXPECT_EQ(plano->TopicosIgnorados(), 3);
    EXPECT_EQ(plano->TopicosConcluidos(), 0);
    EXPECT_EQ(plano->TopicosPendentes(), 1);
    EXPECT_EQ(plano->NumeroTopicos(), 4);
}
