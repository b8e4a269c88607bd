#include "ApoioED.h"

#include "dataentry/EntradaDeDados.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/TDAOBravento.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

void EDTeste::SetUp()
{
    DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalaEntradaDeDados();
    AppTeste::SetUp();
}

void EDTeste::TearDown()
{
    if (main && main->PlanoAberto())
        main->PlanoFechar();
    AppTeste::TearDown();
    DefineFabricaEntDad({});
}

void EDTeste::abre(const QString& modelo, int produtos, int periodo)
{
    abrePlano(modelo, {.modelo = modelo, .produtos = produtos, .periodo = periodo});
}

int EDTeste::pastaED() const
{
    return int(NumeroPlanilhaPorNome(*main->Planilha(), QStringLiteral("EntradaDados")));
}

bv::sheet::Value EDTeste::valorED(int linha, int coluna)
{
    return planilha().value(pastaED(), linha, coluna);
}

void EDTeste::defineED(int linha, int coluna, const bv::sheet::Value& v)
{
    planilha().setValue(pastaED(), linha, coluna, v);
}

double EDTeste::projecao(const QString& nome, int linha, int coluna)
{
    return planilha().NumberSRC(folha(nome), linha, coluna);
}

void EDTeste::valoresVariaveis()
{
    const bool simplificado = main->Plano()->CodigoModelo() == QLatin1String("SIMPLIFICADO");
    const auto v = bv::sheet::Value::fromText(QStringLiteral("V"));
    if (simplificado)
        for (int r : {46, 60, 79, 112})
            defineED(r, 2, v);
    else
        for (int r : {107, 135, 136, 146, 156, 175, 214})
            defineED(r, 1, v);
}

long EDTeste::posicaoDaChave(const QString& chave) const
{
    TSumario* s = main->Sumario();
    for (long k = 1; k <= s->Count(); ++k)
        if (s->Item(k)->Classe() == ClasseTopico::EntradaDados &&
            s->Item(k)->EntradaDadosKey().compare(chave, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

QString EDTeste::chaveNoPlano(const QStringList& chaves) const
{
    for (const QString& k : chaves)
        if (posicaoDaChave(k) != 0)
            return k;
    return {};
}

IFormularioED* EDTeste::mostra(const QString& chave)
{
    const long p = posicaoDaChave(chave);
    EXPECT_GT(p, 0) << chave.toStdString();
    if (p <= 0 || !main->NavegadorMoverPara(int(p)))
        return nullptr;
    return tela(chave);
}

IFormularioED* EDTeste::tela(const QString& chave)
{
    return main->DaoBravento()->EntradasDeDados()->GetFormularioEntradaDeDados(chave, false);
}

void EDTeste::hospeda(QWidget* tela, QSize painel)
{
    // Each nested layout passes a change on in its own event.
    for (int i = 0; i < 12; ++i) {
        tela->resize(painel.expandedTo(tela->minimumSizeHint()));
        QApplication::processEvents();
    }
}

int EDTeste::larguraNoPainel(QWidget* tela, QSize painel)
{
    QWidget* dono = tela->parentWidget();
    const bool visivel = tela->isVisible();
    QWidget janela;
    janela.resize(painel);
    janela.show();
    tela->setParent(&janela);
    tela->show();
    hospeda(tela, painel);
    const int largura = tela->width();
    tela->hide();
    tela->setParent(dono); // back where the host had it
    tela->setVisible(visivel);
    return largura;
}
