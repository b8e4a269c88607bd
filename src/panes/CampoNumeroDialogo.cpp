#include "panes/CampoNumeroDialogo.h"

#include "foundation/mdlRegional.h"
#include "widgets/CampoNumero.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace campodialogo {

namespace {

class CampoDialogo : public CampoNumero {
public:
    CampoDialogo(QLineEdit* campo, NumeroED tipo, QWidget* foco) : CampoNumero(campo, tipo, foco)
    {
        // A refusal stands for the click that left the field (OK, say)
        // only: the focus going on anywhere else forgets it.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
            if (!m_recusou)
                return;
            if (!m_focoDepois)
                m_focoDepois = agora;
            else if (agora != m_focoDepois)
                m_recusou = false;
        });
    }

    bool m_recusou = false;         // the last departure refused the entry
    QPointer<QWidget> m_focoDepois; // where the focus went then

    // A blank entry is left to the dialog's own checks; a number shows
    // without grouping.
    bool Confirma() override
    {
        if (!Editado())
            return true;
        QString entrada = Campo()->text().trimmed();
        if (entrada.isEmpty()) {
            DefineTexto(QString());
        } else if (!Validador().Aceita(entrada)) {
            Recusa(Campo()->text());
            return false;
        } else {
            bool ok = false;
            const double v = LeNumeroUsuario(entrada, &ok);
            QLocale l = LocalUsuario();
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            DefineTexto(v == std::floor(v) ? QString::number(qint64(v)) : l.toString(v, 'g', 15));
        }
        return true;
    }

protected:
    void AoEntrar(Qt::FocusReason) override { m_recusou = false; }
    void AoDigitar() override { m_recusou = false; }
    void AoRecusar() override
    {
        m_recusou = true;
        m_focoDepois = nullptr;
    }
};

CampoDialogo* mecanismo(const QLineEdit* campo)
{
    return dynamic_cast<CampoDialogo*>(CampoNumero::De(campo));
}

} // namespace

QLineEdit* Prepara(QLineEdit* campo, NumeroED tipo, double minimo, double maximo, QWidget* foco)
{
    auto* m = new CampoDialogo(campo, tipo, foco);
    m->Validador().DefineFaixa(minimo, maximo);
    return campo;
}

void DefineFaixa(QLineEdit* campo, double minimo, double maximo)
{
    if (CampoDialogo* m = mecanismo(campo))
        m->Validador().DefineFaixa(minimo, maximo);
}

bool AcabouDeRecusar(QLineEdit* campo)
{
    CampoDialogo* m = mecanismo(campo);
    if (!m || !m->m_recusou)
        return false;
    m->m_recusou = false;
    return true;
}

QString UltimaDica(const QLineEdit* campo)
{
    const CampoDialogo* m = mecanismo(campo);
    return m ? m->UltimaDica() : QString();
}

} // namespace campodialogo
