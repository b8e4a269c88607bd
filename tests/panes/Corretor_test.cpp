// The spelling dialog: its captions, every button's answer to the run, words
// without suggestions, and the text pane's run with the dialog. The dialog is
// driven from a timer while it is shown modally, so no test waits on it.
#include "PromptRoteirizado.h"
#include "panes/frmCorretor.h"
#include "panes/frmEdicaoTexto.h"
#include "platform/spell/SpellCheckRun.h"
#include "platform/spell/SpellChecker.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Acao = std::function<void(frmCorretor&)>;

// What the dialog showed when it came up for one word.
struct Parada {
    // The word the dialog showed as not found, read from its Misspell label when it came up.
    QString palavra;
    // The ReplaceWith field's text at the moment the dialog came up, before any action of the
    // script touched it.
    QString substituir;
    // Every entry of SuggestList in list order, including a placeholder entry when the word has no
    // suggestions.
    QStringList sugestoes;
    // Defaults to true but is always overwritten with SuggestList->isEnabled() when a stop is
    // recorded.
    bool listaHabilitada = true;
};

// Answers the dialog each time it is shown with the next action of the
// script; when the script runs out it cancels, so a run never hangs.
class Roteiro : public QObject {
public:
    // The zero-interval timer fires each time the event loop goes idle, including the modal loop
    // the dialog runs while shown, so the script answers from inside that loop. It starts here,
    // before the run begins, and ticks while the dialog is hidden do nothing.
    Roteiro(frmCorretor& dialogo, std::vector<Acao> acoes) : m_dialogo(dialogo), m_acoes(std::move(acoes))
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { passo(); });
        m_timer.start();
    }
    // One entry per time the dialog came up for a word, in order; repeated ticks on a word an
    // action left up add nothing.
    std::vector<Parada> paradas;
    // Counts how many times the script had no action left and cancel was clicked instead; the
    // fixtures expect it to stay 0.
    int esgotado = 0;

private:
    void passo()
    {
        // Ticks before the run, between words and after it end here, so only a shown dialog is
        // read and answered.
        if (!m_dialogo.isVisible())
            return;
        // A word that an action left up is recorded once.
        if (!m_esperando) {
            Parada p;
            p.palavra = m_dialogo.Misspell->text();
            p.substituir = m_dialogo.ReplaceWith->text();
            for (int i = 0; i < m_dialogo.SuggestList->count(); ++i)
                p.sugestoes << m_dialogo.SuggestList->item(i)->text();
            p.listaHabilitada = m_dialogo.SuggestList->isEnabled();
            paradas.push_back(p);
        }
        // Actions are used strictly in order, one per tick on which the dialog is shown.
        if (m_proxima < m_acoes.size()) {
            m_acoes[m_proxima++](m_dialogo);
        } else {
            ++esgotado;
            // Cancelling closes the modal dialog, so the run returns instead of waiting forever on
            // a word the script did not foresee.
            m_dialogo.btnVolta->click();
        }
        // True only when the action left the dialog up, as with an empty replace field; the next
        // tick then answers the same word with the next action without recording a second stop.
        m_esperando = m_dialogo.isVisible();
    }

    frmCorretor& m_dialogo;
    std::vector<Acao> m_acoes;
    size_t m_proxima = 0;
    bool m_esperando = false;
    QTimer m_timer;
};

// Takes a pointer to one of frmCorretor's button fields, so a script can be built before the
// dialog exists and then clicks that button on whichever dialog it is given.
Acao clica(QPushButton* frmCorretor::*botao)
{
    return [botao](frmCorretor& d) { (d.*botao)->click(); };
}

// A small dictionary of our own, so that the words and suggestions are fixed.
class Corretor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Hunspell options: UTF-8 text, TRY letters for suggestions by single-letter edits, and
        // MAXNGRAMSUGS 0 so no n-gram suggestions are added; a word like "xqzwyk" thus gets no
        // suggestion at all.
        escreve(QStringLiteral("mini.aff"), "SET UTF-8\nTRY aeiourstlnmcdpbgfhvjqxzkwy\nMAXNGRAMSUGS 0\n");
        // The first line is the word count, 11, followed by exactly those 11 words; "carrro",
        // "kasa" and "xqzwyk" are missing from it on purpose.
        escreve(QStringLiteral("mini.dic"), "11\na\no\ne\né\ncasa\nasa\nrasa\ncarro\nazul\nverde\nbonita\n");
        // The user dictionary lives in the temporary folder, so words added by a test are written
        // there and removed with it.
        usuario = pasta.filePath(QStringLiteral("usuario.txt"));
        // open takes the base path without extension, matching mini.aff and mini.dic written
        // above; failing here aborts the test.
        ASSERT_TRUE(corretor.open(pasta.filePath(QStringLiteral("mini")), usuario));
    }
    void escreve(const QString& nome, const char* conteudo)
    {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // One run over `texto` answered by the script; the text afterwards.
    QString verifica(const QString& texto, std::vector<Acao> acoes, std::vector<Parada>* paradas = nullptr,
                     bool* cancelado = nullptr, int* fins = nullptr)
    {
        // The run edits this target's own copy of the text, and alvo.text() at the end returns the
        // result.
        bv::spell::StringTarget alvo(texto);
        bv::spell::SpellCheckRun run(corretor, alvo);
        frmCorretor dialogo;
        Roteiro roteiro(dialogo, std::move(acoes));
        int f = 0;
        // Called for each word the checker rejects; Executar shows the dialog modally, so the run
        // stays blocked here until the script answers.
        run.onMisspelled = [&dialogo](bv::spell::SpellCheckRun& r) { dialogo.Executar(r); };
        // Counts calls to onEnd; the tests expect exactly one, whether the run finished or was
        // cancelled.
        run.onEnd = [&f](bv::spell::SpellCheckRun&) { ++f; };
        run.run();
        // Fails the test when the dialog came up more times than the script had actions.
        EXPECT_EQ(roteiro.esgotado, 0) << "o diálogo parou mais vezes que o roteiro previa";
        // Each output pointer is optional and a null one is simply skipped.
        if (paradas)
            *paradas = roteiro.paradas;
        if (cancelado)
            *cancelado = dialogo.Cancelado();
        if (fins)
            *fins = f;
        return alvo.text();
    }

    // Holds mini.aff, mini.dic and the user dictionary; all of it is deleted when the fixture is
    // destroyed.
    QTemporaryDir pasta;
    QString usuario;
    // Opened once in SetUp and shared by every verifica call in the same test, so words it learned
    // earlier are still known in later runs.
    bv::spell::SpellChecker corretor;
};

// The words of the stops in the order the dialog showed them, for comparing with a QStringList.
QStringList palavras(const std::vector<Parada>& p)
{
    QStringList l;
    for (const auto& x : p)
        l << x.palavra;
    return l;
}

TEST(CorretorDialogo, TitulosEEtiquetas)
{
    frmCorretor d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Corretor Ortográfico"));
    EXPECT_TRUE(d.isModal());
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Cancelado());
    const std::vector<std::pair<QPushButton*, const char*>> botoes = {
        {d.btnIgnorar, "&Ignorar"},         {d.btnIgnorarTudo, "I&gnorar Todas"},
        {d.AddTo, "&Adicionar"},            {d.btnSubstitui, "A&lterar"},
        {d.btnSubstituirTudo, "Al&terar Todas"}, {d.btnVolta, "&Cancelar"}};
    for (const auto& [b, texto] : botoes)
        EXPECT_EQ(b->text(), QString::fromUtf8(texto));
    const std::vector<std::pair<QLabel*, const char*>> etiquetas = {
        {d.lblMisspell, "Não encontrada :"}, {d.lblReplaceWith, "Alterar para:"}, {d.lblSuggestList, "Sugestões :"}};
    for (const auto& [l, texto] : etiquetas)
        EXPECT_EQ(l->text(), QString::fromUtf8(texto));
    // The buddy makes the label's mnemonic move focus to the ReplaceWith field.
    EXPECT_EQ(d.lblReplaceWith->buddy(), d.ReplaceWith);
}

TEST_F(Corretor, AlterarTrocaSoAPrimeiraPelaSugestaoEscolhida)
{
    std::vector<Parada> p;
    // Starts true so the later EXPECT_FALSE proves verifica actually wrote the dialog's state.
    bool cancelado = true;
    int fins = 0;
    const QString t = verifica(QStringLiteral("O carrro azul e o carrro verde."),
                               {clica(&frmCorretor::btnSubstitui), clica(&frmCorretor::btnIgnorar)}, &p,
                               &cancelado, &fins);
    // Only the first "carrro" is changed; the second stop was answered with Ignorar and stays as
    // typed.
    EXPECT_EQ(t, QStringLiteral("O carro azul e o carrro verde."));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].palavra, QStringLiteral("carrro"));
    ASSERT_FALSE(p[0].sugestoes.isEmpty());
    EXPECT_EQ(p[0].sugestoes.first(), QStringLiteral("carro"));
    EXPECT_EQ(p[0].substituir, QStringLiteral("carro"));
    EXPECT_TRUE(p[0].listaHabilitada);
    EXPECT_EQ(p[1].palavra, QStringLiteral("carrro"));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(fins, 1);
}

TEST_F(Corretor, AlterarUsaOTextoDigitadoNaoOItemEscolhidoNaLista)
{
    const QString t = verifica(QStringLiteral("A kasa."), {[](frmCorretor& d) {
                                   // Picking an entry does not change the field; typing does.
                                   d.SuggestList->setCurrentRow(d.SuggestList->count() - 1);
                                   // Selecting the last row leaves the field holding the first
                                   // suggestion, so the list selection alone decides nothing.
                                   EXPECT_EQ(d.ReplaceWith->text(), d.SuggestList->item(0)->text());
                                   d.ReplaceWith->setText(QStringLiteral("mesa"));
                                   d.btnSubstitui->click();
                               }});
    EXPECT_EQ(t, QStringLiteral("A mesa."));
}

TEST_F(Corretor, AlterarTodasTrocaCadaOcorrencia)
{
    std::vector<Parada> p;
    const QString t = verifica(QStringLiteral("O carrro azul e o carrro verde e o carrro."),
                               {clica(&frmCorretor::btnSubstituirTudo)}, &p);
    EXPECT_EQ(t, QStringLiteral("O carro azul e o carro verde e o carro."));
    // A single stop: once Alterar Todas was clicked, the two later occurrences were replaced
    // without the dialog coming back.
    EXPECT_EQ(p.size(), 1u);
}

TEST_F(Corretor, IgnorarTodasPulaCadaOcorrencia)
{
    std::vector<Parada> p;
    const QString texto = QStringLiteral("O carrro azul e o carrro verde e a xqzwyk.");
    const QString t = verifica(texto, {clica(&frmCorretor::btnIgnorarTudo), clica(&frmCorretor::btnIgnorar)}, &p);
    EXPECT_EQ(t, texto);
    // The second "carrro" never stops the run after Ignorar Todas, so the next stop is "xqzwyk",
    // answered by the second action.
    EXPECT_EQ(palavras(p), (QStringList{QStringLiteral("carrro"), QStringLiteral("xqzwyk")}));
}

TEST_F(Corretor, AdicionarGravaNoDicionarioDoUsuarioEOProximoNaoPara)
{
    std::vector<Parada> p;
    verifica(QStringLiteral("A xqzwyk azul e a xqzwyk verde."), {clica(&frmCorretor::AddTo)}, &p);
    EXPECT_EQ(p.size(), 1u);
    QFile f(usuario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is split into lines and one whole line must equal the added word.
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("xqzwyk")));

    // A checker opened anew on the same dictionaries knows the word.
    bv::spell::SpellChecker outro;
    ASSERT_TRUE(outro.open(pasta.filePath(QStringLiteral("mini")), usuario));
    EXPECT_TRUE(outro.check(QStringLiteral("xqzwyk")));
    // This run uses the fixture's checker, which learned the word at the first run; with an empty
    // script any stop would also raise esgotado.
    verifica(QStringLiteral("A xqzwyk."), {}, &p);
    EXPECT_TRUE(p.empty());
}

TEST_F(Corretor, CancelarEncerraNaPrimeiraPalavra)
{
    std::vector<Parada> p;
    bool cancelado = false;
    int fins = 0;
    const QString texto = QStringLiteral("O carrro e a kasa.");
    const QString t = verifica(texto, {clica(&frmCorretor::btnVolta)}, &p, &cancelado, &fins);
    EXPECT_EQ(t, texto);
    // Only the first word was shown; "kasa" was never reached because cancelling ends the run.
    EXPECT_EQ(palavras(p), QStringList{QStringLiteral("carrro")});
    EXPECT_TRUE(cancelado);
    // onEnd still runs once on a cancelled run.
    EXPECT_EQ(fins, 1);
}

TEST_F(Corretor, EscapeCancelaComoOBotao)
{
    std::vector<Parada> p;
    bool cancelado = false;
    verifica(QStringLiteral("O carrro e a kasa."),
             {[](frmCorretor& d) { QTest::keyClick(&d, Qt::Key_Escape); }}, &p, &cancelado);
    EXPECT_EQ(p.size(), 1u);
    EXPECT_TRUE(cancelado);
}

TEST_F(Corretor, PalavraSemSugestoesFicaNoCampoEAListaNaoGuardaAAnterior)
{
    std::vector<Parada> p;
    verifica(QStringLiteral("O carrro e a xqzwyk."),
             {clica(&frmCorretor::btnIgnorar), clica(&frmCorretor::btnIgnorar)}, &p);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].palavra, QStringLiteral("xqzwyk"));
    // With no suggestion the field keeps the unknown word itself rather than the previous word's
    // first suggestion.
    EXPECT_EQ(p[1].substituir, QStringLiteral("xqzwyk"));
    // The list holds only the placeholder text, so the suggestions of "carrro" from the first stop
    // are gone.
    EXPECT_EQ(p[1].sugestoes, QStringList{frmCorretor::TextoSemSugestoes()});
    EXPECT_FALSE(p[1].listaHabilitada);
}

TEST_F(Corretor, CampoVazioAlterarNaoFazNadaEODialogoFica)
{
    // With the field emptied both replace buttons do nothing and the word
    // stays up; the next answer (ignore) goes on.
    std::vector<Parada> p;
    bool aindaVisivel = false;
    const QString texto = QStringLiteral("O carrro.");
    const QString t = verifica(texto,
                               {[&aindaVisivel](frmCorretor& d) {
                                    d.ReplaceWith->clear();
                                    // The button stays enabled with an empty field; the clicks
                                    // below are what must do nothing.
                                    EXPECT_TRUE(d.btnSubstitui->isEnabled());
                                    d.btnSubstitui->click();
                                    d.btnSubstituirTudo->click();
                                    // Read inside the action, while the dialog is still in its
                                    // modal loop.
                                    aindaVisivel = d.isVisible();
                                },
                                clica(&frmCorretor::btnIgnorar)},
                               &p);
    EXPECT_TRUE(aindaVisivel);
    EXPECT_EQ(t, texto);
    // One stop only, because Roteiro does not record again a word left up by the previous action.
    EXPECT_EQ(p.size(), 1u);
}

// The text pane's run with the real dialog, on the system's pt_BR dictionary
// and a user dictionary in a temporary data folder.
class CorretorPainel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests need the system pt_BR dictionary and are skipped where it is not installed.
        if (!QFile::exists(bv::spell::SpellChecker::defaultMainDictionary() + QStringLiteral(".dic")))
            GTEST_SKIP() << "sem dicionário pt_BR";
        // The current value is saved so TearDown can restore it.
        m_dados = qgetenv("XDG_DATA_HOME");
        // Points the data folder at the temporary directory, so the user dictionary the pane
        // writes to ends up there.
        qputenv("XDG_DATA_HOME", dados.path().toUtf8());
        // Built only after the variable is set, so the pane sees the temporary data folder.
        pane = std::make_unique<frmEdicaoTexto>(nullptr);
        pane->resize(600, 400);
    }
    void TearDown() override
    {
        // The pane goes before the environment is restored.
        pane.reset();
        // qgetenv gives an empty array when the variable was unset, so in that case it is removed
        // again rather than set to an empty value.
        if (m_dados.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dados);
    }
    bool verifica(std::vector<Acao> acoes, std::vector<Parada>& paradas)
    {
        frmCorretor dialogo;
        // Ties the dialog to the pane's own text edit before the run starts.
        dialogo.RTFObject = pane->tTexto();
        Roteiro roteiro(dialogo, std::move(acoes));
        // The return value is passed on; the tests below expect true even for a cancelled run.
        const bool ok = pane->CorretorOrtografico(dialogo);
        EXPECT_EQ(roteiro.esgotado, 0);
        paradas = roteiro.paradas;
        return ok;
    }

    QTemporaryDir dados;
    // Collects the message boxes the pane shows, read through prompt->caixas.
    PromptInstalado prompt;
    std::unique_ptr<frmEdicaoTexto> pane;

private:
    QByteArray m_dados;
};

TEST_F(CorretorPainel, AlterarMudaOTextoEAvisaNoFim)
{
    pane->tTexto()->setPlainText(QStringLiteral("Ele comprou um carrro novo e uma xqzwykj."));
    int mudancas = 0;
    QObject::connect(pane->tTexto(), &QTextEdit::textChanged, [&mudancas] { ++mudancas; });
    std::vector<Parada> p;
    ASSERT_TRUE(verifica({clica(&frmCorretor::btnSubstitui), clica(&frmCorretor::AddTo)}, p));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].palavra, QStringLiteral("carrro"));
    ASSERT_FALSE(p[0].substituir.isEmpty());
    EXPECT_EQ(pane->tTexto()->toPlainText(),
              QStringLiteral("Ele comprou um ") + p[0].substituir + QStringLiteral(" novo e uma xqzwykj."));
    EXPECT_GT(mudancas, 0);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("O conteúdo do tópico atual foi verificado."));
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Correção Ortográfica"));
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Informacao);

    // The added word lives in the user's data folder and stops no later run.
    EXPECT_TRUE(bv::spell::SpellChecker::defaultUserDictionary().startsWith(dados.path()));
    EXPECT_TRUE(QFile::exists(bv::spell::SpellChecker::defaultUserDictionary()));
    pane->tTexto()->setPlainText(QStringLiteral("Uma xqzwykj."));
    // A second run on the added word must not stop, since the word now lives in the user
    // dictionary under the temporary data folder.
    ASSERT_TRUE(verifica({}, p));
    EXPECT_TRUE(p.empty());
}

TEST_F(CorretorPainel, CancelarNaoMostraAMensagemFinal)
{
    const QString texto = QStringLiteral("Um carrro e uma kasa.");
    pane->tTexto()->setPlainText(texto);
    std::vector<Parada> p;
    ASSERT_TRUE(verifica({clica(&frmCorretor::btnVolta)}, p));
    EXPECT_EQ(p.size(), 1u);
    EXPECT_EQ(pane->tTexto()->toPlainText(), texto);
    // A cancelled run shows no closing message box.
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

TEST_F(CorretorPainel, TextoSemErrosSoDaAMensagemFinal)
{
    pane->tTexto()->setPlainText(QStringLiteral("A casa é bonita e o carro é azul."));
    std::vector<Parada> p;
    ASSERT_TRUE(verifica({}, p));
    EXPECT_TRUE(p.empty());
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("O conteúdo do tópico atual foi verificado."));
}

} // namespace
