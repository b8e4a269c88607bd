#pragma once
// What the date cells of the data-entry grids let the user type: a day,
// month and year in the user's order ("15/03/2027", "15/3/27"), or a month
// and its four-digit year ("03/2027"), which stands for the first day of
// that month; the eight digits of a whole date without its separators
// ("20022027") stand for that date too, as a date picker takes those keys.
// Only digits and the date separator go in; a text on its way
// to a date is let through while it is typed, and the fixup turns a date
// it reads into the full form ("01/03/2027"), the only one accepted as it
// stands. Anything else is refused, typed or pasted.
#include <QDate>
#include <QValidator>

class ValidadorDataED : public QValidator {
public:
    explicit ValidadorDataED(QObject* parent = nullptr);
    State validate(QString& texto, int& pos) const override;
    void fixup(QString& texto) const override;

    // The date a text stands for, as above; invalid when it is none.
    static QDate LeData(const QString& texto);
    // The form the user is asked for, in the user's order: "dd/mm/aaaa".
    static QString FormaEsperada();
    // What the user is told of an entry that is no date, as for the numbers.
    static QString Dica(const QString& recusado = QString());
    // ... and of a date outside the range a field takes.
    static QString DicaFaixa(const QString& recusado, const QDate& minimo, const QDate& maximo);
    // Lets every key in, so that the entry is judged whole when it ends
    // (the screens' date fields).
    void DefineTolerante(bool tolerante) { m_tolerante = tolerante; }

private:
    bool m_tolerante = false;
};
