#pragma once
// Set-up of the detailed screens' tests: a real "UNIVERSAL" plan, the
// screen of a topic shown in a window of its own (so that it can take the
// focus and the keys), and typing into its grids and fields as a user does.
#include "ApoioED.h"
#include "DigitacaoED.h"
#include "ImpressaoQt.h"
#include "dataentry/detailed/FormularioDetalhado.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheetview/GridView.h"

#include <QTabWidget>
#include <QTableView>

class TelaDetalhadaTeste : public EDTeste, protected DigitacaoED {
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
