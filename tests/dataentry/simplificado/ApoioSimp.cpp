/*
 * Test helpers that drive the simplified screens with synthetic input. They show a screen as its
 * own window, type into grid cells and line edits key by key, click buttons, and list a check's
 * findings. Typing into a grid sends the first character to the table to open the cell editor,
 * then sends the rest to whichever widget has focus. Typing into a field ends with a sent
 * FocusOut, so the field's leave handling runs without moving focus.
 */
#include "ApoioSimp.h"

#include "dataentry/framework/GradeED.h"
#include "model/TInconsistencia.h"
#include "platform/sheetview/GridView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

void SimpTeste::exibe(QWidget* tela)
{
    // Detaching from any parent makes the screen a top-level window, and processing events lets
    // the show and activation settle before keys are sent.
    tela->setParent(nullptr);
    tela->resize(1200, 760);
    tela->show();
    tela->activateWindow();
    QApplication::processEvents();
}

namespace {

// Keys as a keyboard sends them; letters beyond ASCII ("ã", "ç") come as
// their text alone, as from a dead key or an input method.
void teclas(QWidget* alvo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(alvo, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QWidget* foco(QWidget* reserva)
{
    // Falls back to the given widget when no widget has focus, so keys are never sent to null.
    return QApplication::focusWidget() ? QApplication::focusWidget() : reserva;
}

} // namespace

void SimpTeste::digita(GradeED& grade, int linha, int coluna, const QString& texto)
{
    QTableView* t = grade.Grade().table();
    t->setFocus();
    grade.Grade().setActiveCell(linha, coluna);
    // The first character starts editing in the table; the editor then takes focus, so the
    // remaining characters go to it.
    teclas(t, texto.left(1));
    teclas(foco(t), texto.mid(1));
    QTest::keyClick(foco(t), Qt::Key_Return);
    QApplication::processEvents();
}

void SimpTeste::digita(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    // Selecting all lets the typed text replace the old text; with empty text, Delete clears the
    // selection.
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Delete);
    else
        teclas(campo, texto);
    QFocusEvent saida(QEvent::FocusOut);
    QApplication::sendEvent(campo, &saida);
}

void SimpTeste::clica(QAbstractButton* botao)
{
    // The x offset of 6 aims at the indicator near the left edge rather than at the centre of the
    // label.
    QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2));
}

QStringList SimpTeste::mensagens(const TInconsistencia& lista)
{
    QStringList r;
    // Indices run from Count down to 1, so the result is in reverse index order; an empty list
    // gives an empty result.
    for (long k = lista.Count(); k >= 1; --k)
        r << lista.Item(k)->Descricao;
    return r;
}
