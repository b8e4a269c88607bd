// Makes a plan file for end-to-end runs of the real program with the plan
// storage's own operations: criar_plano_exemplo <folder> [template] [name]
// (the bakery unless a name is given; the file is named after the plan).
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "uso: criar_plano_exemplo <pasta> [modelo] [nome]\n");
        return 2;
    }
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    TPropriedadesPlano p;
    p.pasta = a.at(1);
    p.arquivo = QStringLiteral("Padaria Pao Quente.plnx");
    p.modelo = a.size() > 2 ? a.at(2) : QStringLiteral("UNIVERSAL");
    p.nome = QStringLiteral("Padaria Pão Quente");
    p.nomeEmpresa = QStringLiteral("Pão Quente Ltda.");
    if (a.size() > 3) {
        p.nome = a.at(3);
        p.arquivo = a.at(3) + QStringLiteral(".plnx");
        p.nomeEmpresa = a.at(3) + QStringLiteral(" Ltda.");
    }
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = 3;
    auto bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    if (!bd.isOpen())
        return 1;
    bd.close();
    std::printf("%s\n", qPrintable(CaminhoNovoPlano(p.pasta, p.arquivo)));
    return 0;
}
