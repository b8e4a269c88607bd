#pragma once
// Small pieces shared by the shaping of the plan workbook: sheets by name,
// hiding of row and column runs that refuse empty or reversed runs, the
// error report of a shaping step, and the guards that switch automatic
// recalculation off or keep the current sheet for the length of a step.
#include "platform/sheet/Workbook.h"

#include <QString>
#include <exception>
#include <initializer_list>
#include <vector>

namespace formaplanilha {

// Sheet number by name (case ignored); -1 when the workbook lacks it.
int Planilha(const bv::sheet::Workbook& wb, const QString& nome);

// Hide or show rows first..last (columns) of the current sheet. A run whose
// first index lies after its last, or that starts before 1, is empty and
// changes nothing (the engine would otherwise swap the ends).
void Linhas(bv::sheet::Workbook& wb, int primeira, int ultima, bool esconde);
void Colunas(bv::sheet::Workbook& wb, int primeira, int ultima, bool esconde);

// Reports a failure of a shaping step through the error routine, without a
// message type.
void Relata(const std::exception& e, const char* modulo, const char* processo);
void RelataDesconhecido(const char* modulo, const char* processo);

// Runs a step, reporting whatever it throws; false after a report.
template <typename Corpo> bool protegido(const char* modulo, const char* processo, Corpo corpo)
{
    try {
        corpo();
        return true;
    } catch (const std::exception& e) {
        Relata(e, modulo, processo);
    } catch (...) {
        RelataDesconhecido(modulo, processo);
    }
    return false;
}

// Automatic recalculation off while alive; its previous state afterwards.
class SemRecalculo {
public:
    explicit SemRecalculo(bv::sheet::Workbook& wb) : m_wb(wb), m_antes(wb.AutoRecalc())
    {
        m_wb.SetAutoRecalc(false);
    }
    ~SemRecalculo()
    {
        try {
            m_wb.SetAutoRecalc(m_antes);
        } catch (...) {
        }
    }
    SemRecalculo(const SemRecalculo&) = delete;
    SemRecalculo& operator=(const SemRecalculo&) = delete;

private:
    bv::sheet::Workbook& m_wb;
    bool m_antes;
};

// The current sheet made current again at the end of the scope.
class MantemPlanilha {
public:
    explicit MantemPlanilha(bv::sheet::Workbook& wb) : m_wb(wb), m_antes(wb.Sheet()) {}
    ~MantemPlanilha()
    {
        try {
            if (m_antes >= 1 && m_antes <= m_wb.NumSheets())
                m_wb.SetSheet(m_antes);
        } catch (...) {
        }
    }
    MantemPlanilha(const MantemPlanilha&) = delete;
    MantemPlanilha& operator=(const MantemPlanilha&) = delete;

private:
    bv::sheet::Workbook& m_wb;
    int m_antes;
};

} // namespace formaplanilha
