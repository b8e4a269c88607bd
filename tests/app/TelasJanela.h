#pragma once
// The real window with the program's own data-entry families, driven as a
// user drives it: a click on a navigator node, the commands' shortcuts, the
// save, close and reopen of the plan through the menu commands.
#include "ApoioJanela.h"
#include "DigitacaoED.h"
#include "JanelaAtiva.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "foundation/mdlRegional.h"
#include "model/TItem.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"
#include "panes/frmEdicaoED.h"
#include "panes/frmNavegador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

class TelasJanela : public JanelaReal, protected DigitacaoED {
protected:
    explicit TelasJanela(QString arquivo, QString modelo = QStringLiteral("UNIVERSAL"), int produtos = 2)
        : JanelaReal(std::move(arquivo), std::move(modelo), produtos)
    {
    }
    void SetUp() override
    {
        DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
        InstalaEntradaDeDados();
        JanelaReal::SetUp();
    }

    // Opens the plan in the shown, active window.
    void abreNaJanela()
    {
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        janela->resize(1280, 900);
        janela->show();
        ASSERT_TRUE(AtivaJanela(janela.get()));
    }

    // The summary position of the first topic of class `classe` whose key
    // is `chave` (any key when empty); 0 when the plan has none.
    long posicao(ClasseTopico classe, const QString& chave = QString()) const
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == classe &&
                (chave.isEmpty() || s->Item(k)->EntradaDadosKey().compare(chave, Qt::CaseInsensitive) == 0))
                return k;
        return 0;
    }

    // Clicks the navigator's node of a summary position.
    void clicaNo(long pos)
    {
        auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
        QTreeWidget* arvore = navegador->tNavegador();
        QTreeWidgetItem* no = navegador->No(int(pos));
        ASSERT_NE(no, nullptr);
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        QApplication::processEvents();
        ASSERT_EQ(main->ItemAtual()->OrdemSumario(), pos);
    }

    // Clicks the node of the data-entry topic of a key and hands back its
    // screen as the host embedded it (null when the plan has no such topic).
    template <typename Tela = QWidget> Tela* vaiPara(const QString& chave)
    {
        const long pos = posicao(ClasseTopico::EntradaDados, chave);
        if (pos == 0)
            return nullptr;
        clicaNo(pos);
        auto* host = qobject_cast<frmEdicaoED*>(janela->FormEdicaoEDs());
        return host ? dynamic_cast<Tela*>(host->Tela()) : nullptr;
    }

    // The plan open and its loan screen with a loan in use: "Um Empréstimo"
    // chosen on the detailed screen, the loan ticked on the simplified one.
    // Null, with a failure, when there is no such screen.
    AddUni_frmEstCap* abreEmprestimoDetalhado()
    {
        abreNaJanela();
        auto* t = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
        if (!t) {
            ADD_FAILURE() << "no loan screen";
            return nullptr;
        }
        mostraPagina(t->cmbNumEmprestimos());
        t->cmbNumEmprestimos()->setFocus();
        QTest::keyClick(t->cmbNumEmprestimos(), Qt::Key_Down);
        EXPECT_EQ(t->EmprestimosEmUso(), 1);
        return t;
    }
    AddSimp_frmEstCap* abreEmprestimoSimplificado()
    {
        abreNaJanela();
        auto* t = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
        if (!t) {
            ADD_FAILURE() << "no loan screen";
            return nullptr;
        }
        QCheckBox* tem = t->chkEmprestimo();
        mostraPagina(tem);
        QTest::mouseClick(tem, Qt::LeftButton, {}, QPoint(8, tem->height() / 2));
        EXPECT_TRUE(tem->isChecked());
        return t;
    }

    // Keys as the keyboard sends them: to the window, which hands them to
    // the widget with its focus (shortcuts first).
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(janela->windowHandle(), k, m); }
    void teclas(const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(janela->windowHandle(), c.toLatin1());
    }
    using DigitacaoED::teclas; // keys sent to a widget

    // A click on a cell of a grid, on the page that holds it.
    static void clicaCelula(GradeED& g, int linha, int coluna)
    {
        mostraPagina(&g);
        QTableView* t = g.Grade().table();
        const QModelIndex i = t->model()->index(linha - 1, coluna - 1);
        t->scrollTo(i);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
        QApplication::processEvents();
    }

    // Leaves the current topic for the first text topic.
    void saiDoTopico() { clicaNo(posicao(ClasseTopico::Texto)); }

    // The save shortcut, pressed where the focus is.
    void ctrlB()
    {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : janela.get(), Qt::Key_B, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Save, close and the plan again from the recent-plans list.
    void salvaFechaReabre()
    {
        janela->ExecutaAcao(Comando::Salvar);
        ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        janela->ExecutaAcao(Comando::Fechar);
        ASSERT_FALSE(main->PlanoAberto());
        janela->ExecutaAcao(Comando::ArquivoRecente1);
        ASSERT_TRUE(main->PlanoAberto());
    }

public:
    // A grid cell typed with its keys and Return, on any screen.
    static void digitaCelula(GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(&grade);
        grade.Grade().setActiveCell(linha, coluna);
        QWidget* tabela = grade.Grade().table();
        tabela->setFocus();
        QTest::keyClicks(tabela, texto.left(1));
        QTest::keyClicks(foco(tabela), texto.mid(1));
        QTest::keyClick(foco(tabela), Qt::Key_Return);
    }
    // An option clicked on its indicator, on any screen.
    static void clicaOpcao(QRadioButton& opcao)
    {
        mostraPagina(&opcao);
        QTest::mouseClick(&opcao, Qt::LeftButton, {}, QPoint(8, opcao.height() / 2));
        QApplication::processEvents();
    }

protected:
    bool modificado() const { return TestaStatus(*main->Plano(), TPlano::StatusModificado); }

    // Runs `abre`, which shows a modal dialog and returns once it is closed:
    // `age` gets the dialog named `nome` when it shows. Answers whether it
    // showed; the window takes the keys again afterwards.
    template <typename Acao> bool comDialogo(const std::function<void()>& abre, const char* nome, Acao age)
    {
        bool viu = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || viu || w->objectName() != QLatin1String(nome))
                return;
            viu = true;
            // Focus and keys go to the active window only: under load the
            // dialog shows well before it is activated.
            if (!AtivaJanela(w))
                ADD_FAILURE() << nome << " não ficou ativo";
            age(w);
        });
        vigia.start(20);
        abre();
        vigia.stop();
        EXPECT_TRUE(AtivaJanela(janela.get()));
        return viu;
    }
    // The same for a dialog that a command of the window shows.
    template <typename Acao> bool comDialogo(int comando, const char* nome, Acao age)
    {
        return comDialogo([&] { janela->ExecutaAcao(comando); }, nome, age);
    }
};
