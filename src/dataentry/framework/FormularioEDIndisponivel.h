#pragma once
// Stands for a screen of a family that this version does not offer yet: it
// says so in the data-entry pane, reads and writes nothing, and finds
// nothing to check.
#include "dataentry/framework/FormularioED.h"

class FormularioEDIndisponivel : public FormularioED {
    Q_OBJECT
public:
    explicit FormularioEDIndisponivel(const QString& nomeFormulario, QWidget* parent = nullptr);

    bool LeDadosPlanilha() override { return true; }
    bool EscreveDadosPlanilha() override { return true; }
    bool ConsistenciaCompleta(bool, TInconsistencia*) override { return true; }

    static constexpr const char* Aviso =
        "A tela de entrada de dados deste tópico não está disponível nesta versão do programa.";
};

// The table entry of a screen that is not offered yet.
struct TelaED;
TelaED TelaIndisponivel(const QStringList& chaves, const QString& nomeFormulario, bool refresh);
