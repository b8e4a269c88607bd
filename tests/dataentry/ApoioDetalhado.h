#pragma once
// Set-up of the detailed screens' tests: a real "UNIVERSAL" plan, the
// screen of a topic shown in a window of its own (so that it can take the
// focus and the keys), and typing into its grids and fields as a user does.
#include "ApoioED.h"
#include "ImpressaoQt.h"
#include "dataentry/detailed/FormularioDetalhado.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheet/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

class TelaDetalhadaTeste : public EDTeste {
protected:
    // Opens a plan and shows the screen of a key (read and embedded as the
    // host does), in a visible window.
    template <typename Tela> Tela* abreTela(const QString& chave, int periodo = 4)
    {
        abre(QStringLiteral("UNIVERSAL"), 2, periodo);
        return mostraTela<Tela>(chave);
    }
    template <typename Tela> Tela* mostraTela(const QString& chave)
    {
        auto* t = dynamic_cast<Tela*>(mostra(chave));
        EXPECT_NE(t, nullptr) << chave.toStdString();
        if (t) {
            t->resize(1100, 760);
            t->show();
            t->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(t));
        }
        return t;
    }

    // Types a cell's text and Return into a grid, on the tab page that holds it.
    static void digita(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(tela, &grade);
        grade.Grade().setActiveCell(linha, coluna);
        QWidget* tabela = grade.Grade().table();
        tabela->setFocus();
        QTest::keyClicks(tabela, texto.left(1));
        QTest::keyClicks(foco(tabela), texto.mid(1));
        QTest::keyClick(foco(tabela), Qt::Key_Return);
    }
    // Empties a grid cell with the Delete key.
    static void apaga(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna)
    {
        mostraPagina(tela, &grade);
        grade.Grade().setActiveCell(linha, coluna);
        grade.Grade().table()->setFocus();
        QTest::keyClick(grade.Grade().table(), Qt::Key_Delete);
    }
    // Replaces a field's text as typed, then leaves the field.
    static void digita(FormularioDetalhado& tela, QLineEdit& campo, const QString& texto)
    {
        mostraPagina(tela, &campo);
        campo.setFocus();
        campo.selectAll();
        QTest::keyClicks(&campo, texto); // the first key replaces the selection
        QTest::keyClick(&campo, Qt::Key_Tab);
        emit campo.editingFinished();
    }
    static void clica(FormularioDetalhado& tela, QRadioButton& opcao)
    {
        mostraPagina(tela, &opcao);
        // On the indicator: the option may be wider than its caption.
        QTest::mouseClick(&opcao, Qt::LeftButton, {}, QPoint(8, opcao.height() / 2));
    }
    static void mostraPagina(FormularioDetalhado& tela, QWidget* w)
    {
        QTabWidget* abas = tela.TabEd();
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->isAncestorOf(w))
                abas->setCurrentIndex(i);
    }
    static QWidget* foco(QWidget* padrao)
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f : padrao;
    }

    // The descriptions of a check list, first to last.
    static QStringList mensagens(const TInconsistencia& lista)
    {
        QStringList m;
        for (long k = 1; k <= lista.Count(); ++k)
            m << lista.Item(k)->Descricao;
        return m;
    }

    bool modificado() { return (main->Plano()->Status() & TPlano::StatusModificado) != 0; }
    void planoLimpo() { main->Plano()->setStatus(TPlano::StatusLimpo); }
    QString textoED(int linha, int coluna) { return valorED(linha, coluna).text; }
    static double numero(GradeED& g, int linha, int coluna) { return g.Pasta().NumberSRC(1, linha, coluna); }
    static bool bloqueada(GradeED& g, int linha, int coluna) { return g.Pasta().style(1, linha, coluna).locked; }
    static QString fundo(GradeED& g, int linha, int coluna) { return g.Pasta().style(1, linha, coluna).fill; }
};
