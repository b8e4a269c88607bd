#pragma once
// The command bars of the main window: one QAction per row of the command
// table (caption with its "&" access key, tooltip, picture, enabled, checked
// and visible flags), the key bindings, the menu bar, the three toolbars and
// the topic context menu, each built from the places the rows give. Every
// control that bears an id follows its action; all of them and the
// shortcuts raise one signal, `executada(id)`, which the main window
// dispatches. The ids are named in foundation/Comando.h.
#include "foundation/Comando.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <span>
#include <vector>

class FrmCorFonte;
class GradeTamanhoTabela;
class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

struct DefinicaoAtalho {
    const char* teclas; // "Ctrl+B", "F5"
    int id;
};

// Every row of the command table (the application's and the window's), and
// the key bindings they carry.
std::span<const DefinicaoAcao> TabelaAcoes();
std::span<const DefinicaoAtalho> TabelaAtalhos();

inline constexpr int IdBarraArquivo = Comando::BarraArquivo;
inline constexpr int IdBarraNavegacao = Comando::BarraNavegacao;
inline constexpr int IdBarraFormatacao = Comando::BarraFormatacao;
inline constexpr int IdMenuContexto = Comando::MenuDeContexto;

class TBarraComandos : public QObject {
    Q_OBJECT
public:
    explicit TBarraComandos(QObject* parent = nullptr);
    ~TBarraComandos() override;

    // Builds every action and binds the shortcuts; the actions are added to
    // `janela` so that their shortcuts act anywhere in it.
    void CriaAcoes(QWidget* janela);
    void CriaMenus(QMainWindow* janela);
    void CriaBarrasFerramentas(QMainWindow* janela);

    QAction* Acao(int id) const; // nullptr for an undefined id
    std::vector<int> Ids() const { return m_ordem; }
    QMenu* MenuContexto() const { return m_menuContexto; }
    QMenu* Menu(int id) const;                // the pop-up menus (Comando::MenuArquivo...)
    QToolBar* BarraFerramentas(int id) const; // IdBarraArquivo...; nullptr otherwise
    void HabilitaBarraFerramentas(int id, bool habilitar);
    void MostraBarraFerramentas(int id, bool mostrar);
    // Closes the panel a toolbar too long for the window opens over the
    // window ("»"), which Qt leaves open until the pointer leaves it.
    void RecolheBarrasFerramentas();
    QComboBox* ComboFontes() const { return m_comboFontes; }
    QComboBox* ComboTamanhos() const { return m_comboTamanhos; }
    QToolButton* BotaoCorFonte() const { return m_botaoCor; }
    // The colour the button part of Comando::CorFonte applies: the last one picked in
    // its drop-down (palette index), black until then. The button shows it.
    int CorFonteAtual() const { return m_corAtual; }
    void DefineCorFonteAtual(int indice);

    // Raises the execute event for an id, as a click or a shortcut does.
    void Executa(int id) { emit executada(id); }

    FrmCorFonte* Paleta() const { return m_paleta; }
    GradeTamanhoTabela* GradeTabela() const { return m_grade; }

signals:
    void executada(int id);
    // A colour was picked in the font-colour drop-down (palette index).
    void corFonteEscolhida(int indice);
    // A table size was picked in the insert-table drop-down.
    void tabelaEscolhida(int linhas, int colunas);

private:
    QAction* novaAcao(const DefinicaoAcao& d);
    void adiciona(QWidget* lista, int id, bool inicioGrupo);
    QToolBar* novaBarra(QMainWindow* janela, int id, const QString& titulo);
    void comboFontes(QToolBar* barra, int id);
    void comboTamanhos(QToolBar* barra, int id);
    void botaoCor(QToolBar* barra, int id);
    void botaoTabela(QToolBar* barra, int id);
    void poeCombo(QToolBar* barra, QComboBox* combo, int id);

    std::map<int, QAction*> m_acoes;
    std::vector<int> m_ordem;
    std::map<int, QMenu*> m_menus;
    std::map<int, QToolBar*> m_barras;
    QMenu* m_menuContexto = nullptr;
    QComboBox* m_comboFontes = nullptr;
    QComboBox* m_comboTamanhos = nullptr;
    QToolButton* m_botaoCor = nullptr;
    int m_corAtual = 0;
    FrmCorFonte* m_paleta = nullptr;
    GradeTamanhoTabela* m_grade = nullptr;
    QWidget* m_janela = nullptr;
};

// Font names of the screen, in the system's order, without the vertical
// variants ("@..."), each name once (compared without regard to case).
QStringList ListaFontes();
void PreencheComboFontes(QComboBox* combo);
void PreencheComboTamanhos(QComboBox* combo);

// Module accessors over the command bars of the main window in use.
void DefineBarraComandos(TBarraComandos* barra);
TBarraComandos* BarraComandos();
QAction* AcaoComando(int id);
QMenu* MenusContexto();
QToolBar* BarraFerramentas(int id);
void HabilitaBarraFerramentas(int id, bool habilitar);
void MostraBarraFerramentas(int id, bool mostrar);
