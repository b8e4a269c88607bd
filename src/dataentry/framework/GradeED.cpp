#include "dataentry/framework/GradeED.h"

#include "app/IJanelasPlano.h"
#include "app/TMain.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/ValidadorNumeroED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/TextoLinha.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/AddIn_IEntDadProxy.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheetview/GridView.h"
#include "widgets/CampoNumero.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using bv::sheet::RangePos;

GradeED::GradeED(QWidget* parent)
    : QWidget(parent), m_pasta(std::make_unique<bv::sheet::Workbook>()),
      m_acesso(std::make_unique<bv::sheet::EngineWorkbookAccess>(*m_pasta)),
      m_grade(new bv::sheet::GridView(this)), m_numero(new ValidadorNumeroED(NumeroED::Positivo, this)),
      m_comSinal(new ValidadorNumeroED(NumeroED::ComSinal, this)),
      m_inteiro(new ValidadorNumeroED(NumeroED::Inteiro, this)),
      m_percentual(new ValidadorNumeroED(NumeroED::Acrescimo, this)), m_data(new ValidadorDataED(this)),
      m_texto(new ValidadorTextoLinha(this)), m_entrada(*m_grade, *m_pasta)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grade);
    m_pasta->SetSheetName(1, QStringLiteral("Planilha1"));
    m_pasta->setSheetProtected(1, true);
    m_pasta->setShowGridlines(1, true);
    // The grid takes its workbook when the screen gives it an extent
    // (DefineExtensao): laying the thousand rows of a blank sheet out in
    // every pane, only to cut them down a moment later, was most of what
    // opening a screen cost.
    m_grade->setSheetTabsVisible(false);
    setFocusProxy(m_grade);

    // Every edit start pauses the on-the-fly check; a locked cell is refused
    // by the grid itself, with a beep, before this signal.
    connect(m_grade, &bv::sheet::GridView::editStarting, this, [this](int linha, int coluna, bool&) {
        if (TMain* m = MainObjectED())
            m->PausaConsistenciaED();
        m_entrada.Abre(linha, coluna);
    });
    connect(m_grade, &bv::sheet::GridView::editCancelled, this,
            [this] { m_entrada.Desiste([this] { emit alteradaPeloUsuario(); }); });
    // An edit that ends with nothing taken (Escape, a refused entry) gives a
    // check still owed its five seconds back, so that the report does not
    // keep a finding the screen no longer has until the next change.
    connect(m_grade, &bv::sheet::GridView::editClosed, this, [this] {
        m_entrada.Fecha();
        TMain* m = MainObjectED();
        if (m && m->Janelas() && m->Janelas()->VerificacaoPendente())
            m->AtualizaConsistenciaED();
    });
    m_grade->setCellValidator([this](int linha, int coluna) { return validador(linha, coluna); });
    // As the number fields: an entry is taken whole or not at all.
    m_grade->setWholeEntries(true);
    // Every formula of a screen's grid is the program's: a user types numbers.
    m_grade->setProgramFormulas(true);
    connect(m_grade, &bv::sheet::GridView::lockedCellTyped, this,
            [this](int linha, int coluna) { mostraDica(linha, coluna, QString::fromUtf8(DicaBloqueada)); });
    connect(m_grade, &bv::sheet::GridView::cellsLeftOut, this,
            [this](int linha, int coluna, const bv::sheet::GridView::LeftOut& o) {
                const QString dica = DicaDeixadas(o);
                if (!dica.isEmpty())
                    mostraDica(linha, coluna, dica);
            });
    connect(m_grade, &bv::sheet::GridView::editEnding, this,
            [this](int linha, int coluna, QString& texto) { arrumaEntrada(linha, coluna, texto); });
    connect(m_grade, &bv::sheet::GridView::entryRejected, this,
            [this](int linha, int coluna, const QString& texto, const QString& mensagem) {
                if (mensagem.isEmpty())
                    recusada(linha, coluna, texto);
            });
    connect(m_grade, &bv::sheet::GridView::keyDown, this,
            [this](int& tecla, Qt::KeyboardModifiers& modificadores) {
                TeclaPlanilhaED(*m_grade, tecla, modificadores);
            });
    connect(m_grade, &bv::sheet::GridView::topLeftChanged, this, &GradeED::voltaAoCanto);
    connect(m_grade, &bv::sheet::GridView::recalcFinished, this, &GradeED::recalculada);
    connect(m_grade, &bv::sheet::GridView::recalcFinished, this, &GradeED::ajustaAoTexto);
    connect(m_grade, &bv::sheet::GridView::recalcFinished, this, &GradeED::ajustaAosNumeros);
    // A sheet recalculated while another was shown is measured when shown.
    connect(m_grade, &bv::sheet::GridView::sheetChanged, this, &GradeED::ajustaAosNumeros);
    connect(m_grade, &bv::sheet::GridView::modified, this, &GradeED::alterada);
    connect(m_grade, &bv::sheet::GridView::focusIn, this, &GradeED::focoRecebido);
    connect(m_grade, &bv::sheet::GridView::focusOut, this, &GradeED::focoPerdido);
}

GradeED::~GradeED()
{
    // The view goes before the workbook it shows.
    delete m_grade;
    m_grade = nullptr;
}

void GradeED::alterada()
{
    // A change while a cell's editor is open is that entry, taken (by a
    // save, or as it ends).
    if (m_entrada.Aberta() && m_grade->isEditing())
        m_entrada.Tomada();
    emit alteradaPeloUsuario();
}

void GradeED::DefineAposLimpeza(std::function<QString(int planilha, int linha, int coluna)> formula)
{
    if (!formula) {
        m_grade->setClearedEntry({});
        return;
    }
    m_grade->setClearedEntry([formula = std::move(formula)](int planilha, int linha, int coluna) {
        const QString f = formula(planilha, linha, coluna);
        return f.isEmpty() ? f : QLatin1Char('=') + f;
    });
}

void GradeED::voltaAoCanto(int linha, int coluna)
{
    if (m_rolagem == Rolagem::Livre)
        return;
    if (linha != 1)
        m_grade->setTopRow(1);
    if (m_rolagem == Rolagem::Nenhuma && coluna != 1)
        m_grade->setLeftColumn(1);
}

void GradeED::DefineRolagem(Rolagem r)
{
    m_rolagem = r;
    QTableView* t = m_grade->table();
    t->setVerticalScrollBarPolicy(r == Rolagem::Livre ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(r == Rolagem::Nenhuma ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void GradeED::DefineTipoColuna(int coluna, TipoColuna tipo, int planilha)
{
    if (planilha <= m_pasta->NumSheets()) {
        const int linhas =
            m_pasta->maxRow(planilha) > 0 ? m_pasta->maxRow(planilha) : m_pasta->lastRow(planilha);
        mostraFracoes(planilha, 1, coluna, linhas, coluna, tipo);
    }
    const std::pair<int, int> chave{planilha, coluna};
    for (auto& t : m_tipos)
        if (t.first == chave) {
            t.second = tipo;
            return;
        }
    m_tipos.emplace_back(chave, tipo);
}

void GradeED::mostraFracoes(int planilha, int linha1, int coluna1, int linha2, int coluna2, TipoColuna tipo)
{
    // A count shows the fraction an older plan may have stored, beside the
    // total it makes: never 2 for 1,5. Typed anew, it is whole.
    if (planilha > m_pasta->NumSheets() || linha2 < linha1 || coluna2 < coluna1)
        return;
    const bool inteiro = tipo == TipoColuna::Inteiro;
    m_pasta->modifyStyle(planilha, RangePos{linha1, coluna1, linha2, coluna2},
                         [inteiro](bv::sheet::Style& s) { s.keepFraction = inteiro; });
}

GradeED::TipoColuna GradeED::Tipo(int coluna, int p) const
{
    const std::pair<int, int> chave{planilha(p), coluna};
    for (const auto& t : m_tipos)
        if (t.first == chave)
            return t.second;
    return TipoColuna::Numero;
}

void GradeED::DefineTipoCelulas(int linha1, int coluna1, int linha2, int coluna2, TipoColuna tipo,
                                int planilha)
{
    std::erase_if(m_blocos, [&](const BlocoTipo& b) {
        return b.planilha == planilha && b.linha1 == linha1 && b.coluna1 == coluna1 && b.linha2 == linha2 &&
               b.coluna2 == coluna2;
    });
    mostraFracoes(planilha, linha1, coluna1, linha2, coluna2, tipo);
    m_blocos.push_back({planilha, linha1, coluna1, linha2, coluna2, tipo});
}

GradeED::TipoColuna GradeED::TipoCelula(int linha, int coluna, int p) const
{
    const int s = planilha(p);
    for (auto b = m_blocos.rbegin(); b != m_blocos.rend(); ++b)
        if (b->planilha == s && linha >= b->linha1 && linha <= b->linha2 && coluna >= b->coluna1 &&
            coluna <= b->coluna2)
            return b->tipo;
    return Tipo(coluna, s);
}

const QValidator* GradeED::validador(int linha, int coluna) const
{
    switch (TipoCelula(linha, coluna)) {
    case TipoColuna::Numero:
        return m_numero;
    case TipoColuna::NumeroComSinal:
        return m_comSinal;
    case TipoColuna::Inteiro:
        return m_inteiro;
    case TipoColuna::Percentual:
        return m_percentual;
    case TipoColuna::Data:
        return m_data;
    case TipoColuna::Texto:
        // One line, as the cell shows it: a line break pasted into the
        // editor is the blank it shows, never a join of two words.
        return m_texto;
    }
    return nullptr;
}

QString GradeED::DicaDeixadas(const bv::sheet::GridView::LeftOut& o)
{
    using LeftOut = bv::sheet::GridView::LeftOut;
    const QString cinza = QStringLiteral("As células cinza são preenchidas pelo programa");
    if (o.action != LeftOut::Paste) {
        // What the user does not see is not his to hear of.
        if (o.locked == 0)
            return QString();
        if (o.taken > 0)
            return cinza + QStringLiteral(" e ficaram como estavam.");
        return cinza + (o.action == LeftOut::Clear ? QStringLiteral(" e não são apagadas.")
                                                   : QStringLiteral(" e não recebem valores."));
    }
    const int fora = o.locked + o.hidden + o.outside;
    if (fora == 0)
        return QString();
    if (o.taken == 0 && o.hidden + o.outside == 0)
        return QStringLiteral("Nada foi colado: as células cinza são preenchidas pelo programa.");
    QStringList partes;
    if (o.locked > 0)
        partes << QStringLiteral("%1 em células cinza, que o programa preenche").arg(o.locked);
    if (o.hidden > 0)
        partes << QStringLiteral("%1 em linhas ou colunas ocultas").arg(o.hidden);
    if (o.outside > 0)
        partes << QStringLiteral("%1 além das bordas da grade").arg(o.outside);
    const QString quais = partes.join(QStringLiteral("; "));
    if (o.taken == 0)
        return QStringLiteral("Nada foi colado: dos %1 valores, %2.").arg(fora).arg(quais);
    return QStringLiteral("Ficaram de fora %1 dos %2 valores colados: %3.")
        .arg(fora)
        .arg(fora + o.taken)
        .arg(quais);
}

void GradeED::arrumaEntrada(int linha, int coluna, QString& texto) const
{
    QVariant v(texto);
    LimpaTabulacoes(v);
    texto = v.toString();
    if (texto.isEmpty())
        return;
    switch (TipoCelula(linha, coluna)) {
    case TipoColuna::Texto:
        // A leading apostrophe makes the sheet take any entry as a text.
        if (!texto.startsWith(QLatin1Char('\'')))
            texto.prepend(QLatin1Char('\''));
        break;
    case TipoColuna::Numero:
    case TipoColuna::NumeroComSinal:
    case TipoColuna::Inteiro:
    case TipoColuna::Percentual: {
        // In the form the sheet reads, whatever the user's separators.
        bool ok = false;
        const double d = LeNumeroUsuario(texto, &ok);
        if (ok) {
            QLocale br(QLocale::Portuguese, QLocale::Brazil);
            br.setNumberOptions(QLocale::OmitGroupSeparator);
            texto = br.toString(d, 'g', QLocale::FloatingPointShortest);
        }
        break;
    }
    case TipoColuna::Data: {
        const QDate d = ValidadorDataED::LeData(texto);
        if (d.isValid())
            texto = d.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    }
    }
}

void GradeED::recusada(int linha, int coluna, const QString& texto)
{
    QString dica;
    switch (TipoCelula(linha, coluna)) {
    case TipoColuna::Numero:
        dica = m_numero->Dica(texto);
        break;
    case TipoColuna::NumeroComSinal:
        dica = m_comSinal->Dica(texto);
        break;
    case TipoColuna::Inteiro:
        dica = m_inteiro->Dica(texto);
        break;
    case TipoColuna::Percentual:
        dica = m_percentual->Dica(texto);
        break;
    case TipoColuna::Data:
        dica = ValidadorDataED::Dica(texto);
        break;
    case TipoColuna::Texto:
        return;
    }
    mostraDica(linha, coluna, dica);
}

void GradeED::mostraDica(int linha, int coluna, const QString& dica)
{
    // Beside the cell, while the user looks at it, in the pane that shows it
    // (a fixed column has its own).
    QTableView* tabela = m_grade->table();
    QRect r = tabela->visualRect(tabela->model()->index(linha - 1, coluna - 1));
    for (QTableView* painel : m_grade->findChildren<QTableView*>()) {
        if (r.isValid())
            break;
        if (painel->isVisible() && !painel->isColumnHidden(coluna - 1) && !painel->isRowHidden(linha - 1)) {
            r = painel->visualRect(painel->model()->index(linha - 1, coluna - 1));
            if (r.isValid())
                tabela = painel;
        }
    }
    const QRect celula(tabela->viewport()->mapToGlobal(r.isValid() ? r.topLeft() : QPoint()),
                       r.isValid() ? r.size() : QSize(1, 1));
    // Once a closing editor has handed the focus back: a focus change hides a tip.
    QTimer::singleShot(0, tabela, [tabela, celula, dica] { MostraDicaEm(celula, dica, tabela->viewport()); });
    m_ultimaDica = dica;
}

void GradeED::DefineColunasFixas(int colunas, int p)
{
    m_pasta->setFrozen(p, m_pasta->sheetData(p).frozenRows, colunas);
}

void GradeED::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ajustaLarguras();
}

namespace {

// A heading row given a height of its own is taller than its hint.
int alturaTitulos(const QHeaderView& cab)
{
    return std::max(cab.sizeHint().height(), cab.minimumHeight());
}

} // namespace

QSize GradeED::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    if (maximumWidth() < QWIDGETSIZE_MAX)
        s.setWidth(maximumWidth());
    if (maximumHeight() < QWIDGETSIZE_MAX)
        s.setHeight(maximumHeight());
    return s;
}

void GradeED::ajustaLarguras()
{
    if (m_elastica <= 0)
        return;
    const QTableView* t = m_grade->table();
    const int s = m_pasta->Sheet();
    int outras = 0;
    for (int c = 1; c <= m_pasta->MaxCol(); ++c)
        if (c != m_elastica && !t->isColumnHidden(c - 1))
            outras += bv::sheet::units::columnPixels(m_pasta->colWidth(s, c));
    const int cabecalho = t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->width();
    int livre = width() - 2 * t->frameWidth() - cabecalho - outras - 1;
    // Rows taller than the grid bring the vertical scroll bar beside them.
    const int titulos = t->horizontalHeader()->isHidden() ? 0 : alturaTitulos(*t->horizontalHeader());
    if (t->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        t->verticalHeader()->length() > height() - 2 * t->frameWidth() - titulos)
        livre -= t->verticalScrollBar()->sizeHint().width();
    double caracteres = bv::sheet::units::pixelsToChars(livre);
    // Characters round to pixels upwards: not one pixel past the room.
    while (caracteres > m_elasticaMinima && bv::sheet::units::columnPixels(caracteres) > livre)
        caracteres -= 0.1;
    caracteres = std::max(m_elasticaMinima, caracteres);
    if (m_elasticaMaxima > 0)
        caracteres = std::min(caracteres, m_elasticaMaxima);
    // However wide the screen, no wider than a column can be.
    caracteres = std::min(caracteres, bv::sheet::units::kMaxColumnChars);
    if (std::abs(m_pasta->colWidth(s, m_elastica) - caracteres) > 0.2)
        m_pasta->setColWidth(s, m_elastica, m_elastica, caracteres);
}

void GradeED::DefineColunaElastica(int coluna, double minimo, double maximo)
{
    m_elastica = coluna;
    m_elasticaMinima = minimo;
    m_elasticaMaxima = maximo;
    ajustaLarguras();
}

void GradeED::DefineColunaAoTexto(int coluna, double minimo, double maximo)
{
    m_aoTexto = coluna;
    m_aoTextoMinimo = minimo;
    m_aoTextoMaximo = maximo;
    ajustaAoTexto();
}

void GradeED::ajustaAoTexto()
{
    bv::sheet::SheetAccess* s = m_grade->currentSheetAccess();
    if (m_aoTexto <= 0 || !s)
        return;
    int maior = 0;
    for (int r = 1; r <= s->maxRow(); ++r) {
        if (s->isRowHidden(r))
            continue;
        const QString t = s->cell(r, m_aoTexto).display;
        if (!t.isEmpty())
            maior = std::max(
                maior, QFontMetrics(bv::sheet::fontFor(s->style(r, m_aoTexto), 1.0)).horizontalAdvance(t));
    }
    // The cell's padding on both sides and its gridline.
    double caracteres = bv::sheet::units::pixelsToChars(maior + 8);
    caracteres = std::min(std::clamp(std::ceil(caracteres), m_aoTextoMinimo, m_aoTextoMaximo),
                          bv::sheet::units::kMaxColumnChars);
    const int p = m_pasta->Sheet();
    if (std::abs(m_pasta->colWidth(p, m_aoTexto) - caracteres) > 0.2)
        m_pasta->setColWidth(p, m_aoTexto, m_aoTexto, caracteres);
}

void GradeED::ajustaAosNumeros()
{
    bv::sheet::SheetAccess* s = m_grade->currentSheetAccess();
    if (!s)
        return;
    const int p = m_pasta->Sheet();
    bool mudou = false;
    for (int c = 1; c <= s->maxCol(); ++c) {
        if (s->isColumnHidden(c))
            continue;
        int maior = 0;
        for (int r = 1; r <= s->maxRow(); ++r) {
            const bv::sheet::CellData d = s->cell(r, c);
            if (d.type != bv::sheet::CellType::Number || s->isRowHidden(r))
                continue;
            // With the fill that spreads the figure over the column taken
            // once, as the fullest cell shows it ("R$ " before the figure).
            const bv::sheet::CellStyle estilo = s->style(r, c);
            const bv::sheet::Value v = bv::sheet::Value::fromNumber(d.number);
            const QString texto =
                bv::sheet::formatValue(v, bv::sheet::cellFormat(estilo.numFmt, estilo.keepFraction, v), 1)
                    .text;
            // The grid's padding on both sides and its gridline.
            maior = std::max(maior, QFontMetrics(bv::sheet::fontFor(estilo, 1.0)).horizontalAdvance(texto) +
                                        2 * 3 + 1);
        }
        // A column the screen never sized is designed as first seen.
        const double atual = s->columnWidth(c);
        const double desenho = m_larguraDesenho.try_emplace({p, c}, atual).first->second;
        // The columns fitted to their texts or to the grid's room keep their
        // own width: a figure only widens them.
        double largura = c == m_elastica || c == m_aoTexto ? atual : desenho;
        // A figure wider than the widest column shows as "###" there.
        if (maior > bv::sheet::units::columnPixels(largura))
            largura = std::min(std::ceil(bv::sheet::units::pixelsToChars(maior) * 10) / 10,
                               bv::sheet::units::kMaxColumnChars);
        if (std::abs(largura - atual) > 0.05) {
            m_pasta->setColWidth(p, c, c, largura);
            mudou = true;
        }
    }
    if (!mudou)
        return;
    ajustaLarguras();
    if (m_ajusteConteudo)
        AjustaAoConteudo(*m_ajusteConteudo);
}

void GradeED::DefineExtensao(int linhas, int colunas, int planilha)
{
    while (m_pasta->NumSheets() < planilha) {
        m_pasta->InsertSheets(m_pasta->NumSheets() + 1);
        m_pasta->setSheetProtected(m_pasta->NumSheets(), true);
    }
    const int antes = m_pasta->Sheet();
    m_pasta->SetSheet(planilha);
    m_pasta->SetMaxRow(linhas);
    m_pasta->SetMaxCol(colunas);
    m_pasta->SetSheet(antes);
    if (!m_grade->workbook())
        m_grade->setWorkbook(m_acesso.get());
}

void GradeED::DefineTituloColuna(int coluna, const QString& titulo, int planilha)
{
    const int antes = m_pasta->Sheet();
    m_pasta->SetSheet(planilha);
    m_pasta->SetColText(coluna, titulo);
    m_pasta->SetSheet(antes);
}

void GradeED::DefineLarguraColuna(int primeira, int ultima, double caracteres, int planilha)
{
    m_pasta->setColWidth(planilha, primeira, ultima, caracteres);
    for (int c = primeira; c <= ultima; ++c)
        m_larguraDesenho[{planilha, c}] = caracteres;
}

void GradeED::DefineFormato(int linha1, int coluna1, int linha2, int coluna2, const QString& formato,
                            int planilha)
{
    m_pasta->setNumberFormat(planilha, RangePos{linha1, coluna1, linha2, coluna2}, formato);
}

void GradeED::Bloqueia(int linha1, int coluna1, int linha2, int coluna2, bool bloqueado, int planilha)
{
    m_pasta->modifyStyle(planilha, RangePos{linha1, coluna1, linha2, coluna2}, [bloqueado](bv::sheet::Style& s) {
        s.locked = bloqueado;
        s.fill = bloqueado ? QString::fromLatin1(CorBloqueada) : QString();
    });
}

void GradeED::AjustaAoConteudo(bool largura)
{
    m_ajusteConteudo = largura;
    // The view lays the sheet out again at once, so that the header and the
    // sections measured below follow the design just made.
    m_grade->setHeadingsVisible(m_grade->headingsVisible());
    QTableView* t = m_grade->table();
    const int moldura = 2 * t->frameWidth();
    const QHeaderView* cab = t->horizontalHeader();
    const QHeaderView* linhas = t->verticalHeader();
    if (largura) {
        // Measured with the giving column at its widest.
        const bool cede = m_elastica > 0 && m_elasticaMaxima > m_elasticaMinima;
        int folga = 0;
        if (cede) {
            m_pasta->setColWidth(m_pasta->Sheet(), m_elastica, m_elastica, m_elasticaMaxima);
            m_grade->setHeadingsVisible(m_grade->headingsVisible());
            folga = bv::sheet::units::columnPixels(m_elasticaMaxima) -
                    bv::sheet::units::columnPixels(m_elasticaMinima);
        }
        const int fixa = (linhas->isHidden() ? 0 : linhas->sizeHint().width()) + cab->length() + moldura;
        setFixedWidth(fixa);
        if (cede)
            setMinimumWidth(fixa - folga);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden rows take no room in the header's length.
    int altura = (cab->isHidden() ? 0 : alturaTitulos(*cab)) + linhas->length() + moldura;
    if (t->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        altura += t->horizontalScrollBar()->sizeHint().height();
    if (m_grade->sheetTabsVisible())
        altura += m_grade->height() - t->height();
    setFixedHeight(altura);
}

void GradeED::TitulosEmDuasLinhas()
{
    QHeaderView* cab = m_grade->table()->horizontalHeader();
    cab->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_grade->setColumnHeadingHeight(2 * cab->fontMetrics().lineSpacing() + 4);
}

void GradeED::MostraAbas(bool mostrar)
{
    m_grade->setSheetTabsVisible(mostrar);
}

double GradeED::Numero(int linha, int coluna, int p) const
{
    return m_pasta->NumberSRC(planilha(p), linha, coluna);
}

QString GradeED::Texto(int linha, int coluna, int p) const
{
    return m_pasta->TextSRC(planilha(p), linha, coluna);
}

void GradeED::DefineNumero(int linha, int coluna, double valor, int p)
{
    m_pasta->SetNumberSRC(planilha(p), linha, coluna, valor);
}

void GradeED::DefineTexto(int linha, int coluna, const QString& valor, int p)
{
    m_pasta->setValue(planilha(p), linha, coluna, bv::sheet::Value::fromText(valor));
}
