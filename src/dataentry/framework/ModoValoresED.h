#pragma once
// The constant/variable choice of the screens with year (or month) columns:
// a bold hint above two exclusive options. Constant repeats the first
// period's value in the later ones (locked, grey); variable lets the user
// type each period. The choice is stored as one letter, "F" constant or "V"
// variable; only "F" reads as constant (blank, "V" and anything else read as
// variable).
#include <QWidget>

class QLabel;
class QRadioButton;

class ModoValoresED : public QWidget {
    Q_OBJECT
public:
    explicit ModoValoresED(QWidget* parent = nullptr);

    bool Constante() const;
    // Sets the option from the program; emits nothing.
    void DefineConstante(bool constante);

    QRadioButton* oValFix() const { return m_fixo; }
    QRadioButton* oCreVar() const { return m_variavel; }
    QLabel* Dica() const { return m_dica; }

    static bool LeLetra(const QString& letra) { return letra.trimmed() == QLatin1String("F"); }
    static QString Letra(bool constante) { return constante ? QStringLiteral("F") : QStringLiteral("V"); }

    static constexpr const char* TextoDica =
        "Use as opções e o quadro a seguir para configurar como os valores se comportam ao longo do tempo.";
    static constexpr const char* TextoConstantes = "CONSTANTES. O mesmo valor do início ao fim do período.";
    static constexpr const char* TextoVariaveis = "VARIÁVEIS. Desejo informar os valores, pois não permanecem fixos.";

signals:
    // The user clicked an option (also when it was already chosen).
    void escolhido(bool constante);

private:
    QLabel* m_dica;
    QRadioButton* m_fixo;
    QRadioButton* m_variavel;
};
