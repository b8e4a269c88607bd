// The new-plan and properties commands over the real dialogs, with scripted
// answers in place of the user.
#include "ApoioNovoPlano.h"
#include "app/mdlPlanoNovo.h"
#include "model/NovoPlano.h"
#include "model/SenhaPlano.h"
#include "model/TPlano.h"
#include "panes/AnoMesControl.h"
#include "panes/DialogosPlano.h"
#include "panes/Plncadma.h"
#include "panes/Wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

namespace {

class ComandosTeste : public ComModelos {
protected:
    // ComandosTeste points every callback of the new-plan environment at a plan the fixture owns,
    // and records each call, so the tests can see what the commands asked for and in which order.
    void SetUp() override
    {
        // The base fixture is set up first, so its members exist before any of the callbacks below
        // can run.
        ComModelos::SetUp();
        // Every close request is counted, refused ones too. While podeFechar is false the plan is
        // kept and false is returned, which lets a test see a command stop before it shows
        // anything.
        amb.PlanoFechar = [this] {
            ++fechamentos;
            if (!podeFechar)
                return false;
            plano.reset();
            return true;
        };
        // The path is recorded before the load, so a failed load still shows in abertos. The file
        // is opened exclusively, and plano is replaced only after a good load, so a failure leaves
        // the previous plan in place.
        amb.PlanoRefresh = [this](const QString& caminho) {
            abertos << caminho;
            auto p = std::make_unique<TPlano>();
            p->setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
            if (!p->load(&dao))
                return false;
            plano = std::move(p);
            return true;
        };
        // The flag is ignored; with no plan the save fails, otherwise it is whatever
        // TPlano::Update reports.
        amb.PlanoSalvar = [this](bool) { return plano && plano->Update(); };
        // A pointer the fixture still owns; it turns null once plano is reset.
        amb.Plano = [this] { return plano.get(); };
        amb.DefinePlanoAberto = [this](bool v) { aberto = v; };
        amb.InterfaceDefineEstado = [this](EstadoInterface e) { estados << e; };
    }
    AmbientePlanoNovo amb;
    std::unique_ptr<TPlano> plano;
    // Every path given to PlanoRefresh, in order, so its size counts how many times a plan was
    // opened or reopened.
    QStringList abertos;
    // Every interface state the commands set, in order; tests only look for one state being among
    // them.
    QList<EstadoInterface> estados;
    int fechamentos = 0;
    bool podeFechar = true;
    // The last value the commands passed to DefinePlanoAberto.
    bool aberto = false;
};

} // namespace

// A new plan through both steps: the wizard is confirmed with whatever it shows, and the dialog
// only gets the temporary folder. The plan opened is the dialog's default file in that folder, and
// its template is "UNIVERSAL", the one the wizard leaves chosen when confirmed as shown.
TEST_F(ComandosTeste, NewPlanThroughTheWizardAndTheDialogOpensIt)
{
    DialogosPlano dialogos(bd, nullptr);
    // The two Executa hooks stand in for showing each dialog modally: each lambda fills in the
    // widgets and clicks a button, as the user would.
    dialogos.ExecutaWizard = [](Wizard& w) { w.bOk()->click(); };
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos));
    ASSERT_TRUE(plano);
    EXPECT_TRUE(aberto);
    // Exactly one open, of the default file name joined to the chosen folder.
    EXPECT_EQ(abertos, QStringList{pasta.path() + QStringLiteral("/NovoProjeto.plnx")});
    EXPECT_EQ(plano->CodigoModelo(), QStringLiteral("UNIVERSAL"));
    EXPECT_TRUE(estados.contains(EstadoInterface::PlanoAberto));
}

// With a template named, the wizard is never shown, and the dialog carries that template's code in
// the "tag" property of its template label.
TEST_F(ComandosTeste, NamedTemplateSkipsTheWizard)
{
    DialogosPlano dialogos(bd, nullptr);
    bool wizardMostrado = false;
    dialogos.ExecutaWizard = [&](Wizard&) { wizardMostrado = true; };
    QString modeloNoDialogo;
    dialogos.ExecutaPropriedades = [&](Plncadma& d) {
        modeloNoDialogo = d.tmodnom->property("tag").toString();
        d.tPlnPath->setText(pasta.path());
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("SIMPLIFICADO")));
    EXPECT_FALSE(wizardMostrado);
    EXPECT_EQ(modeloNoDialogo, QStringLiteral("SIMPLIFICADO"));
    EXPECT_EQ(plano->CodigoModelo(), QStringLiteral("SIMPLIFICADO"));
}

// Three ways out without a plan: cancelling the wizard, cancelling the dialog, and an open plan
// that refuses to close.
TEST_F(ComandosTeste, CancelsLeaveNoPlan)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaWizard = [](Wizard& w) { w.bcancela()->click(); };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    // The command asks to close the current plan once, before the wizard, even though the wizard
    // is then cancelled.
    EXPECT_EQ(fechamentos, 1);

    dialogos.ExecutaWizard = [](Wizard& w) { w.bOk()->click(); };
    dialogos.ExecutaPropriedades = [](Plncadma& d) { d.bcancela->click(); };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    // The earlier close already dropped the plan, and cancelling the dialog opens nothing new.
    EXPECT_FALSE(plano);
    EXPECT_TRUE(abertos.isEmpty());

    // From here on the close is refused. The command returns false without reaching the wizard, so
    // the flag stays false.
    podeFechar = false;
    bool wizardMostrado = false;
    dialogos.ExecutaWizard = [&](Wizard&) { wizardMostrado = true; };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    EXPECT_FALSE(wizardMostrado);
}

// Raising the product count on an open plan makes the edit command save, close and open the file
// again. abertos grows from 1 to 2, and the plan read back has 4 products.
TEST_F(ComandosTeste, EditWithMoreProductsSavesAndReopens)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 2);
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 4);

    // Only the title: the plan is marked modified and not reopened.
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnnom->setText(QStringLiteral("Novo título"));
        d.bOk->click();
    };
    // A title-only change keeps the same plan object: there is no third open, and the change waits
    // for the user's save behind the modified mark.
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_TRUE(plano->Status() & TPlano::StatusModificado);
    EXPECT_EQ(plano->Nome(), QStringLiteral("Novo título"));
}

// Fewer products: Yes saves, closes and reopens the plan with the new
// count (read back from the file); No keeps the count and reopens nothing.
TEST_F(ComandosTeste, EditWithFewerProductsAsksThenReopens)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    ASSERT_EQ(abertos.size(), 1);
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };

    // Nao answers the question about the lower count. The plan keeps 4 products and nothing is
    // reopened.
    prompt->respostas.push_back(Resposta::Nao);
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 1);
    EXPECT_EQ(plano->QTDProdutos(), 4);

    // The recorded boxes are cleared, so the size check below counts only the box of this edit.
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.startsWith(QStringLiteral("Você diminuiu a ")));
    // Sim means one more open, and the count read back is 2.
    EXPECT_EQ(abertos.size(), 2);
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 2);
}

// The save that must come before a reopen fails. The command returns false, the plan stays open
// with the edited count only in memory, nothing is reopened, and the last box tells the user to
// try again.
TEST_F(ComandosTeste, AFailedSaveBeforeReopeningKeepsThePlanOpen)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    amb.PlanoSalvar = [](bool) { return false; };
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    EXPECT_FALSE(PlanoEditar(amb, dialogos));
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 4); // as edited
    EXPECT_EQ(abertos.size(), 1);
    ASSERT_FALSE(prompt->caixas.isEmpty());
    EXPECT_EQ(prompt->caixas.last().texto,
              QStringLiteral("Não foi possível atualizar os dados do plano, por favor tente novamente."));
}

namespace {

// A plan whose every property the dialog sets is away from what the cases
// below choose: no password, its reports in their original size, automatic
// saving every 10 minutes, 3 products sold by quantity over "12 meses + 3
// anos".
QString criaPlanoBase(const QString& pasta, const QString& nome)
{
    TPropriedadesPlano p;
    p.pasta = pasta;
    p.arquivo = nome;
    p.modelo = QStringLiteral("UNIVERSAL");
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.periodo = 3;
    p.qtdProdutos = 3;
    p.cabecalho = QStringLiteral("Rodapé antigo");
    p.fitToPage = false;
    p.zoomMinimo.clear();
    // The file is built from the properties and the empty-plan source. It is closed here so that
    // PlanoRefresh can open it exclusively.
    bv::db::Database bd = CriaArquivoPlano(p, PlanoVazioBuild());
    EXPECT_TRUE(bd.isOpen());
    bd.close();
    // The path is built by the same function the dialog uses, so it matches what the commands pass
    // on.
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}

// Another entry of a style list than the one shown.
void outraEntrada(QComboBox& lista)
{
    // At least two entries are needed for another one to exist.
    ASSERT_GT(lista.count(), 1);
    // The index wraps around: with 3 entries, index 2 becomes 0. For any count above 1 the new
    // entry differs from the old.
    lista.setCurrentIndex((lista.currentIndex() + 1) % lista.count());
}

} // namespace

// Each property the dialog sets, changed alone through the dialog: OK marks
// the plan modified with a record that differs from the one before, the
// save writes it, and the plan opened again holds the new value.
TEST_F(ComandosTeste, EachPropertyAloneIsMarkedSavedAndReadBack)
{
    using Registro = TPlano::Registro;
    // Each case names itself for the trace, edits one property in the open dialog, and judges the
    // saved record against the record from before.
    struct Caso {
        const char* nome;
        std::function<void(Plncadma&)> edita;
        std::function<bool(const Registro& antes, const Registro& depois)> confere;
    };
    // Picks the style of one topic level from a record; the cases use row 0 of the level list for
    // the body text.
    const auto estilo = [](const Registro& r, int nivel) { return r.estilos.at(size_t(nivel)); };
    const std::vector<Caso> casos{
        {"título", [](Plncadma& d) { d.tPlnnom->setText(QStringLiteral("Padaria Pão Quente")); },
         [](const Registro&, const Registro& r) { return r.nome == QStringLiteral("Padaria Pão Quente"); }},
        {"empresa", [](Plncadma& d) { d.tPlnNomEmp->setText(QStringLiteral("Pão Quente Ltda.")); },
         [](const Registro&, const Registro& r) {
             return r.nomeEmpresa == QStringLiteral("Pão Quente Ltda.");
         }},
        {"responsável", [](Plncadma& d) { d.tPlnRespNom->setText(QStringLiteral("Rosa Lima")); },
         [](const Registro&, const Registro& r) { return r.nomeResponsavel == QStringLiteral("Rosa Lima"); }},
        {"endereçamento", [](Plncadma& d) { d.tPlnRespEnd->setPlainText(QStringLiteral("Uso interno.")); },
         [](const Registro&, const Registro& r) {
             return r.enderecamento == QStringLiteral("Uso interno.");
         }},
        {"rodapé", [](Plncadma& d) { d.tPlnCab->setText(QStringLiteral("Rodapé novo")); },
         [](const Registro&, const Registro& r) { return r.cabecalho == QStringLiteral("Rodapé novo"); }},
        {"início e implantação", [](Plncadma& d) { d.amDatIniPln->setData(QDate(2031, 7, 1)); },
         [](const Registro&, const Registro& r) {
             // The start date also sets the implementation start, which the record keeps as a
             // day/month/year text.
             return r.dataInicioPlano == QDate(2031, 7, 1) &&
                    r.dataInicioImplantacao == QStringLiteral("01/07/2031");
         }},
        {"período", [](Plncadma& d) { d.cmbPlnPeriodo->setCurrentIndex(4); },
         [](const Registro&, const Registro& r) { return r.periodo == 4; }},
        {"produtos", [](Plncadma& d) { d.tPlnQtdPro->setText(QStringLiteral("4")); },
         [](const Registro&, const Registro& r) { return r.qtdProdutos == 4; }},
        {"receita por faturamento", [](Plncadma& d) { d.optPlnRecFat->setChecked(true); },
         [](const Registro&, const Registro& r) { return r.recFat; }},
        {"numeração", [](Plncadma& d) { d.cPlnNumPag->setChecked(false); },
         [](const Registro&, const Registro& r) { return !r.numPag; }},
        {"cópia", [](Plncadma& d) { d.cPlnBackup->setChecked(false); },
         [](const Registro&, const Registro& r) { return !r.backup; }},
        {"minutos", [](Plncadma& d) { d.tPlnMin->setText(QStringLiteral("25")); },
         [](const Registro&, const Registro& r) { return r.minutos == 25; }},
        {"sem gravação automática", [](Plncadma& d) { d.cPlnAutoSave->setChecked(false); },
         [](const Registro&, const Registro& r) { return r.minutos == -1; }},
        {"ajustar à página", [](Plncadma& d) { d.oPlnFitToPage->setChecked(true); },
         [](const Registro&, const Registro& r) { return r.fitToPage && r.zoomMinimo == 0; }},
        {"zoom mínimo",
         [](Plncadma& d) {
             d.oZoomMin->setChecked(true);
             d.tZoomMin->setText(QStringLiteral("70"));
         },
         [](const Registro&, const Registro& r) { return !r.fitToPage && r.zoomMinimo == 70; }},
        {"quebra", [](Plncadma& d) { d.tPlnNivQue->setText(QStringLiteral("3")); },
         [](const Registro&, const Registro& r) { return r.nivelQuebra == 3; }},
        {"senha",
         [](Plncadma& d) {
             // The change-password button has to be pressed before the new-password fields are
             // used. The record then holds the password protected, so it is checked with Confere
             // rather than compared as text.
             d.btrocasenha->click();
             d.tsennov->setText(QStringLiteral("segredo"));
             d.tsencon->setText(QStringLiteral("segredo"));
         },
         [](const Registro&, const Registro& r) {
             return SenhaPlano::Confere(QStringLiteral("segredo"), r.senha);
         }},
        {"fonte do nível 1",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(1);
             outraEntrada(*d.CmbFontes);
         },
         [&](const Registro& a, const Registro& r) {
             // The font is an entry from the font list, so it is never empty, and it differs from
             // the one before.
             return !estilo(r, 1).fonte.isEmpty() && estilo(r, 1).fonte != estilo(a, 1).fonte;
         }},
        {"tamanho do nível 2",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(2);
             d.cmbFontSize->setEditText(QStringLiteral("13"));
         },
         [&](const Registro&, const Registro& r) { return estilo(r, 2).tamanho == 13; }},
        {"alinhamento do nível 3",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(3);
             outraEntrada(*d.cmbAlinhamento);
         },
         [&](const Registro& a, const Registro& r) {
             return estilo(r, 3).alinhamento != estilo(a, 3).alinhamento;
         }},
        {"cor do nível 4",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(4);
             outraEntrada(*d.cmbCores);
         },
         [&](const Registro& a, const Registro& r) { return estilo(r, 4).cor != estilo(a, 4).cor; }},
        {"negrito do texto",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(0);
             d.chkNegrito->setChecked(!d.chkNegrito->isChecked());
         },
         [&](const Registro& a, const Registro& r) {
             // The style effect is a set of bits. Before XOR after equal to exactly 1 means bold
             // flipped and no other bit moved; italic is 2 and underline is 4.
             return (estilo(r, 0).efeito ^ estilo(a, 0).efeito) == 1;
         }},
        {"itálico do nível 1",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(1);
             d.chkItalico->setChecked(!d.chkItalico->isChecked());
         },
         [&](const Registro& a, const Registro& r) {
             return (estilo(r, 1).efeito ^ estilo(a, 1).efeito) == 2;
         }},
        {"sublinhado do nível 2",
         [](Plncadma& d) {
             d.lTip->setCurrentRow(2);
             d.chkSublinhado->setChecked(!d.chkSublinhado->isChecked());
         },
         [&](const Registro& a, const Registro& r) {
             return (estilo(r, 2).efeito ^ estilo(a, 2).efeito) == 4;
         }},
    };
    DialogosPlano dialogos(bd, nullptr);
    // Each case gets its own file, numbered from 1, so no case sees another case's edits.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = criaPlanoBase(pasta.path(), QStringLiteral("Propriedade%1.plnx").arg(++n));
        ASSERT_TRUE(amb.PlanoRefresh(caminho));
        // The record before the edit, to compare with the one the save leaves.
        const Registro antes = plano->Propriedades();
        // Whether the save found the plan marked, and the record it left
        // (the password as stored).
        std::optional<Registro> salvo;
        bool marcado = false;
        // Replaced for each case: it notes whether the plan was marked modified when the save
        // came, writes it, and keeps the record that Update left.
        amb.PlanoSalvar = [&](bool) {
            marcado = (plano->Status() & TPlano::StatusModificado) != 0;
            const bool ok = plano->Update();
            salvo = plano->Propriedades();
            return ok;
        };
        dialogos.ExecutaPropriedades = [&](Plncadma& d) {
            c.edita(d);
            d.bOk->click();
        };
        ASSERT_TRUE(PlanoEditar(amb, dialogos));
        ASSERT_TRUE(plano);
        // A change the plan is not reopened for: the user saves.
        if (!salvo) {
            ASSERT_TRUE(amb.PlanoSalvar(true));
        }
        EXPECT_TRUE(marcado);
        // A record equal to the old one would mean the dialog wrote nothing into the plan.
        EXPECT_FALSE(*salvo == antes) << "the plan's record holds the change";
        EXPECT_TRUE(c.confere(antes, *salvo));

        // The plan is dropped and read again from its file, which shows the value was written and
        // not only held in memory.
        plano.reset();
        ASSERT_TRUE(amb.PlanoRefresh(caminho));
        EXPECT_TRUE(c.confere(antes, plano->Propriedades())) << "read back from the file";
        EXPECT_TRUE(plano->Propriedades() == *salvo) << "the file holds the whole record";
        plano.reset();
    }

    // Nothing changed: no mark, nothing written.
    const QString caminho = criaPlanoBase(pasta.path(), QStringLiteral("Intacto.plnx"));
    ASSERT_TRUE(amb.PlanoRefresh(caminho));
    const Registro antes = plano->Propriedades();
    dialogos.ExecutaPropriedades = [](Plncadma& d) { d.bOk->click(); };
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_FALSE(plano->Status() & TPlano::StatusModificado);
    EXPECT_TRUE(plano->Propriedades() == antes);
}
