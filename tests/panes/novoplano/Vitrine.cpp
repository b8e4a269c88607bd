// Shows the template choice and each tab of the properties dialog and saves
// a picture of each into the folder given as argument (run under Xvfb).
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "model/TDAOBravento.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "panes/Plncadma.h"
#include "panes/Wizard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// QTest::qWait keeps processing events for 300 ms, so the shown and raised window is laid out and
// painted before grab() copies its pixels into the PNG.
void foto(QWidget& w, const QString& arquivo)
{
    w.show();
    w.raise();
    QTest::qWait(300);
    w.grab().save(arquivo);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Pictures go to the folder given as the first argument, or to the current directory when none
    // is given.
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    // The wizard and the template load below both read from this single read-only connection.
    bv::db::Database bd = bv::db::Database::open(QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb"),
                                                 bv::db::OpenMode::ReadOnly);
    TDAOBravento dao;
    dao.load(bd);

    Wizard w(bd);
    foto(w, saida + QStringLiteral("/wizard.png"));
    w.hide();

    TModeloEscolha m;
    m.load(bd, QStringLiteral("UNIVERSAL"));
    // Dialog for a new plan, with no plan object, filled from the UNIVERSAL template; only tabs 0,
    // 2 and 3 are pictured.
    Plncadma novo(Plncadma::Operacao::Inclusao, nullptr);
    novo.SetaModelo(m.Nome, m.DescricaoResumida, m.Periodo);
    novo.tPlnQtdPro->setText(QString::number(m.QtDProdutoDefault));
    for (int aba : {0, 2, 3}) {
        novo.tabplano->setCurrentIndex(aba);
        foto(novo, saida + QStringLiteral("/novo-aba%1.png").arg(aba));
    }
    novo.hide();

    QTemporaryDir pasta;
    TPropriedadesPlano p;
    p.pasta = pasta.path();
    p.modelo = m.Nome;
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = 3;
    p.periodo = m.Periodo;
    // The new file is closed right away so that the exclusive open below can take it.
    CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb")).close();
    TPlano plano;
    plano.setBDPlano(
        bv::db::Database::open(CaminhoNovoPlano(p.pasta, p.arquivo), bv::db::OpenMode::Exclusive));
    plano.load(&dao);
    Plncadma edita(Plncadma::Operacao::Alteracao, &plano);
    for (int aba : {0, 1, 2, 3}) {
        edita.tabplano->setCurrentIndex(aba);
        // On tab 3 the password-change button is clicked first, so that picture shows what the
        // click opens.
        if (aba == 3)
            edita.btrocasenha->click();
        foto(edita, saida + QStringLiteral("/edita-aba%1.png").arg(aba));
    }
    return 0;
}
