// The detailed screens of products, revenues, investments and capital fit
// the data-entry pane of a 1024 x 768 screen (about 754 x 490 pixels) with a
// real plan's three products: no scroll bar there.
#include "ApoioDetalhado.h"

namespace {

class DisposicaoDetalhada : public TelaDetalhadaTeste {};

} // namespace

TEST_F(DisposicaoDetalhada, TelasCabemNoPainelDe1024x768)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    for (const char* chave : {"ENTCUSVAR", "ENTREC", "ENTINVINI", "ESTCAP"}) {
        IFormularioED* f = mostra(QString::fromLatin1(chave));
        ASSERT_NE(f, nullptr) << chave;
        const QWidget* w = f->Janela();
        EXPECT_LE(w->minimumWidth(), 754) << chave;
        EXPECT_LE(w->minimumHeight(), 490) << chave;
    }
}
