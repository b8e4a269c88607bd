// The program's file dialogs list the files' dates and sizes the Brazilian
// way, whatever the desktop's language.
#include "foundation/mdlRegional.h"
#include "shell/SeletorArquivo.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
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

// The detail list shows a whole date, year and all, and a whole size at the
// dialog's own widths, and its kinds speak Portuguese whatever the
// desktop's language: "Pasta", never "Folder".
TEST(SeletorArquivo, ColunasInteirasETiposEmPortugues)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // the desktop's
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Planos antigos")));
    const std::pair<const char*, int> arquivos[] = {
        {"Padaria.plnx", 147711}, {"Balanco.pdf", 900}, {"LEIAME", 10}};
    for (const auto& [nome, tamanho] : arquivos) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamanho, 'x'));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2027, 12, 28), QTime(23, 58)), QFileDevice::FileModificationTime));
    }
    {
        SeletorArquivo d(nullptr, QStringLiteral("Abrir"), pasta.path(),
                         QStringLiteral("Todos os arquivos (*)"));
        d.setViewMode(QFileDialog::Detail);
        d.resize(640, 420); // the dialog's own size, at its smallest
        d.show();
        EXPECT_EQ(textoNaLista(d, QStringLiteral("Planos antigos"), 2), QStringLiteral("Pasta"));
        EXPECT_EQ(textoNaLista(d, QStringLiteral("Padaria.plnx"), 2), QStringLiteral("Plano do Bravento"));
        EXPECT_EQ(textoNaLista(d, QStringLiteral("Balanco.pdf"), 2), QStringLiteral("Arquivo PDF"));
        EXPECT_EQ(textoNaLista(d, QStringLiteral("LEIAME"), 2), QStringLiteral("Arquivo"));
        EXPECT_EQ(textoNaLista(d, QStringLiteral("Padaria.plnx"), 1), QStringLiteral("144,25 KiB"));
        EXPECT_EQ(textoNaLista(d, QStringLiteral("Padaria.plnx"), 3), QStringLiteral("28/12/2027 23:58"));
        auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(lista, nullptr);
        // What each column's widest text asks for, margins included.
        const QAbstractItemView* vista = lista;
        for (int coluna = 1; coluna <= 3; ++coluna)
            EXPECT_GE(lista->columnWidth(coluna), vista->sizeHintForColumn(coluna)) << "column " << coluna;
        d.reject();
    }
    QLocale::setDefault(antes);
}
