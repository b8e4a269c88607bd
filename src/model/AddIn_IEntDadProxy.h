#pragma once
// The contract between the host and a family of data-entry screens. The
// template access object creates the template's contract object by class
// name; the host (opening a plan, the plan properties dialog, printing)
// reaches the screens and the data-entry side of the plan workbook only
// through these operations. The data-entry framework installs the real
// families' factory; without it the minimal object below answers every
// operation with "nothing done".
#include "model/IFormularioED.h"
#include "model/TInconsistencia.h"

#include <QString>
#include <functional>
#include <memory>

class TMain;
class QWidget;
namespace bv::sheet {
class Workbook;
}

class AddIn_IEntDadProxy {
public:
    virtual ~AddIn_IEntDadProxy() = default;

    // A screen became the active window: the current topic is no longer in
    // step with its store and the edit-change handler runs.
    virtual void MensagemEntradaDeDadosAtivada();
    // The application object, shared by every contract object of both
    // families (one reference for all).
    virtual void SetMainObject(TMain* principal);
    virtual TMain* MainObject() const;
    // The screen of a data-entry topic key (compared in upper case): the
    // loaded one, unless P_Novo asks for a new instance; none for a key the
    // family does not know. The family keeps the screen; the caller never
    // deletes it.
    virtual IFormularioED* GetFormularioEntradaDeDados(const QString& P_key, bool P_Novo = false);
    // The same screen for a consistency check, which only reads it: handed
    // out as it stands, never brought in line with the plan's settings
    // first (that would rewrite what the user typed behind a question the
    // screen has open).
    virtual IFormularioED* GetFormularioConsulta(const QString& P_key);
    virtual bool AtualizaED(bv::sheet::Workbook& P_F1Ori, bv::sheet::Workbook& P_F1Dest);
    virtual bool PreparaPlanilhaED(bv::sheet::Workbook& P_F1Ori, bv::sheet::Workbook& P_F1Dest);
    // Consistency of the current screen / of every screen.
    virtual std::unique_ptr<TInconsistencia> ConsisteED(bool P_ApenasAtual = false);
    virtual std::unique_ptr<TInconsistencia> ConsisteTodasED();

    // --- shaping of the plan workbook (TMain::Planilha) and of print copies ---
    // Each answers false when one of its steps reported a failure (the
    // step reports it itself and the following steps still run).
    virtual bool EscondeLinhasColunasNaoUsadas(bool P_EscondeProdutos = true,
                                               bool P_EscondeEmprestimos = true);
    virtual bool LimpaPlanilhasProdutos();
    virtual bool EscondeLinhasImpressaoPlanilha(bv::sheet::Workbook& P_Planilha);
    virtual bool EscondeLinhasOcultas(bv::sheet::Workbook& P_Planilha);
    virtual bool EscondeAnosVisualizacao(bv::sheet::Workbook& P_Planilha, int P_Periodo);
    virtual bool EscondeAnosPerPlanejamentoImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo);
    virtual bool EscondeAnosImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo);
    virtual bool EscondeMesesImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo);
    virtual bool EscondeTituloVisualizacao(bv::sheet::Workbook& P_Planilha, bool P_Esconde);
    // Clears the stored values of the years beyond the open plan's period.
    virtual bool ZeraEDsPerPlanejamento();
    virtual bool EscondeColunas(bv::sheet::Workbook& P_Planilha, int P_Periodo);

    // Unloads the family's screens; ignores every error and may be called
    // again.
    virtual void Free() = 0;
};

// The object of either family while the data-entry framework is not
// installed: it keeps the shared main object and does nothing else.
class AddIn_EntDadMinimo : public AddIn_IEntDadProxy {
public:
    explicit AddIn_EntDadMinimo(bool simplificado) : m_simplificado(simplificado) {}
    ~AddIn_EntDadMinimo() override { Free(); }
    bool Simplificado() const { return m_simplificado; }
    void Free() override {}

private:
    bool m_simplificado;
};

// The shared main object as the framework and the screens read it: the one
// reference every contract object sets.
TMain* MainObjectED();

// Creates the contract object of a class name (compared in upper case); no
// object for a name that names neither family.
using FabricaEntDad = std::function<std::unique_ptr<AddIn_IEntDadProxy>(const QString& classe)>;
std::unique_ptr<AddIn_IEntDadProxy> CriaEntradaDeDados(const QString& classe);
// Replaces the factory (the data-entry framework installs the real families);
// an empty function restores the minimal one.
void DefineFabricaEntDad(FabricaEntDad fabrica);
