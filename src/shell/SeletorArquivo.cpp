#include "shell/SeletorArquivo.h"

#include "foundation/mdlRegional.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The file list's size and date columns in the program's locale.
class DatasLocais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel());
        if (papel != Qt::DisplayRole || !arquivos || !indice.isValid())
            return QIdentityProxyModel::data(indice, papel);
        const QModelIndex origem = mapToSource(indice);
        switch (indice.column()) {
        case 1:
            if (arquivos->isDir(origem))
                return QIdentityProxyModel::data(indice, papel);
            return LocalUsuario().formattedDataSize(arquivos->size(origem));
        case 3: {
            const QDateTime quando = arquivos->lastModified(origem);
            if (!quando.isValid())
                return QString();
            return LocalUsuario().toString(quando, QStringLiteral("dd/MM/yyyy HH:mm"));
        }
        default:
            return QIdentityProxyModel::data(indice, papel);
        }
    }
};

const char* const ChavePastaFiguras = "Pastas/Figuras";

QSettings configuracao()
{
    return QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"));
}

} // namespace

SeletorArquivo::SeletorArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                               const QString& filtro)
    : QFileDialog(pai, titulo, pasta, filtro)
{
    // The desktop's own dialog would speak the desktop's language.
    setOption(QFileDialog::DontUseNativeDialog);
    setLocale(LocalUsuario());
    setProxyModel(new DatasLocais(this));
}

QString SeletorArquivo::Abrir(QWidget* pai, const QString& titulo, const QString& pasta,
                              const QString& filtro)
{
    SeletorArquivo d(pai, titulo, pasta, filtro);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

QString SeletorArquivo::Gravar(QWidget* pai, const QString& titulo, const QString& caminho,
                               const QString& filtro, bool confirmarSobrescrever)
{
    SeletorArquivo d(pai, titulo, caminho, filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, !confirmarSobrescrever);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

QString SeletorArquivo::Pasta(QWidget* pai, const QString& titulo, const QString& pasta)
{
    SeletorArquivo d(pai, titulo, pasta);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

QString PastaFiguras()
{
    const QString ultima = configuracao().value(QLatin1String(ChavePastaFiguras)).toString();
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir())
        return ultima;
    for (const auto lugar : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString p = QStandardPaths::writableLocation(lugar);
        if (!p.isEmpty() && QFileInfo(p).isDir())
            return p;
    }
    return QDir::homePath();
}

void LembraPastaFiguras(const QString& arquivo)
{
    if (arquivo.isEmpty())
        return;
    configuracao().setValue(QLatin1String(ChavePastaFiguras), QFileInfo(arquivo).absolutePath());
}
