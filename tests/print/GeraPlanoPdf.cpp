// Prints the bakery plan (UNIVERSAL, texts in every topic, the bakery's
// figures) to a PDF file, to look at its pages:
//   gerar_plano_pdf <arquivo.pdf> [repetições dos textos] [período: 1 meses, 2 meses e anos, 3 anos]
//                   [pasta onde gravar o plano] [modelo] [período de planejamento 0..4]
// With a folder, the plan is saved there too ("Padaria Pao Quente.plnx") and
// printed as it reopens, so that the real program shows the very plan of the
// PDF.
#include "JanelasTeste.h"
#include "PlanoPadaria.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/Pastas.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetPaginator.h"
#include "print/ComandosImpressao.h"
#include "print/ImpressaoPlano.h"
#include "print/SaidaImpressao.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = QApplication::arguments();
    if (a.size() < 2) {
        std::fprintf(
            stderr,
            "uso: gerar_plano_pdf <arquivo.pdf> [repetições] [período 1|2|3] [pasta do plano] [modelo] "
            "[período de planejamento]\n");
        return 2;
    }
    QTemporaryDir pasta, temporarios;
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    InstalaEntradaDeDados();
    Impressao::InstalaImpressao({});

    JanelasTeste janelas;
    TMain principal;
    principal.DefineJanelas(&janelas);
    principal.SetBDBravento(
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    principal.load();
    DefinePrincipal(&principal);
    const QString pastaPlano = a.size() > 4 && !a.at(4).isEmpty() ? a.at(4) : pasta.path();
    const QString caminho = padaria::CriaArquivo(
        pastaPlano, a.size() > 5 ? a.at(5) : QStringLiteral("UNIVERSAL"), a.size() > 6 ? a.at(6).toInt() : 4);
    if (!principal.PlanoAbrirRecentFile(caminho)) {
        std::fprintf(stderr, "não foi possível abrir o plano\n");
        return 1;
    }
    padaria::Preenche(principal, QStringLiteral(BV_TEST_SOURCE_DIR "/padaria_textos.md"),
                      a.size() > 2 ? a.at(2).toInt() : 1);
    if (a.size() > 4 && !a.at(4).isEmpty()) {
        // Saved, closed and opened again: the PDF shows what the program
        // shows of the saved plan.
        if (!principal.PlanoSalvar(true) || !principal.PlanoFechar() ||
            !principal.PlanoAbrirRecentFile(caminho)) {
            std::fprintf(stderr, "não foi possível gravar e reabrir o plano\n");
            return 1;
        }
    }
    auto* impressao = dynamic_cast<Impressao::ImpressaoPlano*>(principal.Impressao());
    OpcoesImpressao o;
    o.periodo =
        a.size() > 3 ? OpcoesImpressao::Periodo(a.at(3).toInt() - 1) : OpcoesImpressao::Periodo::MesesAnos;
    if (!impressao || !impressao->MontarImpressao(principal.Plano()->NivelQuebra(),
                                                  QStringLiteral("Repaginando ..."), &o)) {
        std::fprintf(stderr, "não foi possível montar a impressão\n");
        return 1;
    }
    Impressao::SaidaPdf saida(a.at(1), principal.Plano()->Nome());
    const bool ok = Impressao::ImpPln(*impressao->Visualizacao().Layout(), saida);
    std::printf("%s: %ld páginas\n", qPrintable(a.at(1)), impressao->Visualizacao().Layout()->TotalPaginas());
    for (const auto& s : impressao->Visualizacao().Layout()->Secoes)
        if (s->PaginasPlanilha)
            std::printf("  %s: escala %.0f%%, %ld página(s)\n", qPrintable(s->Topicos.front()->Titulo),
                        s->PaginasPlanilha->scale() * 100, s->NumeroPaginas);
    DefinePrincipal(nullptr);
    return ok ? 0 : 1;
}
