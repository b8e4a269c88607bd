/*
 * Calls the field's selectAll slot by name; a null field does nothing.
 */
#include "foundation/tela.h"

#include <QMetaObject>

void SelecionaTexto(QObject* campo)
{
    if (campo)
        QMetaObject::invokeMethod(campo, "selectAll");
}
