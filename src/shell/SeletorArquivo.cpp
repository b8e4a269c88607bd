#include "shell/SeletorArquivo.h"

#include "foundation/mdlRegional.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>

namespace {

// What the kind column says of a file: its own words for a plan, else
// "Arquivo" and its extension, in Portuguese whatever the desktop's
// language (the file list asks the desktop's).
QString tipoDoArquivo(const QFileInfo& arquivo)
{
    if (arquivo.isDir())
        return QStringLiteral("Pasta");
    const QString extensao = arquivo.suffix();
    if (extensao.compare(QLatin1String("plnx"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Plano do Bravento");
    return extensao.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + extensao.toUpper();
}

// The widest texts of the size, kind and date columns.
const char* const MaiorTamanho = "1.023,99 KiB";
const char* const MaiorTipo = "Plano do Bravento";
const char* const MaiorData = "28/08/2088 08:08";

// The file list's size, kind and date columns in the program's locale.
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
        case 2:
            return tipoDoArquivo(arquivos->fileInfo(origem));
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
    // Columns as wide as a size, a kind and a date with its four-digit
    // year, whole (the dialog makes them as wide as an American short date).
    if (auto* lista = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* cabecalho = lista->header();
        const QFontMetrics fm(lista->font());
        // The cell's margins and a little air.
        const int margens =
            2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1) + 8;
        const std::pair<int, const char*> colunas[] = {{1, MaiorTamanho}, {2, MaiorTipo}, {3, MaiorData}};
        for (const auto& [coluna, texto] : colunas)
            cabecalho->resizeSection(
                coluna, std::max({cabecalho->sectionSize(coluna), cabecalho->sectionSizeHint(coluna),
                                  fm.horizontalAdvance(QString::fromUtf8(texto)) + margens}));
    }
}

void SeletorArquivo::showEvent(QShowEvent* evento)
{
    QFileDialog::showEvent(evento);
    if (m_ajustado)
        return;
    m_ajustado = true;
    // The dialog as wide as the list's columns need, within the screen, so
    // that the dates show without scrolling sideways.
    auto* lista = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!lista || !lista->isVisible())
        return;
    const QHeaderView* cabecalho = lista->header();
    int colunas = 0;
    for (int c = 0; c < cabecalho->count(); ++c)
        if (!cabecalho->isSectionHidden(c))
            colunas += cabecalho->sectionSize(c);
    const int falta = colunas - lista->viewport()->width();
    const int tela = screen() ? screen()->availableGeometry().width() * 9 / 10 : width();
    if (falta > 0 && width() < tela)
        resize(std::min(tela, width() + falta), height());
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
