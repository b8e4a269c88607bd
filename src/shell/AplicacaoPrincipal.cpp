/*
 * Connects the plan logic in TMain to the main window MDIBravento, mostly by finding the needed
 * pane or control through m_janela and forwarding the call. With no window or pane, a call does
 * nothing or returns an empty, false or zero result. The class also runs the plan's dialogs: new
 * plan, properties, file, password, template, title and picture. Several of them give way to a
 * Resposta function when one is set. FabricaFormulariosPlano builds the panes the window asks for
 * and wires their signals back into TMain. The constructor installs TMain's CriaPlanoNovo and
 * EditaPlano hooks, and the destructor clears them.
 */
#include "shell/AplicacaoPrincipal.h"

#include "app/EstilosTexto.h"
#include "app/TMain.h"
#include "app/mdlPlanoNovo.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/IFormularioED.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "panes/DialogosPlano.h"
#include "panes/ModTrc.h"
#include "panes/OperacoesTexto.h"
#include "panes/PlnSen.h"
#include "panes/frmConsistencia.h"
#include "panes/frmConsultoria.h"
#include "panes/frmCorretor.h"
#include "panes/frmEdiTitTop.h"
#include "panes/frmEdicaoED.h"
#include "panes/frmEdicaoPlanilha.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmExibeTexto.h"
#include "panes/frmMaisInfo.h"
#include "panes/frmNavegador.h"
#include "platform/sheetview/GridView.h"
#include "shell/Dialogo.h"
#include "shell/FrmCorFonte.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/SeletorArquivo.h"
#include "shell/TControleInterface.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"

#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

AplicacaoPrincipal::AplicacaoPrincipal(TMain& main) : m_main(main)
{
    // The new-plan and properties commands (and the command line's "CRIAR")
    // reach their dialogs through TMain.
    m_main.CriaPlanoNovo = [this](const QString& modelo) { return PlanoNovo(modelo); };
    m_main.EditaPlano = [this] { PlanoEditar(); };
}

IComandosTexto* AplicacaoPrincipal::ComandosTexto()
{
    return painelTexto();
}

int AplicacaoPrincipal::AtualizaAvisos(const TInconsistencia& lista)
{
    // The report pane merges the list into what it shows and counts every
    // finding left in it, the other topics' included.
    frmConsistencia* r = relatorio();
    // Without the report pane, the count comes from the given list alone, and no title changes.
    if (!r)
        return ContaInconsistencias(lista);
    const int n = r->AtualizaAvisos(lista);
    // The title is read from the pane after the merge, so the panel shows the merged state.
    m_janela->DefineTituloPainel(Comando::RelatorioInconsistencias, r->Titulo());
    return n;
}

void AplicacaoPrincipal::MostraAvisos()
{
    if (m_janela)
        m_janela->MostraPainel(Comando::RelatorioInconsistencias);
}

void AplicacaoPrincipal::EntradaDadosHabilita(bool habilitar)
{
    if (frmEdicaoED* h = entradaDados())
        h->setEnabled(habilitar);
}

frmConsistencia* AplicacaoPrincipal::relatorio() const
{
    // qobject_cast gives null when FormAvisos is not a frmConsistencia, so every caller below
    // treats that like having no window.
    return m_janela ? qobject_cast<frmConsistencia*>(m_janela->FormAvisos()) : nullptr;
}

QTimer* AplicacaoPrincipal::TimerConsistencia() const
{
    frmConsistencia* r = relatorio();
    return r ? r->tmrConsistenciaOnTheFly() : nullptr;
}

void AplicacaoPrincipal::RelogioConsistencia(bool reinicia)
{
    // True restarts the on-the-fly timer and false pauses it; without the pane, neither happens.
    if (frmConsistencia* r = relatorio()) {
        if (reinicia)
            r->ReiniciaOnTheFly();
        else
            r->PausaOnTheFly();
    }
}

bool AplicacaoPrincipal::VerificacaoPendente() const
{
    frmConsistencia* r = relatorio();
    // No report pane means no check is ever due.
    return r && r->VerificacaoDevida();
}

void AplicacaoPrincipal::VerificacaoFeita()
{
    if (frmConsistencia* r = relatorio())
        r->VerificacaoFeita();
}

bool AplicacaoPrincipal::TomaEntradaPendente(bool avisa)
{
    // The window's focus, also while another window is the active one.
    QWidget* foco = m_janela ? m_janela->focusWidget() : nullptr;
    // With no window or no focus, nothing is pending, so the caller may go on.
    if (!foco)
        return true;
    // The current screen knows its cells and fields; a cell of the workbook
    // pane is the grid's own.
    if (frmEdicaoED* h = entradaDados(); h && h->Tela() && h->Tela()->isAncestorOf(foco)) {
        auto* tela = dynamic_cast<IFormularioED*>(h->Tela());
        // A hosted screen that is not an IFormularioED has nothing to take, so it counts as done.
        return !tela || tela->TomaEntradaPendente(avisa);
    }
    // Climbs from the focus itself through its parents to the nearest GridView, such as a cell
    // editor inside the grid. That grid decides, and warns when avisa is set.
    for (QWidget* w = foco; w; w = w->parentWidget())
        if (auto* grade = qobject_cast<bv::sheet::GridView*>(w))
            return grade->takePendingEntry(avisa);
    // The focus is outside the screen and any grid, such as in the tree, so nothing needs
    // committing.
    return true;
}

void AplicacaoPrincipal::GuardaFoco()
{
    // Only an empty m_teclado is filled, so nested calls keep the first saved state. One
    // DevolveFoco empties it however many GuardaFoco calls came before.
    if (!m_teclado)
        m_teclado.emplace();
}

void AplicacaoPrincipal::DevolveFoco()
{
    m_teclado.reset();
}

AplicacaoPrincipal::~AplicacaoPrincipal()
{
    // Both hooks capture this object. Emptying them keeps TMain from calling into it once it is
    // destroyed.
    m_main.CriaPlanoNovo = nullptr;
    m_main.EditaPlano = nullptr;
}

// The new-plan and properties commands run the template choice and the
// properties dialog on the main window.
bool AplicacaoPrincipal::PlanoNovo(const QString& chaveRoteiro)
{
    try {
        bv::db::Database bd = m_main.BDBravento();
        DialogosPlano dialogos(bd, m_janela);
        // While the dialogs run, switching auto-save on or off updates the window's timer at once.
        // The window check covers the case where the window is already gone.
        dialogos.AutoGravacao = [this](bool ligada) {
            if (m_janela)
                m_janela->AtualizaTimer(ligada);
        };
        AmbientePlanoNovo amb = AmbientePlanoNovoDe(m_main);
        return ::PlanoNovo(amb, dialogos, chaveRoteiro);
    } catch (const std::exception&) {
        TrataErro(0, QStringLiteral("TMain"), QStringLiteral("PlnNov"));
        return false;
    }
}

void AplicacaoPrincipal::PlanoEditar()
{
    bv::db::Database bd = m_main.BDBravento();
    DialogosPlano dialogos(bd, m_janela);
    dialogos.AutoGravacao = [this](bool ligada) {
        if (m_janela)
            m_janela->AtualizaTimer(ligada);
    };
    // The properties dialog's result goes to AplicaPlanilhaPlano with TMain, whose return value
    // becomes the callback's.
    dialogos.AplicaPlanilha = [this](const ResultadoPropriedades& r) { return AplicaPlanilhaPlano(m_main, r); };
    AmbientePlanoNovo amb = AmbientePlanoNovoDe(m_main);
    ::PlanoEditar(amb, dialogos);
}

void AplicacaoPrincipal::TelaCheia(bool ativa)
{
    if (!m_janela)
        return;
    // Full screen tears down the edit panes, and leaving it builds them again.
    if (ativa)
        m_janela->DestroiPaineisEdicao();
    else
        m_janela->criaPaineisEdicao();
}

// ------------------------------------------------------------ IJanelasPlano

frmNavegador* AplicacaoPrincipal::navegador() const
{
    // Each accessor below gives null both with no window and when the form is not of the expected
    // class, so callers need a single check.
    return m_janela ? qobject_cast<frmNavegador*>(m_janela->FormNavegador()) : nullptr;
}

QTextEdit* AplicacaoPrincipal::texto() const
{
    return m_janela ? m_janela->tTexto() : nullptr;
}

frmEdicaoTexto* AplicacaoPrincipal::painelTexto() const
{
    return m_janela ? qobject_cast<frmEdicaoTexto*>(m_janela->FormEdicaoTextos()) : nullptr;
}

frmEdicaoPlanilha* AplicacaoPrincipal::planilha() const
{
    return m_janela ? qobject_cast<frmEdicaoPlanilha*>(m_janela->FormEdicaoPlanilhas()) : nullptr;
}

frmEdicaoED* AplicacaoPrincipal::entradaDados() const
{
    return m_janela ? qobject_cast<frmEdicaoED*>(m_janela->FormEdicaoEDs()) : nullptr;
}

QTextEdit* AplicacaoPrincipal::leitor(QWidget* forma) const
{
    // findChild searches all descendants by default, so this finds the form's first QTextEdit at
    // any depth.
    return forma ? forma->findChild<QTextEdit*>() : nullptr;
}

void AplicacaoPrincipal::InterfaceDefineEstado(EstadoInterface estado)
{
    if (m_janela)
        m_janela->ControleInterface().InterfaceDefineEstado(estado);
}

void AplicacaoPrincipal::InterfaceExibeEditor(EditorCentral editor)
{
    if (m_janela)
        m_janela->ControleInterface().InterfaceExibeEditor(editor);
}

void AplicacaoPrincipal::InterfaceAtualiza(AtualizacaoInterface atualizacao)
{
    if (m_janela)
        m_janela->ControleInterface().InterfaceAtualiza(atualizacao);
}

void AplicacaoPrincipal::InterfaceAtualizaNavegador()
{
    const std::optional<ItemSumarioVista> v = m_main.ItemAtualVista();
    // With no current summary item there is nothing to refresh.
    if (!m_janela || !v)
        return;
    m_janela->ControleInterface().InterfaceAtualizaNavegador(*v, true);
    // The interface controller is updated first, then the tree node by its summary order, edit
    // status and full title.
    if (frmNavegador* n = navegador())
        n->AtualizaNo(v->OrdemSumario, v->StatusEdicao, v->TituloCompleto);
}

void AplicacaoPrincipal::ShowMsg(const QString& mensagem)
{
    if (m_janela)
        m_janela->ControleInterface().ShowMsg(mensagem);
}

void AplicacaoPrincipal::MostraJanelaPrincipal()
{
    if (m_janela)
        m_janela->showMaximized();
    // The callback runs even when there is no window to show.
    if (AoMostrarJanela)
        AoMostrarJanela();
}

void AplicacaoPrincipal::CriaInterfacePlanoAberto()
{
    if (m_janela)
        m_janela->ControleInterface().CriaInterfacePlanoAberto();
}

void AplicacaoPrincipal::DestroiInterfacePlano()
{
    if (!m_janela)
        return;
    m_janela->DestroiFormulariosEdicao();
    m_janela->DestroiPaineisEdicao();
    m_janela->ExibePainelTarefas();
}

bool AplicacaoPrincipal::JanelaHabilitada() const { return m_janela && m_janela->isEnabled(); }

void AplicacaoPrincipal::HabilitaJanela(bool habilitar)
{
    if (m_janela)
        m_janela->HabilitaJanela(habilitar);
}

void AplicacaoPrincipal::FocoNavegador()
{
    if (QTreeWidget* t = m_janela ? m_janela->tNavegador() : nullptr) {
        GuardaTeclado::Destino(t);
        t->setFocus();
    }
}

void AplicacaoPrincipal::ProcessaEventos()
{
    if (m_janela)
        m_janela->ProcessaEventos();
}

void AplicacaoPrincipal::Aguarde(const QString& titulo, const QString& texto)
{
    // A hidden window gets no box. Later progress calls then find no Dialogo::Instancia and do
    // nothing.
    if (m_janela && m_janela->isVisible())
        Dialogo::Carrega(m_janela)->Aguarde(titulo, texto);
}

void AplicacaoPrincipal::FechaAguarde()
{
    if (Dialogo::Instancia())
        Dialogo::Descarrega();
}

void AplicacaoPrincipal::Espera(const QString& texto, int passos, bool cancelavel)
{
    // The box's bar runs to its count of summary lines plus 3.
    if (m_janela && m_janela->isVisible())
        Dialogo::Carrega(m_janela)->Espera(texto, passos - 3, cancelavel);
}

void AplicacaoPrincipal::DefineTituloEspera(const QString& titulo)
{
    if (Dialogo* d = Dialogo::Instancia())
        d->setWindowTitle(titulo);
}

void AplicacaoPrincipal::AtualizaMensagem(const QString& texto)
{
    if (Dialogo* d = Dialogo::Instancia())
        d->AtualizaMensagem(texto);
}

void AplicacaoPrincipal::AvancaProgresso()
{
    if (Dialogo* d = Dialogo::Instancia())
        d->AvancaProgresso();
}

bool AplicacaoPrincipal::CancelamentoPedido() const
{
    Dialogo* d = Dialogo::Instancia();
    // With no box open, no cancel can have been asked.
    return d && d->CancelamentoPedido();
}

void AplicacaoPrincipal::PausaAutoSave(bool pausa)
{
    if (!m_janela)
        return;
    // Resuming calls RestauraTimerAutoSave rather than switching the timer on, so auto-save that
    // was off stays off.
    if (pausa)
        m_janela->DefineTimerAutoSave(false);
    else
        m_janela->RestauraTimerAutoSave();
}

void AplicacaoPrincipal::Ampulheta(bool ligada)
{
    if (ligada) {
        ++m_ampulhetas;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_ampulhetas > 0) {
        --m_ampulhetas;
        QApplication::restoreOverrideCursor();
    }
}

bool AplicacaoPrincipal::CarregaNavegador(const std::vector<NoNavegador>& nos)
{
    frmNavegador* n = navegador();
    // No navigator means nothing loaded.
    return n && n->Carrega(nos);
}

int AplicacaoPrincipal::NosNavegador() const
{
    frmNavegador* n = navegador();
    return n ? n->Quantidade() : 0;
}

void AplicacaoPrincipal::DefineNegrito(int indice, bool negrito)
{
    if (frmNavegador* n = navegador())
        n->DefineNegrito(indice, negrito);
}

void AplicacaoPrincipal::DefineDestaque(int indice)
{
    if (frmNavegador* n = navegador())
        n->DefineDestaque(indice);
}

void AplicacaoPrincipal::LimpaSelecaoNavegador()
{
    if (frmNavegador* n = navegador())
        n->LimpaSelecao();
}

void AplicacaoPrincipal::ExpandeNavegador()
{
    if (frmNavegador* n = navegador())
        n->Expande();
}

void AplicacaoPrincipal::RecolheNavegador(int manterAberto)
{
    if (frmNavegador* n = navegador())
        n->Recolhe(manterAberto);
}

void AplicacaoPrincipal::TextoLimpa()
{
    if (QTextEdit* t = texto())
        t->clear();
}

void AplicacaoPrincipal::TextoCarrega(const QByteArray& rtf)
{
    QTextEdit* t = texto();
    if (!t)
        return;
    OperacoesTexto::Carrega(*t, rtf);
    // The plan's body style is applied after the load, so the shown text uses it. With no plan
    // open, the fonts stay as the RTF had them.
    if (m_main.Plano())
        OperacoesTexto::DefineFonteCorpo(*t, Estilo(*m_main.Plano(), EstiloCorpo));
}

QByteArray AplicacaoPrincipal::TextoLe()
{
    QTextEdit* t = texto();
    return t ? OperacoesTexto::Le(*t) : QByteArray();
}

QString AplicacaoPrincipal::TextoSimples() const
{
    QTextEdit* t = texto();
    return t ? t->toPlainText() : QString();
}

void AplicacaoPrincipal::TextoAplicaEstiloCorpo()
{
    QTextEdit* t = texto();
    // Uses the alternative body style, and does nothing without an editor or an open plan.
    if (t && m_main.Plano())
        OperacoesTexto::AplicaEstiloCorpo(*t, Estilo(*m_main.Plano(), EstiloCorpoAlternativo));
}

void AplicacaoPrincipal::TextoRegua()
{
    if (QTextEdit* t = texto())
        OperacoesTexto::Regua(*t);
}

void AplicacaoPrincipal::TextoRolaInicio()
{
    if (QTextEdit* t = texto()) {
        t->moveCursor(QTextCursor::Start);
        // The top of the page, whatever the editor's size: not laid out yet
        // (the editors are made with each plan), its view is a few pixels
        // high, and scrolling to the caret there hides the first lines.
        t->verticalScrollBar()->setValue(0);
        t->horizontalScrollBar()->setValue(0);
    }
}

IJanelasPlano::PosicaoTexto AplicacaoPrincipal::TextoPosicao() const
{
    QTextEdit* t = texto();
    // With no editor, a default-built position is returned.
    if (!t)
        return {};
    const QTextCursor c = t->textCursor();
    // The selection's moving end, its fixed end and the vertical scroll value, as TextoPosiciona
    // expects them.
    return {c.position(), c.anchor(), t->verticalScrollBar()->value()};
}

void AplicacaoPrincipal::TextoPosiciona(const PosicaoTexto& posicao)
{
    QTextEdit* t = texto();
    if (!t)
        return;
    // Within the text as it now is.
    const int fim = std::max(0, t->document()->characterCount() - 1);
    QTextCursor c(t->document());
    // The anchor is set first, then the cursor with KeepAnchor. A backward selection, with the
    // cursor before the anchor, therefore comes back the same way.
    c.setPosition(std::clamp(posicao.ancora, 0, fim));
    c.setPosition(std::clamp(posicao.cursor, 0, fim), QTextCursor::KeepAnchor);
    t->setTextCursor(c);
    // The view as it was left, once the whole text is laid out (a long one
    // is laid out a part at a time, and the bar's range grows with it).
    t->document()->documentLayout()->documentSize();
    t->verticalScrollBar()->setValue(posicao.rolagem);
}

bool AplicacaoPrincipal::TextoHabilitado() const
{
    QTextEdit* t = texto();
    return t && t->isEnabled();
}

bool AplicacaoPrincipal::TextoVerificaOrtografia()
{
    frmEdicaoTexto* pane = painelTexto();
    // Without the text pane no check runs, and the result is false.
    if (!pane)
        return false;
    // One dialog per run, loaded hidden and gone when the run ends.
    frmCorretor dialogo(m_janela);
    dialogo.RTFObject = pane->tTexto();
    // The dialog lives on this stack frame and is destroyed when the check returns.
    return pane->CorretorOrtografico(dialogo);
}

void AplicacaoPrincipal::TextoHabilita(bool habilitar)
{
    if (QTextEdit* t = texto())
        t->setEnabled(habilitar);
}

void AplicacaoPrincipal::PlanilhaExibe(int pasta)
{
    if (frmEdicaoPlanilha* p = planilha())
        p->Exibe(pasta);
}

void AplicacaoPrincipal::PlanilhaHabilita(bool habilitar)
{
    if (frmEdicaoPlanilha* p = planilha())
        p->fPlanilha()->setEnabled(habilitar);
}

void AplicacaoPrincipal::PlanilhaRecarregada()
{
    if (frmEdicaoPlanilha* p = planilha())
        p->DefinePasta(m_main.Planilha());
}

bool AplicacaoPrincipal::MostraFormED(QWidget* tela, const QString& chaveEntradaDados)
{
    frmEdicaoED* h = entradaDados();
    // False tells the caller the screen was not placed, because there is no host pane.
    if (!h)
        return false;
    h->Hospeda(tela, chaveEntradaDados);
    return true;
}

void AplicacaoPrincipal::OrientacaoDefine(const QByteArray& rtf)
{
    // A frmExibeTexto takes the RTF itself. Any other form shows it in its first QTextEdit, and a
    // form with neither shows nothing.
    if (auto* f = m_janela ? qobject_cast<frmExibeTexto*>(m_janela->FormOrientacao()) : nullptr)
        f->Define(rtf);
    else if (QTextEdit* t = leitor(m_janela ? m_janela->FormOrientacao() : nullptr))
        OperacoesTexto::Exibe(*t, rtf);
}

void AplicacaoPrincipal::ExemploDefine(const QByteArray& rtf)
{
    // Same choice as for the guidance form, applied to the example form.
    if (auto* f = m_janela ? qobject_cast<frmExibeTexto*>(m_janela->FormExemplo()) : nullptr)
        f->Define(rtf);
    else if (QTextEdit* t = leitor(m_janela ? m_janela->FormExemplo() : nullptr))
        OperacoesTexto::Exibe(*t, rtf);
}

void AplicacaoPrincipal::AnotacaoCarrega()
{
    if (frmAnotacao* notas = m_janela ? m_janela->FormEdicaoAnotacoes() : nullptr)
        notas->Carrega();
}

bool AplicacaoPrincipal::NotasComFoco() const
{
    const frmAnotacao* notas = m_janela ? m_janela->FormEdicaoAnotacoes() : nullptr;
    // False with no window or no notes form.
    return notas && notas->TemFoco();
}

void AplicacaoPrincipal::Edita(PainelEdicao painel, ComandoEdicao comando)
{
    switch (painel) {
    case PainelEdicao::Nenhum:
        // No pane to edit: the command only beeps.
        ServicoMensagens().beep();
        return;
    case PainelEdicao::Notas:
        if (frmAnotacao* notas = m_janela ? m_janela->FormEdicaoAnotacoes() : nullptr)
            notas->Edita(comando);
        return;
    case PainelEdicao::Texto:
        editaTexto(comando);
        return;
    case PainelEdicao::Planilha:
        editaPlanilha(comando);
        return;
    case PainelEdicao::EntradaDados:
        editaEntradaDados(comando);
        return;
    }
}

void AplicacaoPrincipal::editaTexto(ComandoEdicao comando)
{
    QTextEdit* t = texto();
    // True from OperacoesTexto::Edita means it handled the command. Only the commands it declines
    // reach the font styles below.
    if (!t || OperacoesTexto::Edita(*t, comando))
        return;
    // Bold, italic and underline through the pane, which marks its toolbar.
    IEditorTexto* e = m_janela->EditorTexto();
    if (!e) {
        ServicoMensagens().beep();
        return;
    }
    switch (comando) {
    case ComandoEdicao::Negrito: e->SetaEstiloFonte(QStringLiteral("Negrito")); break;
    case ComandoEdicao::Italico: e->SetaEstiloFonte(QStringLiteral("Italico")); break;
    case ComandoEdicao::Sublinhado: e->SetaEstiloFonte(QStringLiteral("Sublinhado")); break;
    // Any other declined command ends silently, without a beep.
    default: break;
    }
}

void AplicacaoPrincipal::editaPlanilha(ComandoEdicao comando)
{
    frmEdicaoPlanilha* p = planilha();
    // Without the spreadsheet pane the command is dropped silently; inside it, unknown commands
    // beep.
    if (!p)
        return;
    switch (comando) {
    case ComandoEdicao::Copiar: p->Copiar(); break;
    case ComandoEdicao::Colar: p->Colar(); break;
    case ComandoEdicao::Recortar: p->Recortar(); break;
    case ComandoEdicao::Limpar: p->Limpar(); break;
    case ComandoEdicao::SelTudo: p->SelTudo(); break;
    case ComandoEdicao::Localizar: p->Localizar(); break;
    case ComandoEdicao::Substituir: p->Substituir(); break;
    default: ServicoMensagens().beep(); break;
    }
}

void AplicacaoPrincipal::editaEntradaDados(ComandoEdicao comando)
{
    // The grid or the text field that has the focus on the topic's screen;
    // none while the host is empty.
    frmEdicaoED* h = entradaDados();
    QWidget* foco = QApplication::focusWidget();
    // Beeps unless the focus lies inside the hosted screen, which also covers an empty host.
    if (!h || !h->Tela() || !foco || !h->Tela()->isAncestorOf(foco)) {
        ServicoMensagens().beep();
        return;
    }
    // Fields take copy, paste and cut first, and any other command falls through to the grid.
    if (EditaCampo(foco, comando))
        return;
    auto* grade = qobject_cast<bv::sheet::GridView*>(foco);
    // The loop starts at the focus again and climbs its parents to the nearest GridView.
    for (QWidget* w = foco; !grade && w; w = w->parentWidget())
        grade = qobject_cast<bv::sheet::GridView*>(w);
    if (!grade) {
        ServicoMensagens().beep();
        return;
    }
    switch (comando) {
    case ComandoEdicao::Copiar: grade->copy(); break;
    case ComandoEdicao::Colar: grade->paste(); break;
    case ComandoEdicao::Recortar: grade->cut(); break;
    case ComandoEdicao::Limpar: grade->clearSelection(); break;
    case ComandoEdicao::SelTudo: grade->selectAll(); break;
    default: ServicoMensagens().beep(); break;
    }
}

bool AplicacaoPrincipal::EditaCampo(QWidget* foco, ComandoEdicao comando)
{
    // A field of a screen: its own clipboard commands, which keep to what
    // the field accepts (a number field refuses letters pasted into it).
    QLineEdit* campo = qobject_cast<QLineEdit*>(foco);
    // A combo or spin box holds the focus itself, so its inner line edit is fetched to run the
    // command. A non-editable combo has no lineEdit, so campo stays null.
    if (!campo) {
        if (auto* combo = qobject_cast<QComboBox*>(foco))
            campo = combo->lineEdit();
        else if (auto* caixa = qobject_cast<QAbstractSpinBox*>(foco))
            campo = caixa->findChild<QLineEdit*>();
    }
    if (campo) {
        switch (comando) {
        case ComandoEdicao::Copiar:
            campo->copy();
            return true;
        case ComandoEdicao::Colar:
            // Pasting into a read-only field beeps, but still counts as handled so the grid is not
            // tried.
            if (campo->isReadOnly())
                ServicoMensagens().beep();
            else
                campo->paste();
            return true;
        case ComandoEdicao::Recortar:
            // Cutting from a read-only field becomes a copy, so the text still reaches the
            // clipboard and the field stays unchanged.
            if (campo->isReadOnly())
                campo->copy();
            else
                campo->cut();
            return true;
        default:
            // Other commands, such as Limpar and SelTudo, return false so the caller tries the
            // grid.
            return false;
        }
    }
    if (auto* texto = qobject_cast<QTextEdit*>(foco)) {
        switch (comando) {
        case ComandoEdicao::Copiar:
            texto->copy();
            return true;
        case ComandoEdicao::Colar:
            texto->paste();
            return true;
        case ComandoEdicao::Recortar:
            texto->cut();
            return true;
        default:
            return false;
        }
    }
    return false;
}

std::optional<QString> AplicacaoPrincipal::DialogoArquivo(const PedidoArquivo& p)
{
    // When set, RespostaArquivo answers in place of any dialog, and its result is returned
    // unchanged.
    if (RespostaArquivo)
        return RespostaArquivo(p);
    const QString filtro = QStringLiteral("Bravento 10! (*.plnx);;Todos os arquivos (*)");
    QString escolhido;
    // Only SalvarComo opens a save dialog, and it passes along whether to confirm overwriting;
    // every other action opens one.
    if (p.acao == AcaoArquivo::SalvarComo) {
        escolhido = SeletorArquivo::Gravar(m_janela, p.titulo, p.caminho, filtro, p.confirmarSobrescrever);
    } else {
        escolhido = SeletorArquivo::Abrir(m_janela, p.titulo, p.caminho, filtro);
    }
    // An empty path, from a cancelled dialog, becomes nullopt.
    if (escolhido.isEmpty())
        return std::nullopt;
    return escolhido;
}

bool AplicacaoPrincipal::PedeSenha(const QString& senhaArmazenada)
{
    PlnSen d(m_janela);
    d.F_Senha = senhaArmazenada;
    d.exec();
    // Only an ending of Aceito counts. Closing the box or cancelling gives false.
    return d.F_Resultado == PlnSen::Resultado::Aceito;
}

std::optional<QString> AplicacaoPrincipal::EscolheModelo()
{
    // RespostaModelo, when set, replaces the whole dialog.
    if (RespostaModelo)
        return RespostaModelo();
    try {
        bv::db::Database bd = m_main.BDBravento();
        DialogosPlano dialogos(bd, m_janela);
        const std::optional<TModeloEscolha> escolhido = dialogos.EscolheModelo(QString());
        if (!escolhido)
            return std::nullopt;
        // Only the chosen template's name leaves this method.
        return escolhido->Nome;
    } catch (const std::exception&) {
        // As in PlanoNovo, a std::exception is reported and treated as no choice.
        TrataErro(0, QStringLiteral("TMain"), QStringLiteral("EscMod"));
        return std::nullopt;
    }
}

// ------------------------------------------------------------ forms

QWidget* FabricaFormulariosPlano::Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai)
{
    // The lambdas below capture this TMain by reference, so it must outlive every pane wired here.
    TMain& m = m_aplicacao.Main();
    // Forms that need wiring are built here. The rest, and the text pane's base, come from
    // m_padrao.
    switch (qual) {
    case Formulario::Navegador: {
        auto* n = new frmNavegador(pai);
        // A topic chosen (a click, Enter) takes the keys into its editor, as
        // a plan just opened does; the arrow keys only browse the tree.
        QObject::connect(n, &frmNavegador::NoEscolhido, n, [&m](int k) {
            m.NavegadorMoverPara(k);
            // The keys go back to the editor only while the window is enabled. A disabled window,
            // held by a long run, keeps them where they are.
            if (MDIBravento* j = JanelaPrincipal(); j && j->isEnabled())
                j->DevolveTecladoAoEditor();
        });
        QObject::connect(n, &frmNavegador::NoRecolhido, n, [&m](int k) { m.NavegadorCollapse(k); });
        return n;
    }
    case Formulario::EdicaoPlanilha: {
        auto* p = new frmEdicaoPlanilha(pai);
        // A spreadsheet already loaded is shown at once; otherwise PlanilhaRecarregada hands it
        // over later.
        if (m.PlanilhaCarregada())
            p->DefinePasta(m.Planilha());
        QObject::connect(p, &frmEdicaoPlanilha::Modificada, p, [&m] { m.EventoEdicao_Change(); });
        // A locked cell refuses the edit with a beep in the grid itself; any
        // other edit start pauses the on-the-fly check.
        QObject::connect(p->fPlanilha(), &bv::sheet::GridView::editStarting, p,
                         [&m](int, int, bool& cancelar) {
                             if (!cancelar)
                                 m.PausaConsistenciaED();
                         });
        QObject::connect(p->fPlanilha(), &bv::sheet::GridView::contextMenuRequested, p, [](QPoint onde) {
            // Nothing pops up when MenusContexto returns null.
            if (QMenu* menu = MenusContexto())
                menu->popup(onde);
        });
        return p;
    }
    case Formulario::EdicaoED:
        return new frmEdicaoED(pai);
    case Formulario::MaisInfo: {
        auto* f = new frmMaisInfo(pai);
        QObject::connect(f, &frmMaisInfo::VoltarEdicao, f, [this] {
            if (MDIBravento* j = m_aplicacao.Janela())
                j->AlternaModoAprendizado();
        });
        return f;
    }
    case Formulario::Consultoria: {
        auto* f = new frmConsultoria(pai);
        // The expert collection is loaded from Acervo.dpp in the program's binary folder.
        f->CarregaAcervo(PastaBin() + QStringLiteral("/Acervo.dpp"));
        return f;
    }
    case Formulario::Consistencia: {
        auto* c = new frmConsistencia(pai);
        // A finding picked in the report moves the plan to its topic by code.
        c->MoveParaTopico = [&m](long codigo) { m.NavegadorMoverParaTopico(codigo); };
        // The callback captures the pane itself, so a deferred check can restart that pane's own
        // timer.
        c->VerificaTelaAtual = [&m, c] {
            if (!m.PlanoAberto())
                return;
            // A long run (a plan loading, a check of every screen) holds the
            // window, or the user is answering a question (the screen may
            // have asked it): the check waits for the next five seconds.
            if (QWidget* janela = c->window(); (janela && !janela->isEnabled()) || UsuarioRespondendo()) {
                c->ReiniciaOnTheFly();
                return;
            }
            // A silent check of the current screen only, not of every screen.
            m.ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual);
        };
        return c;
    }
    case Formulario::EdicaoTexto: {
        QWidget* w = m_padrao.Cria(qual, aplicacao, pai);
        // The editor is found by its object name tTexto; a form without it gets no change hook.
        if (auto* t = w ? w->findChild<QTextEdit*>(QStringLiteral("tTexto")) : nullptr)
            QObject::connect(t, &QTextEdit::textChanged, w, [&m] { m.EventoEdicao_Change(); });
        return w;
    }
    default:
        // Every form not listed above, Navegador to EdicaoTexto, is built by the default factory
        // unchanged.
        return m_padrao.Cria(qual, aplicacao, pai);
    }
}

// ------------------------------------------------------------ title, pictures, learning, experts

std::optional<QString> AplicacaoPrincipal::EditaTituloTopico(const QString& tituloOriginal, const QString& titulo)
{
    // RespostaTitulo, when set, answers with both titles in place of the dialog.
    if (RespostaTitulo)
        return RespostaTitulo(tituloOriginal, titulo);
    frmEdiTitTop d(m_janela);
    d.SetTituloOriginal(tituloOriginal);
    d.SetTitulo(titulo);
    d.exec();
    // Any ending other than Aceito, closing the box included, gives nullopt.
    if (d.Resultado != frmEdiTitTop::Aceito)
        return std::nullopt;
    return d.Titulo();
}

std::unique_ptr<SeletorArquivo> AplicacaoPrincipal::DialogoFigura() const
{
    auto d = std::make_unique<SeletorArquivo>(
        m_janela, QStringLiteral("Selecione uma figura..."), PastaFiguras(),
        QStringLiteral("Todas as figuras (*.png *.jpg *.jpeg *.bmp *.gif);;Figuras PNG (*.png);;Figuras JPEG "
                       "(*.jpg *.jpeg);;Figuras BMP (*.bmp);;Figuras GIF (*.gif)"));
    // Open mode with ExistingFile accepts only a file that already exists; the caller owns the
    // returned dialog.
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    return d;
}

std::optional<QString> AplicacaoPrincipal::EscolheFigura()
{
    QString escolhido;
    if (RespostaFigura) {
        // A hook that returns nullopt counts as a cancel, the same as an empty choice.
        escolhido = RespostaFigura().value_or(QString());
    } else {
        const auto d = DialogoFigura();
        // An accepted dialog with no selected file also leaves the choice empty.
        if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty())
            escolhido = d->selectedFiles().constFirst();
    }
    if (escolhido.isEmpty())
        return std::nullopt;
    // The folder is remembered only for a non-empty choice, whether it came from the hook or the
    // dialog.
    LembraPastaFiguras(escolhido);
    return escolhido;
}

void AplicacaoPrincipal::MaisInfoCarrega(const QString& contexto)
{
    if (auto* f = m_janela ? qobject_cast<frmMaisInfo*>(m_janela->FormMaisInfo()) : nullptr)
        f->LoadFromFile(contexto);
}

void AplicacaoPrincipal::ModoAprendizadoExibe(bool ativo)
{
    if (!m_janela)
        return;
    // Hiding goes through EscondeAprendizado rather than showing another editor.
    if (ativo)
        m_janela->ExibeEditor(EditorCentral::Aprendizado);
    else
        m_janela->EscondeAprendizado();
}

void AplicacaoPrincipal::ConsultoriaAtualiza(qint64 topico)
{
    // Does nothing unless the consulting form exists and is a frmConsultoria.
    if (auto* f = m_janela ? qobject_cast<frmConsultoria*>(m_janela->FormConsultoria()) : nullptr)
        f->AtualizaOpiniaoEspecialistas(topico);
}

std::optional<TModeloEscolha> AplicacaoPrincipal::EscolheTrocaModelo(const QString& nomeAtual,
                                                                     const QString& descricaoAtual)
{
    // The hook receives only the current name; the description is used only by the dialog.
    if (RespostaTrocaModelo)
        return RespostaTrocaModelo(nomeAtual);
    bv::db::Database bd = m_main.BDBravento();
    ModTrc d(bd, nomeAtual, descricaoAtual, m_janela);
    d.exec();
    // An accepted dialog without a template still gives nullopt.
    if (d.F_Resultado != ModTrc::Aceito || !d.F_Modelo)
        return std::nullopt;
    return d.F_Modelo;
}
