// The program's file dialogs list the files' dates and sizes the Brazilian
// way, whatever the desktop's language.
#include "foundation/mdlRegional.h"
#include "shell/SeletorArquivo.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The text of column `coluna` of the dialog's detail list on the row of
// `nome`, once the list has read the folder.
QString textoNaLista(QFileDialog& d, const QString& nome, int coluna)
{
    auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!lista)
        return QStringLiteral("(sem lista)");
    QAbstractItemModel* m = lista->model();
    QModelIndex achado;
    const bool lido = QTest::qWaitFor(
        [&] {
            const QModelIndex raiz = lista->rootIndex();
            for (int r = 0; r < m->rowCount(raiz); ++r)
                if (m->index(r, 0, raiz).data().toString() == nome)
                    achado = m->index(r, coluna, raiz);
            return achado.isValid() && !achado.data().toString().isEmpty();
        },
        10000);
    return lido ? achado.data().toString() : QStringLiteral("(não listado)");
}

} // namespace

TEST(SeletorArquivo, DataETamanhoComoNoBrasil)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Padaria.plnx"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1536, 'x'));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(13, 7)), QFileDevice::FileModificationTime));
    f.close();

    // The plan dialogs and the picture dialog are all this one.
    SeletorArquivo d(nullptr, QStringLiteral("Abrir"), pasta.path(), QStringLiteral("Bravento 10! (*.plnx)"));
    d.setViewMode(QFileDialog::Detail);
    d.show();
    EXPECT_EQ(textoNaLista(d, QStringLiteral("Padaria.plnx"), 3), QStringLiteral("05/03/2026 13:07"));
    EXPECT_EQ(textoNaLista(d, QStringLiteral("Padaria.plnx"), 1), QStringLiteral("1,50 KiB"));
    EXPECT_EQ(d.locale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    d.reject();
}
