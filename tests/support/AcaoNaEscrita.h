#pragma once
// Something done at a write of this process to a database file, from inside
// SQLite: a program killed in the middle of a page, or another program
// writing into, removing or replacing the file right after a save's first
// page reached it. While an AcaoNaEscrita lives, every connection the
// process opens goes through SQLite's default file system with one thing
// added: each write to a main database file is handed to the action, which
// writes what it wants of it (all, part or nothing) and answers SQLite's
// result. Without an action the write goes through as it came.
//
// The other program is a real one (cp, mv, rm, dd, truncate), run to its
// end: nothing of this process touches the file's locks.
#include <QProcess>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

class AcaoNaEscrita {
public:
    // One write as SQLite asked for it.
    struct Escrita {
        sqlite3_file* arquivo;
        const void* dados;
        int tamanho;
        sqlite3_int64 onde;
        // Writes its first `n` bytes; SQLite's result.
        int escreve(int n) const { return s_metodosReais->xWrite(arquivo, dados, n, onde); }
        int escreve() const { return escreve(tamanho); }
    };
    using Acao = std::function<int(const Escrita&)>;

    explicit AcaoNaEscrita(Acao acao = {})
    {
        s_acao = std::move(acao);
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "bv-acao-na-escrita";
        s_vfs.xOpen = abre;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~AcaoNaEscrita()
    {
        s_acao = nullptr;
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_base, 1);
    }
    AcaoNaEscrita(const AcaoNaEscrita&) = delete;
    AcaoNaEscrita& operator=(const AcaoNaEscrita&) = delete;

    void define(Acao acao) { s_acao = std::move(acao); }
    // Once: right after the next write has reached the file, `depois` runs,
    // as another program doing something to the file at that moment.
    void depoisDaProxima(std::function<void()> depois)
    {
        s_acao = [depois = std::move(depois)](const Escrita& e) {
            const int rc = e.escreve();
            s_acao = nullptr;
            depois();
            return rc;
        };
    }
    bool armada() const { return static_cast<bool>(s_acao); }

    // Runs a program to its end, as the other program.
    static void executa(const QString& programa, const QStringList& argumentos)
    {
        EXPECT_EQ(QProcess::execute(programa, argumentos), 0) << programa.toStdString();
    }

private:
    static int abre(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida)
    {
        const int rc = s_base->xOpen(s_base, nome, f, flags, saida);
        if (rc != SQLITE_OK || !f->pMethods || !(flags & SQLITE_OPEN_MAIN_DB))
            return rc;
        if (!s_metodosReais) {
            s_metodosReais = f->pMethods;
            s_metodos = *f->pMethods;
            s_metodos.xWrite = escreve;
        }
        if (f->pMethods == s_metodosReais)
            f->pMethods = &s_metodos;
        return rc;
    }
    static int escreve(sqlite3_file* f, const void* dados, int n, sqlite3_int64 onde)
    {
        const Escrita e{f, dados, n, onde};
        // A copy: the action may put another in its place, or none.
        const Acao acao = s_acao;
        return acao ? acao(e) : e.escreve();
    }

    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline const sqlite3_io_methods* s_metodosReais = nullptr;
    static inline sqlite3_io_methods s_metodos{};
    static inline Acao s_acao;
};
