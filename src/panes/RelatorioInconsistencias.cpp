/*
 * Merges each check's flat list into the per-topic report and recounts the total. A non-empty key
 * opens or reuses a topic; the keyless entries after it are either the consistency marker or
 * findings of that topic. Each call stamps everything it touches with a fresh pass number, and the
 * closing sweep uses that stamp to tell this pass's findings from stale ones.
 */
#include "panes/RelatorioInconsistencias.h"

#include "model/TInconsistencia.h"

#include <algorithm>

namespace {
// Compared exactly with an entry's text: a match marks the current topic consistent instead of
// adding a finding.
const QString Consistente = QStringLiteral("Todos os dados estão consistentes.");
}

int RelatorioInconsistencias::AtualizaAvisos(const TInconsistencia& lista)
{
    // A new pass number; a finding without it is stale, but only within a topic this pass
    // examined.
    ++m_passe;
    Topico* atual = nullptr;
    // The list is read 1-based, from 1 to Count().
    for (long k = 1; k <= lista.Count(); ++k) {
        const auto e = lista.Item(k);
        if (!e->Key.isEmpty()) {
            auto it = std::find_if(m_topicos.begin(), m_topicos.end(),
                                   [&](const Topico& t) { return t.chave == e->Key; });
            // A topic seen for the first time is appended, so topics keep the order of their first
            // appearance. Their indices hold until Limpa, which the tree and CodigoTopico rely on.
            if (it == m_topicos.end()) {
                m_topicos.push_back(Topico{e->Key, e->Descricao});
                it = m_topicos.end() - 1;
            }
            atual = &*it;
            atual->titulo = e->Descricao;
            atual->passe = m_passe;
            // Reset on every heading; only a marker entry after it sets the flag again.
            atual->consistente = false;
            continue;
        }
        if (!atual)
            continue; // a finding before any heading names no topic
        if (e->Descricao == Consistente) {
            atual->consistente = true;
            continue;
        }
        auto a = std::find_if(atual->achados.begin(), atual->achados.end(),
                              [&](const Achado& x) { return x.texto == e->Descricao; });
        // Repeated text only gets a new stamp, so it is kept once, with the image index it was
        // first added with.
        if (a == atual->achados.end())
            atual->achados.push_back(Achado{e->Descricao, e->ImageIndex, m_passe});
        else
            a->passe = m_passe;
    }
    // Topics examined in this pass keep only what this pass reported.
    m_total = 0;
    // Example: pass 1 reports topic A with findings x and y; pass 2 reports A with only y, so x is
    // dropped. A topic B that pass 2 did not examine keeps its findings, and they still count
    // toward the total.
    for (Topico& t : m_topicos) {
        if (t.passe == m_passe)
            std::erase_if(t.achados, [this](const Achado& a) { return a.passe != m_passe; });
        // A topic that lists findings is never shown consistent, even when the marker also came.
        if (!t.achados.empty())
            t.consistente = false;
        m_total += int(t.achados.size());
    }
    return m_total;
}

QString RelatorioInconsistencias::Titulo() const
{
    QString t = QStringLiteral("Relatório de Inconsistências");
    // Before the first merge, or after Limpa, the title has no suffix.
    if (m_passe == 0)
        return t;
    if (m_total == 0)
        return t + QStringLiteral(" (OK)");
    // A total of 1 gives "(1 erro)", a total of 3 gives "(3 erros)".
    return t + QStringLiteral(" (%1 erro%2)").arg(m_total).arg(m_total > 1 ? QStringLiteral("s") : QString());
}

long RelatorioInconsistencias::CodigoTopico(int topico) const
{
    if (topico < 0 || std::size_t(topico) >= m_topicos.size())
        return 0;
    // QString::toLong yields 0 for a non-numeric key, the same answer as a bad index.
    return m_topicos[std::size_t(topico)].chave.toLong();
}

void RelatorioInconsistencias::Limpa()
{
    m_topicos.clear();
    // Back to 0, so Titulo drops its suffix again.
    m_passe = 0;
    m_total = 0;
}
