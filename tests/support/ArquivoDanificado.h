#pragma once
// Damage done on purpose to a closed database file, as a disk or a program
// gone wrong leaves it. Header-only: the tests of the database layer use it
// too.
#include "platform/db/Database.h"

#include <QFile>
#include <QString>

// Leaves the rows that `apaga` (a DELETE statement) would delete in the
// table, and takes them out of the index `indice` alone: the index's root
// page is replaced by the same page of a copy where the rows were deleted.
// The index must fit in one page (a few rows). False when it could not be
// done.
inline bool TiraLinhasDoIndice(const QString& caminho, const QString& indice, const QString& apaga)
{
    const QString copia = caminho + QStringLiteral(".copia");
    QFile::remove(copia);
    if (!QFile::copy(caminho, copia))
        return false;
    qint64 pagina = 0, tamanho = 0;
    try {
        bv::db::Database bd = bv::db::Database::open(copia, bv::db::OpenMode::Exclusive);
        pagina = bv::db::asLong(
            bd.scalar(QStringLiteral("select rootpage from sqlite_master where type = 'index' and name = ?"),
                      {indice}));
        tamanho = bv::db::asLong(bd.scalar(QStringLiteral("pragma page_size")));
        bd.execute(apaga);
        if (bd.changes() == 0)
            return false;
        bd.close();
    } catch (const bv::db::Error&) {
        QFile::remove(copia);
        return false;
    }
    QFile de(copia), para(caminho);
    if (pagina < 2 || !de.open(QIODevice::ReadOnly) || !para.open(QIODevice::ReadWrite))
        return false;
    de.seek((pagina - 1) * tamanho);
    const QByteArray bytes = de.read(tamanho);
    de.close();
    QFile::remove(copia);
    para.seek((pagina - 1) * tamanho);
    return bytes.size() == tamanho && para.write(bytes) == tamanho;
}

// Leaves the header as an older writer may: its page count (offset 28) zero
// and no longer trusted, the "valid for" number (offset 92) differing from
// the change counter (offset 24). SQLite then counts the pages itself, and
// the first transaction committed on the file writes the header anew. False
// when the file could not be changed.
inline bool DesatualizaCabecalho(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray cabecalho = f.read(100);
    if (cabecalho.size() != 100)
        return false;
    cabecalho[30] = 0;
    cabecalho[31] = 0;
    cabecalho[95] = char(cabecalho[27] ^ 0x5a);
    f.seek(0);
    return f.write(cabecalho) == 100;
}
