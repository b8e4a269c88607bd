#pragma once
// A plan open in the application object for the data-entry benchmarks: the
// real template database and workbook, headless windows (opening a plan
// loads the navigator, so it needs them) and a prompt that answers every
// box with its default and prints errors.
#include "JanelasTeste.h"
#include "app/TMain.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"
#include "model/NovoPlano.h"
#include "model/TDAOBravento.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

class PromptBench : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro& r) override { std::fprintf(stderr, "erro: %s\n", qPrintable(r.mensagem)); }
};

class PlanoBench {
public:
    // A new plan of the template with ten products, opened.
    explicit PlanoBench(const QString& modelo)
    {
        main.DefineJanelas(&janelas);
        main.SetBDBravento(
            bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
        main.load();
        DefinePrincipal(&main);
        TPropriedadesPlano p;
        p.pasta = pasta.path();
        p.arquivo = modelo + QStringLiteral(".plnx");
        p.modelo = modelo;
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = 10;
        CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb")).close();
        aberto = main.PlanoAbrirRecentFile(CaminhoNovoPlano(p.pasta, p.arquivo)) && main.PlanoAberto() &&
                 main.PlanilhaCarregada();
    }
    ~PlanoBench()
    {
        if (main.PlanoAberto())
            main.PlanoFechar();
        DefinePrincipal(nullptr);
    }

    QTemporaryDir pasta;
    JanelasTeste janelas;
    TMain main;
    bool aberto = false;
};

// The process set-up of a data-entry benchmark's main(), after the
// application object (made with QT_QPA_PLATFORM=offscreen).
inline void PreparaBench()
{
    static QTemporaryDir temporarios, configuracao;
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    DefineServicoMensagens(std::make_unique<PromptBench>());
    DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
