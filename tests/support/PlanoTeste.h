#pragma once
// Plan files for tests and benchmarks, made from the program's empty plan as
// the new-plan command makes them (DefinePastaPrograma first): a plan of the
// template with 2 products over the fourth planning period from March 2031,
// unless the caller says otherwise. Header-only: it needs the model layer,
// which the tests of the platform layers do not link.
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

struct PlanoTeste {
    QString modelo = QStringLiteral("UNIVERSAL");
    int produtos = 2;
    int periodo = 4;
    QString senha; // none when empty
    QString nome;  // the plan's title; empty keeps the new-plan default
    QDate inicio = QDate(2031, 3, 1);
};

// Makes <pasta>/<arquivo> (a name ending in ".plnx") and answers its path;
// empty when it could not be made.
inline QString CriaPlanoTeste(const QString& pasta, const QString& arquivo, const PlanoTeste& plano = {})
{
    TPropriedadesPlano p;
    p.pasta = pasta;
    p.arquivo = arquivo;
    p.modelo = plano.modelo;
    if (!plano.nome.isEmpty())
        p.nome = plano.nome;
    p.dataInicioPlano = plano.inicio;
    p.qtdProdutos = plano.produtos;
    p.periodo = plano.periodo;
    if (!plano.senha.isEmpty())
        p.senhaNova = plano.senha;
    bv::db::Database bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    if (!bd.isOpen())
        return QString();
    bd.close();
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}
