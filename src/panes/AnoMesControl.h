#pragma once
// A month of a year: the twelve month names beside a year box with an
// up-down. The value (Data) is the first day of the shown month. The year
// follows the arrows, the Up and Down keys and four digits typed into the
// box (1900 to 2099); a year left half typed goes back to the one shown.
#include <QDate>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QSpinBox;

class AnoMesControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int AnoMinimo = 1900;
    static constexpr int AnoMaximo = 2099;

    explicit AnoMesControl(QWidget* parent = nullptr);

    void CarregaComboMes();

    QDate Data() const { return m_data; }
    // Shows the month and year of `d`; Data then reads the first day of
    // that month.
    void setData(const QDate& d);

    bool Locked() const { return m_locked; }
    void setLocked(bool v);
    void setEnabled(bool v);

    QComboBox* cmbMes() const { return m_cmbMes; }
    QLineEdit* txtAno() const { return m_txtAno; }
    QSpinBox* UpDown() const { return m_upDown; }

signals:
    void DataAlterada();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void atualizaData();
    void anoMudou(int valor);

    QComboBox* m_cmbMes;
    QLineEdit* m_txtAno;
    QSpinBox* m_upDown;
    int m_mes = 1;
    int m_ano = 2000;
    QDate m_data;
    bool m_locked = false;
};
