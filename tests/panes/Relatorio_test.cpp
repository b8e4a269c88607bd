// The inconsistency report: merging each check's list, the count over every
// topic left in the pane, stale findings dropped by pass (not by clock), the
// pane's title, and the tree the pane draws.
#include "model/TInconsistencia.h"
#include "panes/RelatorioInconsistencias.h"
#include "panes/frmConsistencia.h"

#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A check's list as the drivers build it: per topic (code, title, findings
// from first to last found), the topics from the top of the outline down.
struct TopicoVerificado {
    long codigo;
    QString titulo;
    QStringList achados;
};

TInconsistencia lista(const std::vector<TopicoVerificado>& topicos)
{
    TInconsistencia l;
    for (auto t = topicos.rbegin(); t != topicos.rend(); ++t) {
        for (const QString& a : t->achados)
            l.AddInconsistencia(a);
        if (t->achados.isEmpty())
            l.AddInconsistencia(QStringLiteral("Todos os dados estão consistentes."), QString(), 0, 2);
        l.AddInconsistencia(t->titulo, QString::number(t->codigo), t->codigo, 1);
    }
    return l;
}

} // namespace

TEST(RelatorioInconsistencias, TitulosDoPainel)
{
    RelatorioInconsistencias r;
    EXPECT_EQ(r.Titulo(), QStringLiteral("Relatório de Inconsistências"));
    r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {}}}));
    EXPECT_EQ(r.Titulo(), QStringLiteral("Relatório de Inconsistências (OK)"));
    EXPECT_TRUE(r.Topicos()[0].consistente);
    r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("a")}}}));
    EXPECT_EQ(r.Titulo(), QStringLiteral("Relatório de Inconsistências (1 erro)"));
    r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}}));
    EXPECT_EQ(r.Titulo(), QStringLiteral("Relatório de Inconsistências (3 erros)"));
}

TEST(RelatorioInconsistencias, PassadaDaTelaAtualMantemOsOutrosTopicos)
{
    RelatorioInconsistencias r;
    EXPECT_EQ(r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("e1"), QStringLiteral("e2")}},
                                      {204, QStringLiteral("Custos Fixos"), {QStringLiteral("c1")}}})),
              3);
    // The user fixes e1; the on-the-fly check examines the staff screen only.
    EXPECT_EQ(r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("e2")}}})), 2);
    ASSERT_EQ(r.Topicos().size(), 2u);
    EXPECT_EQ(r.Topicos()[0].achados.size(), 1u);
    EXPECT_EQ(r.Topicos()[0].achados[0].texto, QStringLiteral("e2"));
    EXPECT_EQ(r.Topicos()[1].achados.size(), 1u) << "another topic's findings stay, and count";
    EXPECT_EQ(r.CodigoTopico(1), 204);
}

TEST(RelatorioInconsistencias, DuasPassadasSeguidasLimpamOAchadoCorrigido)
{
    // Two checks within the same instant: the second still drops what the
    // first reported and the second no longer does.
    RelatorioInconsistencias r;
    r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("e1")}}}));
    EXPECT_EQ(r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {}}})), 0);
    EXPECT_TRUE(r.Topicos()[0].achados.empty());
    EXPECT_TRUE(r.Topicos()[0].consistente);
}

TEST(RelatorioInconsistencias, MesmoAchadoUmaVezPorTopico)
{
    RelatorioInconsistencias r;
    r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("x")}},
                            {202, QStringLiteral("Terceiros"), {QStringLiteral("x")}}}));
    EXPECT_EQ(r.AtualizaAvisos(lista({{201, QStringLiteral("Equipe"), {QStringLiteral("x")}}})), 2);
    EXPECT_EQ(r.Topicos()[0].achados.size(), 1u);
}

TEST(frmConsistencia, DesenhaTopicosEAchadosEMoveNoDuploClique)
{
    frmConsistencia pane;
    long movido = 0;
    pane.MoveParaTopico = [&](long c) { movido = c; };
    EXPECT_EQ(pane.AtualizaAvisos(lista({{201, QStringLiteral("Equipe & Cia"), {}},
                                         {204, QStringLiteral("Custos Fixos"), {QStringLiteral("c1")}}})),
              1);
    QTreeWidget* t = pane.tvwInconsistencias();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    // A consistent topic: its title with a green "Ok".
    auto* ok = qobject_cast<QLabel*>(t->itemWidget(t->topLevelItem(0), 0));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->text().contains(QStringLiteral("Equipe &amp; Cia")));
    EXPECT_TRUE(ok->text().contains(QStringLiteral(">Ok<")));
    QTreeWidgetItem* comAchado = t->topLevelItem(1);
    EXPECT_EQ(comAchado->foreground(0).color(), QColor(Qt::red));
    ASSERT_EQ(comAchado->childCount(), 1);
    emit t->itemDoubleClicked(comAchado->child(0), 0);
    EXPECT_EQ(movido, 204);
    emit t->itemDoubleClicked(t->topLevelItem(0), 0);
    EXPECT_EQ(movido, 201);
}
