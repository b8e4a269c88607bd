#pragma once
// The two families of the data-entry contract: the detailed, monthly family
// (AddUni_) and the simplified, yearly one (AddSimp_). Both reach the open
// plan and its workbook through the shared main object. Each object keeps
// the registry of the screens its family handed out and releases them all in
// Free. The screens come from whoever creates the object (the families sit
// above this framework: see dataentry/EntradaDeDados.h).
#include "dataentry/framework/RegistroFormulariosED.h"
#include "model/AddIn_IEntDadProxy.h"

struct ProdutosPlano;

class clsEntDadProxyComum : public AddIn_IEntDadProxy {
public:
    clsEntDadProxyComum(const std::vector<TelaED>& telas, bool avisaChaveDesconhecida);
    void MensagemEntradaDeDadosAtivada() override;
    IFormularioED* GetFormularioEntradaDeDados(const QString& P_key, bool P_Novo = false) override;
    IFormularioED* GetFormularioConsulta(const QString& P_key) override;
    bool AtualizaED(bv::sheet::Workbook& P_F1Ori, bv::sheet::Workbook& P_F1Dest) override;
    bool PreparaPlanilhaED(bv::sheet::Workbook& P_F1Ori, bv::sheet::Workbook& P_F1Dest) override;
    std::unique_ptr<TInconsistencia> ConsisteED(bool P_ApenasAtual = false) override;
    std::unique_ptr<TInconsistencia> ConsisteTodasED() override;
    // A smaller product count: the stored values of the dropped products are
    // cleared when the plan is reopened; nothing is done here.
    bool LimpaPlanilhasProdutos() override { return false; }
    bool EscondeColunas(bv::sheet::Workbook&, int) override { return true; }
    // Releases every screen this object handed out; may run again.
    void Free() override { m_registro.Libera(); }
    RegistroFormulariosED& Registro() { return m_registro; }

protected:
    // The open plan's workbook and counts; false when there is no plan or
    // its workbook holds no sheets (a plan without spreadsheet topics).
    bool PlanoAtual(bv::sheet::Workbook*& wb, ProdutosPlano& prod, int& periodo) const;
    // The template's first data-entry sheet, or 0 without a plan.
    int PrimeiraPastaED() const;

private:
    RegistroFormulariosED m_registro;
};

class AddUni_clsEntDadProxy : public clsEntDadProxyComum {
public:
    explicit AddUni_clsEntDadProxy(const std::vector<TelaED>& telas) : clsEntDadProxyComum(telas, true) {}
    ~AddUni_clsEntDadProxy() override { Free(); }
    bool EscondeLinhasColunasNaoUsadas(bool P_EscondeProdutos = true,
                                       bool P_EscondeEmprestimos = true) override;
    bool EscondeLinhasImpressaoPlanilha(bv::sheet::Workbook& P_Planilha) override;
    bool EscondeLinhasOcultas(bv::sheet::Workbook& P_Planilha) override;
    bool EscondeAnosVisualizacao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeAnosPerPlanejamentoImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeAnosImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeMesesImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeTituloVisualizacao(bv::sheet::Workbook& P_Planilha, bool P_Esconde) override;
    bool ZeraEDsPerPlanejamento() override;
};

// The yearly workbook carries the same control sheet: its year columns
// follow the period on screen and in print like the detailed ones, and the
// values beyond the period are cleared. It has no months and no always
// hidden rows, so those operations change nothing.
class AddSimp_clsEntDadProxy : public clsEntDadProxyComum {
public:
    explicit AddSimp_clsEntDadProxy(const std::vector<TelaED>& telas) : clsEntDadProxyComum(telas, false) {}
    ~AddSimp_clsEntDadProxy() override { Free(); }
    bool EscondeLinhasColunasNaoUsadas(bool P_EscondeProdutos = true,
                                       bool P_EscondeEmprestimos = true) override;
    bool EscondeLinhasImpressaoPlanilha(bv::sheet::Workbook& P_Planilha) override;
    bool EscondeLinhasOcultas(bv::sheet::Workbook&) override { return true; }
    bool EscondeAnosVisualizacao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeAnosPerPlanejamentoImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeAnosImpressao(bv::sheet::Workbook& P_Planilha, int P_Periodo) override;
    bool EscondeMesesImpressao(bv::sheet::Workbook&, int) override { return true; }
    bool EscondeTituloVisualizacao(bv::sheet::Workbook& P_Planilha, bool P_Esconde) override;
    bool ZeraEDsPerPlanejamento() override;
};
