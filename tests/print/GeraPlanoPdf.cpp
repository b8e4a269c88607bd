// Prints the bakery plan (UNIVERSAL, texts in every topic, the bakery's
// figures) to a PDF file, to look at its pages:
//   gerar_plano_pdf <arquivo.pdf> [repetições dos textos] [período: 1 meses, 2 meses e anos, 3 anos]
#include "JanelasTeste.h"
#include "PlanoPadaria.h"
#include "app/TMain.h"
#include "dataentry/framework/clsEntDadProxy.h"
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
        std::fprintf(stderr, "uso: gerar_plano_pdf <arquivo.pdf> [repetições] [período 1|2|3]\n");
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
    const QString caminho = padaria::CriaArquivo(pasta.path());
    if (!principal.PlanoAbrirRecentFile(caminho)) {
        std::fprintf(stderr, "não foi possível abrir o plano\n");
        return 1;
    }
    padaria::Preenche(principal, QStringLiteral(BV_TEST_SOURCE_DIR "/padaria_textos.md"),
                      a.size() > 2 ? a.at(2).toInt() : 1);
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
