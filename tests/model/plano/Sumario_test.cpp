// A plan of a short template: loading with its template and items, the
// summary by product count, the parameters sheet, and a full save and reopen.
#include "ApoioPlano.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/ValoresPlano.h"

#include <QDir>
#include <QFile>
#include <map>

namespace {

// The template TESTE: outline position, code, class, level, parent, minimum
// product count. 9003 is its spreadsheet (workbook) topic.
const char* const EsquemaTeste = R"SQL(
insert into Modelo (ModNom, ModSis, ModDscRes, ModDsc, ModIco, ModTopPla, ModEntDadPla, ModWBNom, ModWBENom, ModClsNom, ModMaxpro, ModhelpFile)
  select 'TESTE', ModSis, 'Teste', ModDsc, ModIco, 9003, ModEntDadPla, ModWBNom, ModWBENom, ModClsNom, 3, ModhelpFile from Modelo where ModNom = 'PIC';
insert into ModeloPropriedade select 'TESTE', PrpNom, PrpVal from ModeloPropriedade where ModNom = 'PIC';
insert into Topico (TopCod, Topsis, TopNom, TopTip) values
  (9001, 0, 'Apresentação', 'T'), (9002, 0, 'Nunca incluído', 'T'), (9003, 0, 'Projeções', 'P'),
  (9004, 0, 'Custos', 'E'), (9005, 0, 'Só com três produtos', 'T'), (9006, 0, 'Outra planilha', 'P');
insert into TopicoModelo (ModNom, TopCod, TmdTip, TmdOrd, TMdPai, TMdNiv, TMdMinPro, toptit, TopContextID, TopPlaInd, TopStaDef) values
  ('TESTE', 9001, 'P', 1, 0, 1, 0, 'Apresentação', 'C1', 0, 1),
  ('TESTE', 9002, '', 2, 9001, 2, -1, 'Nunca incluído', 'C2', 0, null),
  ('TESTE', 9003, 'P', 3, 0, 1, 0, 'Projeções', 'C3', 2, null),
  ('TESTE', 9004, '', 4, 9003, 2, 2, 'Custos', 'C4', 3, 4),
  ('TESTE', 9005, 'P', 5, 0, 1, 3, 'Só com três produtos', 'C5', 0, null),
  ('TESTE', 9006, 'P', 6, 0, 1, 0, 'Outra planilha', 'C6', 4, null);
insert into TopicoParametro (TopCod, ParCod, TpaSai, TpaCel) values
  (9003, 'ConNomEmp', 0, 'B3'), (9003, 'ConDatIni', 0, 'B4;C4'), (9003, 'ConDatImp', 0, '$B$5');
)SQL";

// A workbook stand-in that records what the plan asks of it.
class PlanilhaGravada : public IPlanilhaPlano {
public:
    // Each load's store text is recorded. The answer is set by `respostaCarga`, so a failing load
    // can be simulated.
    bool CarWorkBook(const QString& valor) override
    {
        cargas.push_back(valor);
        return respostaCarga;
    }
    void EntrySRC(int planilha, int linha, int coluna, const QString& texto) override
    {
        // Only sheet 7 exists here. Any other sheet throws, as a missing sheet would, which CarPar
        // reports as a warning.
        if (planilha != 7)
            throw bv::db::Error(bv::db::err::Reserved, QStringLiteral("planilha inexistente"));
        // Cells are keyed by (row, column), so a parameter cell B3 is found at {3, 2}.
        celulas[{linha, coluna}] = texto;
    }
    // Text cells are recorded with the spreadsheet's text prefix "'".
    void TextSRC(int planilha, int linha, int coluna, const QString& texto) override
    {
        EntrySRC(planilha, linha, coluna, QLatin1Char('\'') + texto);
    }
    std::vector<QString> cargas;
    bool respostaCarga = true;
    std::map<std::pair<int, int>, QString> celulas;
};

class SumarioTeste_ : public PlanoTeste {
protected:
    void SetUp() override
    {
        PlanoTeste::SetUp();
        const QString copia = QDir(pasta.path()).filePath(QStringLiteral("BraventoX.mdb"));
        // The template database is copied into the test folder because the test template is added
        // to it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb"), copia));
        // Owner write permission is added to the copy before the schema script writes to it.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        {
            auto bd = bv::db::Database::open(copia, bv::db::OpenMode::Exclusive);
            bd.executeScript(QString::fromUtf8(EsquemaTeste));
        }
        // Reopened read-only once the template is in place, and then loaded into the DAO that
        // every plan of the test uses.
        bdModelo = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
        dao = std::make_unique<TDAOBravento>();
        dao->load(bdModelo);
        // The plan values come from whichever plan is current at the time of the call, since the
        // lambda reads the `plano` member.
        DefineFonteValoresPlano([this] { return ValoresDoPlano(plano.get()); });
    }
    void TearDown() override
    {
        // Cleared before the plan goes, because the source reads `plano` through `this`.
        DefineFonteValoresPlano({});
        plano.reset();
    }

    QString criaPlanoTeste(int produtos, const QString& modelo = QStringLiteral("TESTE"))
    {
        TPropriedadesPlano p;
        p.modelo = modelo;
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = produtos;
        p.periodo = 2;
        p.nomeEmpresa = QStringLiteral("Padaria Pão Quente");
        return criaPlano(QStringLiteral("Teste"), &p);
    }

    bool abreTeste(const QString& caminho)
    {
        // Any earlier plan is destroyed here, so each test or case opens a fresh one.
        plano = std::make_unique<TPlano>();
        plano->setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
        // `armazem` is read at each call, not when the reader is set, so changing it later changes
        // what a save stores.
        plano->DefineLeitorEntradaDados([this] { return std::optional<QString>(armazem); });
        return plano->load(dao.get());
    }

    QStringList chaves() const
    {
        QStringList r;
        for (const auto& l : sumario)
            r << l->Key() + QLatin1Char('@') + QString::number(l->OrdemSumario());
        return r;
    }

    bv::db::Database bdModelo;
    std::unique_ptr<TDAOBravento> dao;
    std::unique_ptr<TPlano> plano;
    TSumario sumario;
    PlanilhaGravada planilha;
    QString armazem = QStringLiteral("10\t20\r\n\t3,5");
};

} // namespace

TEST_F(SumarioTeste_, InclusaoPeloMinimoDeProdutos)
{
    struct Caso {
        int produtos;
        QStringList esperado;
    };
    // A topic is included when the product count reaches its minimum, and 9002's -1 excludes it
    // always. With 2 products, 9004 (minimum 2) joins but 9005 (minimum 3) does not, and the order
    // numbers run on without gaps.
    const Caso casos[] = {
        {1, {"9001T.@1", "9003T.@2", "9006T.@3"}},
        {2, {"9001T.@1", "9003T.@2", "9004T.@3", "9006T.@4"}},
        {3, {"9001T.@1", "9003T.@2", "9004T.@3", "9005T.@4", "9006T.@5"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produtos);
        ASSERT_TRUE(abreTeste(criaPlanoTeste(c.produtos)));
        planilha.cargas.clear();
        bool carregada = false;
        ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
        EXPECT_EQ(chaves(), c.esperado);
        EXPECT_TRUE(carregada);
        // Loaded once, at the first spreadsheet topic, with its (empty) store.
        EXPECT_EQ(planilha.cargas, std::vector<QString>{QString()});
        // The plan's topic count follows the summary: 3, 4 and 5 in turn.
        EXPECT_EQ(plano->NumeroTopicos(), c.esperado.size());
        plano.reset();
    }
    EXPECT_TRUE(Avisos(prompt).isEmpty()) << Avisos(prompt).join(QLatin1Char(' ')).toStdString();
}

TEST_F(SumarioTeste_, ItensNovosTemStatusPadraoEPastaCarregadaNaoRecarrega)
{
    ASSERT_TRUE(abreTeste(criaPlanoTeste(2)));
    bool carregada = true; // the workbook is already loaded
    // When the workbook is already loaded, CargItSum does not load it again.
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    EXPECT_TRUE(planilha.cargas.empty());
    const auto apresentacao = sumario.Item(QStringLiteral("9001T."));
    EXPECT_EQ(apresentacao->Status(), TPlano::StatusNovo);
    // The default edit status follows TopStaDef: the row with 1 gives Concluido, the row with 4
    // gives Ignorado, and null gives EmEdicao.
    EXPECT_EQ(apresentacao->StatusEdicao(), StatusTopico::Concluido);
    EXPECT_EQ(apresentacao->Valor(), QVariant(QString()));
    EXPECT_EQ(sumario.Item(QStringLiteral("9003T."))->StatusEdicao(), StatusTopico::EmEdicao);
    EXPECT_EQ(sumario.Item(QStringLiteral("9004T."))->StatusEdicao(), StatusTopico::Ignorado);
    // With 2 products there are four items: 9004 ignored, 9001 concluded, and 9003 and 9006
    // pending.
    EXPECT_EQ(plano->TopicosIgnorados(), 1);
    EXPECT_EQ(plano->TopicosConcluidos(), 1);
    EXPECT_EQ(plano->TopicosPendentes(), 2);
    // A heading whose only subtopic is left out has no children in the summary.
    EXPECT_EQ(apresentacao->Filhos()->Count(), 0);
    EXPECT_EQ(sumario.Item(QStringLiteral("9003T."))->Filhos()->Count(), 1);
}

TEST_F(SumarioTeste_, FalhaAoCarregarAPastaFalhaOSumario)
{
    ASSERT_TRUE(abreTeste(criaPlanoTeste(2)));
    planilha.respostaCarga = false;
    bool carregada = false;
    EXPECT_FALSE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    // A load failure leaves the summary empty and the flag false, so nothing is half-built.
    EXPECT_EQ(sumario.Count(), 0);
    EXPECT_FALSE(carregada);
}

TEST_F(SumarioTeste_, TitulosDaLinha)
{
    ASSERT_TRUE(abreTeste(criaPlanoTeste(2)));
    bool carregada = false;
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    const auto linha = sumario.Item(QStringLiteral("9001T."));
    struct Caso {
        QString proprio, titulo, completo;
    };
    const Caso casos[] = {
        {QString(), QStringLiteral("Apresentação"), QStringLiteral("Apresentação")},
        {QStringLiteral("Apresentação"), QStringLiteral("Apresentação"), QStringLiteral("Apresentação")},
        {QStringLiteral("Quem somos"), QStringLiteral("Quem somos"),
         QStringLiteral("Quem somos [Apresentação]")},
    };
    // With no own title the template title is used. An own title equal to it adds no bracket, and
    // a different one is followed by the template title in brackets.
    for (const Caso& c : casos) {
        linha->ItemPlano()->SetTitulo(c.proprio);
        EXPECT_EQ(linha->Titulo(), c.titulo);
        EXPECT_EQ(linha->TituloCompleto(), c.completo);
    }
    // A fixed old stamp, so the change of edit status below can be seen to renew it.
    plano->setUltimaAlteracao(QStringLiteral("2000-01-01T00:00:00"));
    sumario.Item(QStringLiteral("9006T."))->SetStatusEdicao(StatusTopico::Ignorado);
    EXPECT_EQ(sumario.Item(QStringLiteral("9006T."))->StatusEdicao(), StatusTopico::Ignorado);
    EXPECT_EQ(sumario.Item(QStringLiteral("9006T."))->Status(),
              TPlano::StatusNovo | TPlano::StatusModificado);
    EXPECT_NE(plano->UltimaAlteracao(), QStringLiteral("2000-01-01T00:00:00"));
}

TEST_F(SumarioTeste_, CriarCarregarEditarGravarEReabrir)
{
    const QString caminho = criaPlanoTeste(2);
    {
        auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, infval) values ('SIGLA', "
                                  "42, 1, 'de outro modelo')"));
    }
    ASSERT_TRUE(abreTeste(caminho));
    bool carregada = false;
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    auto texto = sumario.Item(QStringLiteral("9001T."));
    texto->SetValor(QStringLiteral("{\\rtf1 Somos uma padaria.}"));
    texto->SetStatus(texto->Status() | TPlano::StatusModificado);
    auto pastaTrabalho = sumario.Item(QStringLiteral("9003T."));
    // Marking the workbook topic changed makes the save read the store from the reader.
    LigaStatus(*pastaTrabalho, StatusBits::Alterado);
    sumario.Item(QStringLiteral("9004T."))->SetStatusEdicao(StatusTopico::Concluido);
    plano->Anotacao()->setTexto(QStringLiteral("{\\rtf1 lembrar do forno}"));
    ASSERT_TRUE(plano->Update());
    EXPECT_EQ(plano->Status(), TPlano::StatusLimpo);
    EXPECT_EQ(texto->Status(), TPlano::StatusLimpo);
    sumario.Clear();
    plano.reset();

    // A different store from the reader: the load below must use the stored store, not this one.
    armazem = QStringLiteral("não deve ser lido");
    ASSERT_TRUE(abreTeste(caminho));
    ASSERT_NE(plano->Itens(), nullptr);
    // Three saved items (9001, 9003, 9004); 9006 was never written, and the row of topic 42
    // belongs to no topic of this template.
    EXPECT_EQ(plano->Itens()->Count(), 3); // the foreign row is left out
    planilha.cargas.clear();
    carregada = false;
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    EXPECT_EQ(planilha.cargas, std::vector<QString>{QStringLiteral("10\t20\r\n\t3,5")});
    EXPECT_EQ(sumario.Item(QStringLiteral("9001T."))->Valor().toString(),
              QStringLiteral("{\\rtf1 Somos uma padaria.}"));
    // An item loaded from its row has no status bits set.
    EXPECT_EQ(sumario.Item(QStringLiteral("9001T."))->Status(), StatusObjeto());
    EXPECT_EQ(sumario.Item(QStringLiteral("9004T."))->StatusEdicao(), StatusTopico::Concluido);
    EXPECT_EQ(sumario.Item(QStringLiteral("9004T."))->Valor(), QVariant(QString()));
    EXPECT_EQ(sumario.Item(QStringLiteral("9006T."))->Status(), TPlano::StatusNovo); // never saved
    EXPECT_EQ(plano->Anotacao()->Texto(), QStringLiteral("{\\rtf1 lembrar do forno}"));
    // The row of another template is still in the file after the save.
    EXPECT_EQ(
        plano->BDPlano().scalar(QStringLiteral("select infval from Informacao where TopCod = 42")).toString(),
        QStringLiteral("de outro modelo"));
    EXPECT_TRUE(Avisos(prompt).isEmpty()) << Avisos(prompt).join(QLatin1Char(' ')).toStdString();
}

TEST_F(SumarioTeste_, ModeloQueNaoCarregaFalhaACargaNomeandoO)
{
    ASSERT_FALSE(abreTeste(criaPlanoTeste(2, QStringLiteral("SUMIDO"))));
    EXPECT_FALSE(plano->carregado());
    bool nomeou = false;
    // Any message box may carry the name; the template's name in quotes is enough.
    for (const auto& c : prompt->caixas)
        nomeou = nomeou || c.texto.contains(QStringLiteral("\"SUMIDO\""));
    EXPECT_TRUE(nomeou);
}

TEST_F(SumarioTeste_, ParametrosEscrevemOQueCabeEOPeriodo)
{
    ASSERT_TRUE(abreTeste(criaPlanoTeste(2)));
    bool carregada = false;
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &planilha, carregada));
    // Cell B3 gives {3, 2}, with the company name as text carrying the prefix. "B4;C4" fills only
    // B4, "$B$5" gives {5, 2}, and the period goes to {6, 2} without a parameter row.
    ASSERT_TRUE(CarPar(*plano, dao.get(), sumario, planilha, 7));
    using Celula = std::pair<int, int>;
    const std::map<Celula, QString> esperado = {
        {{3, 2}, QStringLiteral("'Padaria Pão Quente")},
        {{4, 2}, QStringLiteral("01/03/2031")},
        {{5, 2}, QStringLiteral("01/03/2031")},
        {{6, 2}, QStringLiteral("2")},
    };
    EXPECT_EQ(planilha.celulas, esperado);
    // A new period rewrites its cell on the next call.
    plano->setPeriodoPlanejamento(3);
    ASSERT_TRUE(CarPar(*plano, dao.get(), sumario, planilha, 7));
    EXPECT_EQ(planilha.celulas[Celula(6, 2)], QStringLiteral("3"));

    // A sheet that does not exist: reported, and the answer is False.
    prompt->erros.clear();
    // Sheet -1 makes EntrySRC throw. CarPar turns this into one warning under its own number and
    // returns false.
    EXPECT_FALSE(CarPar(*plano, dao.get(), sumario, planilha, -1));
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.startsWith(QStringLiteral("Bravento.TMain.CarPar.0.")));
}

TEST(StatusBits, LigaStatusLigaTodosOsBits)
{
    // Counts every setStatus call, so the test can check that no write is made when the bits are
    // already set.
    struct Objeto {
        StatusObjeto s;
        int escritas = 0;
        StatusObjeto Status() const { return s; }
        void setStatus(StatusObjeto v)
        {
            s = v;
            ++escritas;
        }
    };
    struct Caso {
        StatusObjeto inicial, flag, final;
        int escritas;
    };
    using enum StatusBits;
    // A write happens only when some bit of the flag is missing, and it adds bits without clearing
    // any. For example, Alterado with Novo|Alterado gives Novo|Alterado with one write.
    const Caso casos[] = {
        {Gravado, Alterado, Gravado | Alterado, 1},
        {Gravado | Alterado, Alterado, Gravado | Alterado, 0},
        {Novo, Novo | Alterado, Novo | Alterado, 1},
        {{}, Novo | Alterado, Novo | Alterado, 1},
        {Novo | Alterado, Novo | Alterado, Novo | Alterado, 0},
        {Alterado, Novo | Alterado, Novo | Alterado, 1},
    };
    for (const Caso& c : casos) {
        Objeto o{c.inicial};
        LigaStatus(o, c.flag);
        EXPECT_EQ(o.s, c.final) << uint(c.inicial) << "+" << uint(c.flag);
        EXPECT_EQ(o.escritas, c.escritas);
    }
}

TEST_F(SumarioTeste_, PastaRealGuardaOArmazemDeEntradaEntreAberturas)
{
    // The template's workbook file: projections, the data-entry store and
    // the parameters sheet.
    const QString arquivoModelo = QDir(pasta.path()).filePath(QStringLiteral("Teste.bwb"));
    {
        bv::sheet::Workbook modelo;
        // After this the workbook has sheets 1 to 3, named below; sheet 2 is the data-entry store.
        modelo.InsertSheets(2, 2);
        modelo.SetSheetName(1, QStringLiteral("Projeções"));
        modelo.SetSheetName(2, QStringLiteral("EntradaDados"));
        modelo.SetSheetName(3, QStringLiteral("Parâmetros"));
        // The projection reads the store, so after a reopen its value shows whether the store came
        // back.
        modelo.SetFormulaSRC(1, 1, 1, QStringLiteral("=EntradaDados!A1*2"));
        modelo.save(arquivoModelo);
    }
    const QString caminho = criaPlanoTeste(2);
    {
        ASSERT_TRUE(abreTeste(caminho));
        bv::sheet::Workbook pastaPlano;
        PlanilhaPlano real(pastaPlano, arquivoModelo);
        plano->DefineLeitorEntradaDados([&real] { return real.EntradaDados(); });
        bool carregada = false;
        ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &real, carregada));
        ASSERT_TRUE(CarPar(*plano, dao.get(), sumario, real, 3));
        EXPECT_EQ(pastaPlano.TextSRC(3, 3, 2), QStringLiteral("Padaria Pão Quente"));
        EXPECT_EQ(pastaPlano.NumberSRC(3, 6, 2), 2.0);
        pastaPlano.SetNumberSRC(2, 1, 1, 12.5);
        pastaPlano.SetTextSRC(2, 2, 3, QStringLiteral("Pão francês"));
        // A cell far from the others, so the stored store has to cover the whole used range.
        pastaPlano.SetNumberSRC(2, 400, 20, 0.1);
        // 12.5 × 2 = 25, recalculated from the store.
        EXPECT_EQ(pastaPlano.NumberSRC(1, 1, 1), 25.0);
        LigaStatus(*sumario.Item(QStringLiteral("9003T.")), StatusBits::Alterado);
        ASSERT_TRUE(plano->Update());
        sumario.Clear();
        plano.reset();
    }
    ASSERT_TRUE(abreTeste(caminho));
    bv::sheet::Workbook pastaPlano;
    PlanilhaPlano real(pastaPlano, arquivoModelo);
    bool carregada = false;
    ASSERT_TRUE(CargItSum(*plano, dao.get(), sumario, &real, carregada));
    EXPECT_EQ(pastaPlano.NumberSRC(2, 1, 1), 12.5);
    EXPECT_EQ(pastaPlano.TextSRC(2, 2, 3), QStringLiteral("Pão francês"));
    EXPECT_EQ(pastaPlano.NumberSRC(2, 400, 20), 0.1);
    // The formula gives 25 again from the restored store, with no new entry.
    EXPECT_EQ(pastaPlano.NumberSRC(1, 1, 1), 25.0);

    // A workbook without the store fails the save and keeps the stored one.
    bv::sheet::Workbook semArmazem;
    // This workbook has no data-entry sheet, so reading its store fails.
    PlanilhaPlano quebrada(semArmazem, arquivoModelo);
    plano->DefineLeitorEntradaDados([&quebrada] { return quebrada.EntradaDados(); });
    LigaStatus(*sumario.Item(QStringLiteral("9003T.")), StatusBits::Alterado);
    EXPECT_FALSE(plano->Update());
    const QString guardado = plano->BDPlano()
                                 .scalar(QStringLiteral("select infval from Informacao where TopCod = 9003"))
                                 .toString();
    // The store kept from the earlier save still begins with 12.5 in its first cell, followed by a
    // tab.
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("12.5\t")));
}
