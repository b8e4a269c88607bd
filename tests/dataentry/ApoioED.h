#pragma once
// Set-up of the data-entry tests: the application object with a plan of a
// chosen template open (the real template database and workbook), the real
// data-entry families installed, headless windows and a scripted prompt.
// Screen tests reach the store ("EntradaDados") and their topic through it.
#include "../app/ApoioApp.h"
#include "model/TItemSumario.h"
#include "platform/sheet/Workbook.h"

#include <QSize>

class IFormularioED;
class QWidget;

class EDTeste : public AppTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and opens a plan of the template (2 products, period 4 unless
    // given), with the Brazilian number format.
    void abre(const QString& modelo = QStringLiteral("UNIVERSAL"), int produtos = 2, int periodo = 4);

    bv::sheet::Workbook& planilha() { return *main->Planilha(); }
    int pastaED() const;
    // A cell of "EntradaDados" as stored.
    bv::sheet::Value valorED(int linha, int coluna);
    double numeroED(int linha, int coluna) { return valorED(linha, coluna).number; }
    void defineED(int linha, int coluna, const bv::sheet::Value& v);
    // Stores "V" in every value-mode cell of the open plan's family: a plan
    // whose user chose "VARIÁVEIS" on every screen (a new plan starts
    // "CONSTANTES"). For the screens not yet read.
    void valoresVariaveis();
    // A figure of a projection sheet of the plan workbook, by the sheet's name.
    double projecao(const QString& nome, int linha, int coluna);

    // The summary position of the first data-entry topic with the key (0 if none).
    long posicaoDaChave(const QString& chave) const;
    // The first of a screen's keys the open plan has a topic for (empty when
    // the template has none).
    QString chaveNoPlano(const QStringList& chaves) const;
    // Moves to the topic of a key: its screen is read and embedded.
    IFormularioED* mostra(const QString& chave);
    // The screen of a key as the contract hands it out.
    IFormularioED* tela(const QString& chave);

    // Sizes a screen as the data-entry pane does for a pane of that size:
    // never below what the screen's layout needs, which may depend on the
    // width it gets, so the pane fits it again until it settles.
    static void hospeda(QWidget* tela, QSize painel);
    // The width a screen takes in a pane of that size (more than the pane:
    // it scrolls sideways), hosted in a window of its own for the measure.
    static int larguraNoPainel(QWidget* tela, QSize painel);
};
