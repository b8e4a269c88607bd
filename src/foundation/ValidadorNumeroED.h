#pragma once
// What the number fields and cells of the data-entry screens take from the
// user: digits with the user's decimal separator and thousands grouping
// ("100.000,00", "1.234,5", "12,5" in Brazilian Portuguese), a leading minus
// only where a negative value means something, whole numbers where a
// fraction means nothing, each kind within a range that makes sense for a
// small business's plan. Half-typed numbers ("", "-", "12,", "1.2" on the
// way to "1.234") and numbers beyond the range are left for the entry's
// end, where they are refused with a tip (Dica); letters and other
// characters are refused at once. Blanks around a pasted number (a
// spreadsheet cell brings a line break) are dropped.
//
// A validator made tolerant (the screens' fields, CampoNumeroED) lets every
// key into the field, so that what was typed stays in sight until the
// entry is judged as a whole: "1,5" in a field of months is refused whole,
// never kept as 15.
//
// The screens' own checks stay: a text the program puts into a field is not
// filtered, and a field that already holds a refused text (a negative amount
// read from an older plan) can still be edited until it is put right.
#include <QValidator>

enum class NumeroED {
    Positivo,   // amounts, prices and quantities: 0 to 999.999.999,99
    ComSinal,   // a change in per cent, with an optional leading minus: -100 to 1.000
    Inteiro,    // counts (people, units sold): whole numbers, 0 to 9.999.999
    Percentual, // a share in per cent (taxes, commissions, interest): 0 to 100
    Acrescimo,  // a per cent added over a base (markup, social charges): 0 to 1.000
    Meses,      // a number of months: whole numbers, 0 to 480
    Variacao,   // a scenario's change in per cent, -100 to 1.000: asked for whole (a fraction
                // typed is rounded when the field is left)
};

class ValidadorNumeroED : public QValidator {
public:
    explicit ValidadorNumeroED(NumeroED tipo, QObject* parent = nullptr);
    State validate(QString& texto, int& pos) const override;
    NumeroED Tipo() const { return m_tipo; }

    // The least and the greatest number of the kind.
    static double Minimo(NumeroED tipo);
    static double Maximo(NumeroED tipo);
    // A narrower range than the kind's, where the field knows it (a count
    // of products from 1 to the template's maximum); the tips name it.
    void DefineFaixa(double minimo, double maximo);
    // Whether the entry is a number of this kind, within its range; the
    // text the entry stands for (blanks dropped) is left in `texto`. A
    // blank entry is no number.
    bool Aceita(QString& texto) const;
    // Lets every key in (see above); the states of an entry are those of a
    // strict validator but that a refused character is half-typed.
    void DefineTolerante(bool tolerante) { m_tolerante = tolerante; }
    bool Tolerante() const { return m_tolerante; }

    // What the user is told of an entry that is no number of this kind: how
    // one is typed, after the entry when it is more than a key ("“abc” não
    // é um número aceito aqui."); for a point typed for the decimals
    // ("800.50"), the entry as it should be typed; for a number beyond the
    // kind's range, the range.
    QString Dica(const QString& recusado = QString()) const;

    // Whether the text holds a character that never belongs in a number of
    // this kind, as a key lets it into a tolerant field.
    bool TemCaractereRecusado(const QString& texto) const;
    // What a field holding `texto` would hold once `colado` (the clipboard's
    // text) is pasted over its `tamanho` characters from `inicio`; the line
    // breaks and tabs a spreadsheet's cells bring become blanks.
    static QString TextoAposColar(QString texto, int inicio, int tamanho, QString colado);

private:
    State estado(QString& texto, int& pos) const;

    NumeroED m_tipo;
    double m_minimo, m_maximo;
    bool m_tolerante = false;
};
