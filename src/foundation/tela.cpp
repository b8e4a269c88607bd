#include "foundation/tela.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QVariant>

namespace {
QList<QPointer<QObject>>& lista()
{
    static QList<QPointer<QObject>> forms;
    return forms;
}

void limpa()
{
    lista().removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}
} // namespace

void RegistraForm(QObject* form)
{
    if (!form)
        return;
    limpa();
    for (const auto& p : lista())
        if (p == form)
            return;
    lista().append(form);
}

void RetiraForm(QObject* form)
{
    lista().removeIf([form](const QPointer<QObject>& p) { return p.isNull() || p == form; });
}

QList<QObject*> FormsCarregados()
{
    limpa();
    QList<QObject*> r;
    for (const auto& p : lista())
        r.append(p.data());
    return r;
}

QString NomeForm(const QObject* form)
{
    if (!form)
        return QString();
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                        : form->objectName();
}

QObject* ObtemForm(const QString& nome)
{
    const QList<QObject*> forms = FormsCarregados();
    for (qsizetype i = 1; i < forms.size(); ++i)
        if (QString::compare(NomeForm(forms[i]), nome, Qt::CaseInsensitive) == 0)
            return forms[i];
    return nullptr;
}

bool FormCarregado(const QString& nome)
{
    return ObtemForm(nome) != nullptr;
}

void DescarregaForm(QObject* form)
{
    if (!form)
        return;
    const QList<QObject*> forms = FormsCarregados();
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        if (forms[i] == form) {
            RetiraForm(form);
            QMetaObject::invokeMethod(form, "close");
            return;
        }
    }
}

void ReposicionaForm(QObject* form, const QSize& tela)
{
    if (!form || !tela.isValid())
        return;
    const QVariant v = form->property("pos");
    if (!v.isValid())
        return;
    const QPoint p = v.toPoint();
    const int x = static_cast<int>(tela.width() / 640.0 * p.x());
    const int y = static_cast<int>(tela.height() / 480.0 * p.y());
    form->setProperty("pos", QPoint(x, y));
}

void ReposicionaForm(QObject* form)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (s)
        ReposicionaForm(form, s->size());
}

void SelecionaTexto(QObject* campo)
{
    if (campo)
        QMetaObject::invokeMethod(campo, "selectAll");
}

bool PastaExiste(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}
