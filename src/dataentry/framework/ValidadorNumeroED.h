#pragma once
// What the number fields of the data-entry screens let the user type:
// digits with the user's decimal separator and thousands grouping
// ("100.000,00", "1.234,5", "12,5" in Brazilian Portuguese), a leading minus
// only where a negative value means something, and nothing else. Half-typed
// numbers ("", "-", "12,", "1.2" on the way to "1.234") are let through;
// letters and other characters are refused, typed or pasted. Blanks around a
// pasted number (a spreadsheet cell brings a line break) are dropped.
//
// The screens' own checks stay: a text the program puts into a field is not
// filtered, and a field that already holds a refused text (a negative amount
// read from an older plan) can still be edited until it is put right.
#include <QValidator>

class QLineEdit;

enum class NumeroED {
    Positivo,  // amounts and rates: digits, grouping, decimals
    ComSinal,  // the same with an optional leading minus
    Inteiro,   // months and counts: digits only
};

class ValidadorNumeroED : public QValidator {
public:
    explicit ValidadorNumeroED(NumeroED tipo, QObject* parent = nullptr);
    State validate(QString& texto, int& pos) const override;
    NumeroED Tipo() const { return m_tipo; }
    // What the user is told of an entry that is no number of this kind: how
    // one is typed, after the entry when it is more than a key ("“abc” não
    // é um número aceito aqui."); for a point typed for the decimals
    // ("800.50"), the entry as it should be typed.
    QString Dica(const QString& recusado = QString()) const;

private:
    NumeroED m_tipo;
};

// Gives the field the validator of its kind (owned by the field) and
// returns the field. Left with a text that is no number yet ("24.90"), the
// field says beside it how the number is typed.
QLineEdit* AceitaNumero(QLineEdit* campo, NumeroED tipo = NumeroED::Positivo);
