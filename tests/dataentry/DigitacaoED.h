#pragma once
// Typing into the detailed screens as a user does: grid cells with their
// keys and Return, fields replaced by typing then left with Tab, options
// clicked on their indicator; each on the tab page that holds it. The
// screen must be in a visible, active window so that it can take the focus.
#include "dataentry/detailed/FormularioDetalhado.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

struct DigitacaoED {
    // Types a cell's text and Return into a grid, on the tab page that holds it.
    static void digita(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(tela, &grade);
        digita(grade, linha, coluna, texto);
    }
    // The same on any screen's grid (the simplified family's too).
    static void digita(GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(&grade);
        grade.Grade().setActiveCell(linha, coluna);
        QWidget* tabela = grade.Grade().table();
        tabela->setFocus();
        teclas(tabela, texto.left(1));
        teclas(foco(tabela), texto.mid(1));
        QTest::keyClick(foco(tabela), Qt::Key_Return);
    }
    // Keys as a keyboard sends them; letters beyond ASCII ("ã", "ç") come
    // as their text alone, as from a dead key or an input method.
    static void teclas(QWidget* alvo, const QString& texto)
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
    // Empties a grid cell with the Delete key.
    static void apaga(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna)
    {
        mostraPagina(tela, &grade);
        grade.Grade().setActiveCell(linha, coluna);
        grade.Grade().table()->setFocus();
        QTest::keyClick(grade.Grade().table(), Qt::Key_Delete);
    }
    // Replaces a field's text as typed, then leaves the field.
    static void digita(FormularioDetalhado& tela, QLineEdit& campo, const QString& texto)
    {
        mostraPagina(tela, &campo);
        campo.setFocus();
        campo.selectAll();
        QTest::keyClicks(&campo, texto); // the first key replaces the selection
        QTest::keyClick(&campo, Qt::Key_Tab);
        emit campo.editingFinished();
    }
    static void clica(FormularioDetalhado& tela, QRadioButton& opcao)
    {
        mostraPagina(tela, &opcao);
        // On the indicator: the option may be wider than its caption.
        QTest::mouseClick(&opcao, Qt::LeftButton, {}, QPoint(8, opcao.height() / 2));
    }
    static void mostraPagina(FormularioDetalhado&, QWidget* w) { mostraPagina(w); }
    // The tab pages that hold the widget come to the front, on any screen.
    static void mostraPagina(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < abas->count(); ++i)
                    if (abas->widget(i)->isAncestorOf(w))
                        abas->setCurrentIndex(i);
    }
    static QWidget* foco(QWidget* padrao)
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f : padrao;
    }

};
