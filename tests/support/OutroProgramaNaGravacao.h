#pragma once
// Another program writing into a database file while this one saves it.
// While installed, every connection the process opens goes through SQLite's
// default file system with one thing added: once armed, right after the
// next write a connection makes to a main database file, the armed action
// runs (once), as if another program wrote into the file at that moment.
// The action runs real programs (cp, truncate, dd), so that nothing of this
// process touches the file's locks.
#include <QProcess>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

class OutroProgramaNaGravacao {
public:
    OutroProgramaNaGravacao()
    {
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "bv-outro-programa";
        s_vfs.xOpen = abre;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~OutroProgramaNaGravacao()
    {
        s_acao = nullptr;
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_base, 1);
    }
    OutroProgramaNaGravacao(const OutroProgramaNaGravacao&) = delete;
    OutroProgramaNaGravacao& operator=(const OutroProgramaNaGravacao&) = delete;

    void arma(std::function<void()> acao) { s_acao = std::move(acao); }
    bool armado() const { return static_cast<bool>(s_acao); }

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
        const int rc = s_metodosReais->xWrite(f, dados, n, onde);
        if (s_acao) {
            const auto acao = std::move(s_acao);
            s_acao = nullptr;
            acao();
        }
        return rc;
    }

    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline const sqlite3_io_methods* s_metodosReais = nullptr;
    static inline sqlite3_io_methods s_metodos{};
    static inline std::function<void()> s_acao;
};
