/*
 * Looks up a screen description by topic key and hands out either the newest live instance of that
 * screen or a new one built by the description's factory. Every created instance is recorded so
 * that all of them can be deleted together. Cria and Consulta both go through procura, carregado
 * and entrega, and differ only in whether a reused screen is refreshed. Libera empties the record
 * before it deletes anything.
 */
#include "dataentry/framework/RegistroFormulariosED.h"

#include "dataentry/framework/FormularioED.h"
#include "foundation/ServicoMensagens.h"

RegistroFormulariosED::RegistroFormulariosED(std::vector<TelaED> telas, bool avisaChaveDesconhecida)
    : m_telas(std::move(telas)), m_avisa(avisaChaveDesconhecida)
{
}

RegistroFormulariosED::~RegistroFormulariosED()
{
    Libera();
}

const TelaED* RegistroFormulariosED::procura(const QString& chave) const
{
    // The key is trimmed and upper-cased before matching, so " abc" and "ABC" find the same
    // screen; stored keys in lower case never match. When two screens share a key, the first in
    // the list wins.
    const QString c = chave.trimmed().toUpper();
    for (const TelaED& t : m_telas)
        if (t.chaves.contains(c))
            return &t;
    return nullptr;
}

// Entries that are null because the host already destroyed the screen are skipped, and form names
// are compared without regard to case.
FormularioED* RegistroFormulariosED::carregado(const TelaED& tela) const
{
    // The newest live screen of that form is the one in use.
    for (auto it = m_criados.rbegin(); it != m_criados.rend(); ++it)
        if (*it && (*it)->NomeFormulario().compare(tela.nomeFormulario, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

FormularioED* RegistroFormulariosED::entrega(const TelaED& tela, FormularioED* f)
{
    // A screen is built only when nothing was reused and the description has a factory; with
    // neither, null is returned.
    if (!f && tela.cria) {
        std::unique_ptr<FormularioED> criado = tela.cria();
        f = criado.release(); // owned by the registry until Libera, or by the host window it lives in
        m_criados.emplace_back(f);
    }
    if (f && tela.ajusta)
        tela.ajusta(*f);
    return f;
}

FormularioED* RegistroFormulariosED::Cria(const QString& chave, bool novo)
{
    const TelaED* tela = procura(chave);
    if (!tela) {
        if (m_avisa)
            MsgBox(QStringLiteral("Entrada de dados inválida."), Botoes::Ok, Icone::Atencao,
                   QStringLiteral("Atenção"));
        return nullptr;
    }
    // With novo set, the lookup is skipped and a second instance is recorded. Later lookups then
    // return that newer one.
    FormularioED* f = novo ? nullptr : carregado(*tela);
    // Only a reused screen is refreshed; one just built by entrega is not.
    if (f && tela->refresh)
        f->RefreshEntDad();
    return entrega(*tela, f);
}

FormularioED* RegistroFormulariosED::Consulta(const QString& chave)
{
    const TelaED* tela = procura(chave);
    return tela ? entrega(*tela, carregado(*tela)) : nullptr;
}

void RegistroFormulariosED::Libera()
{
    std::vector<QPointer<FormularioED>> criados;
    // The record is emptied before any deletion, so Carregados reads 0 at once and a nested call
    // finds nothing left to delete.
    criados.swap(m_criados);
    for (QPointer<FormularioED>& p : criados) {
        if (!p)
            continue;
        try {
            // The proxy link is cleared before the screen is deleted.
            p->SetProxy(nullptr);
            delete p.data();
        } catch (...) {
            // A screen that fails to go away stays behind; the walk goes on.
        }
    }
}

int RegistroFormulariosED::Carregados() const
{
    // Dead entries stay in the record until Libera, so only the live ones are counted.
    int n = 0;
    for (const auto& p : m_criados)
        if (p)
            ++n;
    return n;
}
