#include "dataentry/framework/FormularioEDIndisponivel.h"

#include "dataentry/framework/RegistroFormulariosED.h"

#include <QLabel>
#include <QVBoxLayout>

FormularioEDIndisponivel::FormularioEDIndisponivel(const QString& nomeFormulario, QWidget* parent)
    : FormularioED(nomeFormulario, parent)
{
    auto* aviso = new QLabel(QString::fromUtf8(Aviso), this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(aviso);
}

TelaED TelaIndisponivel(const QStringList& chaves, const QString& nomeFormulario, bool refresh)
{
    TelaED t;
    t.chaves = chaves;
    t.nomeFormulario = nomeFormulario;
    t.refresh = refresh;
    t.cria = [nomeFormulario] { return std::make_unique<FormularioEDIndisponivel>(nomeFormulario); };
    return t;
}
