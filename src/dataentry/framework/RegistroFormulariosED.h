#pragma once
// The screen factory of one family and the registry of the screens it
// handed out. A topic key (compared in upper case) names a screen; a screen
// is created once per plan and handed out again, refreshed first where its
// family says so, until the family releases every screen it created (the
// scenario screen, shared by both families, included).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class FormularioED;

// One screen of a family.
struct TelaED {
    QStringList chaves;     // the topic keys, in upper case
    QString nomeFormulario; // "AddUni_frmEntMOI"
    bool refresh = true;    // a screen handed out again runs RefreshEntDad first
    std::function<std::unique_ptr<FormularioED>()> cria;
    // Runs on every hand-out, new or reused (the scenario screen's layout).
    std::function<void(FormularioED&)> ajusta;
};

class RegistroFormulariosED {
public:
    // `avisaChaveDesconhecida`: a key the family does not know is refused
    // with the message "Entrada de dados inválida." (the detailed family);
    // otherwise silently.
    RegistroFormulariosED(std::vector<TelaED> telas, bool avisaChaveDesconhecida);
    ~RegistroFormulariosED();
    RegistroFormulariosED(const RegistroFormulariosED&) = delete;
    RegistroFormulariosED& operator=(const RegistroFormulariosED&) = delete;

    // The screen of a key: the loaded one (refreshed as its table says)
    // unless `novo`, else a new instance; null for an unknown key.
    FormularioED* Cria(const QString& chave, bool novo);
    // The screen of a key for a check, which only reads it: the loaded one
    // as it stands (never refreshed), else a new instance; null for an
    // unknown key.
    FormularioED* Consulta(const QString& chave);
    // Releases every screen handed out; errors are ignored.
    void Libera();
    // Screens handed out and still alive.
    int Carregados() const;
    bool ConheceChave(const QString& chave) const { return procura(chave) != nullptr; }

private:
    const TelaED* procura(const QString& chave) const;
    FormularioED* carregado(const TelaED& tela) const;
    FormularioED* entrega(const TelaED& tela, FormularioED* f);

    std::vector<TelaED> m_telas;
    bool m_avisa;
    // Every screen created, oldest first; a screen the host destroyed with
    // its own window drops out by itself.
    std::vector<QPointer<FormularioED>> m_criados;
};
