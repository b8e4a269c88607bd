#include "shell/FormulariosEdicao.h"

#include "panes/frmConsistencia.h"
#include "panes/frmConsultoria.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmExibeTexto.h"
#include "panes/frmMaisInfo.h"
#include "panes/frmNavegador.h"
#include "shell/FrmCorFonte.h"
#include "shell/MDIBravento.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QWidget* envolve(QWidget* conteudo, const QString& nome, QWidget* pai)
{
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    conteudo->setParent(w);
    l->addWidget(conteudo);
    return w;
}
} // namespace

QWidget* FabricaFormulariosPadrao::Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai)
{
    switch (qual) {
    case Formulario::Navegador:
        return new frmNavegador(pai);
    case Formulario::Orientacao:
        return new frmExibeTexto(QStringLiteral("frmExibeTexto"), pai);
    case Formulario::Exemplo:
        return new frmExibeTexto(QStringLiteral("frmExibeTextoExemplo"), pai);
    case Formulario::Consultoria:
        return new frmConsultoria(pai);
    case Formulario::MaisInfo:
        return new frmMaisInfo(pai);
    case Formulario::Anotacao:
        return new frmAnotacao(aplicacao, pai);
    case Formulario::Consistencia:
        return new frmConsistencia(pai);
    case Formulario::EdicaoED: {
        auto* rotulo = new QLabel;
        rotulo->setAlignment(Qt::AlignCenter);
        return envolve(rotulo, QStringLiteral("frmEdicaoED"), pai);
    }
    case Formulario::EdicaoTexto:
        return new frmEdicaoTexto(&ComandosEditorTexto(), pai);
    case Formulario::EdicaoPlanilha: {
        auto* grade = new QTableWidget(60, 20);
        grade->setObjectName(QStringLiteral("fPlanilha"));
        return envolve(grade, QStringLiteral("frmEdicaoPlanilha"), pai);
    }
    }
    return nullptr;
}

namespace {

class ComandosShell final : public IComandosEditorTexto {
public:
    QComboBox* ComboFontes() const override
    {
        TBarraComandos* b = BarraComandos();
        return b ? b->ComboFontes() : nullptr;
    }
    QComboBox* ComboTamanhos() const override
    {
        TBarraComandos* b = BarraComandos();
        return b ? b->ComboTamanhos() : nullptr;
    }
    QAction* Acao(int id) const override { return AcaoComando(id); }
    QMenu* MenuContexto() const override { return MenusContexto(); }
    int CorEscolhida() const override
    {
        TBarraComandos* b = BarraComandos();
        return b && b->Paleta() ? b->Paleta()->Tag() : -1;
    }
    QColor CorPaleta(int indice) const override { return ::CorPaleta(indice); }
    void DefineFlagManual(bool valor) override
    {
        if (MDIBravento* j = JanelaPrincipal())
            j->DefineFlagManual(valor);
    }
};

} // namespace

IComandosEditorTexto& ComandosEditorTexto()
{
    static ComandosShell comandos;
    return comandos;
}
