#pragma once
// The ordered list of findings of one consistency check of the data-entry
// screens. Every new entry goes in front: entry 1 is the one added last.
#include <QString>
#include <memory>
#include <vector>

class TItemInconsistencia {
public:
    QString Descricao;
    QString Key;        // empty for a finding; the topic code for a topic heading
    long codigo = 0;    // the topic code for a heading, 0 otherwise
    int ImageIndex = 1; // 1 topic heading, 2 everything consistent, 3 a finding
};

class TInconsistencia {
public:
    void AddInconsistencia(const QString& P_descricao, const QString& P_key = QString(), long P_Codigo = 0,
                           int P_ImageIndex = 3);
    long Count() const { return static_cast<long>(m_itens.size()); }
    // The entry at a 1-based position; a position outside 1..Count fails
    // (runtime error 9) and leaves the list unchanged.
    std::shared_ptr<TItemInconsistencia> Item(long P_Item) const;

private:
    std::vector<std::shared_ptr<TItemInconsistencia>> m_itens; // position 1 first
};

// The findings of a list (its entries of image 3), not its topic headings.
int ContaInconsistencias(const TInconsistencia& lista);
