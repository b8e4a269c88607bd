// Widget headers the preprocessor takes after a comment, by their bare name
// and through the module's folder; a string or a comment that merely names
// one is no include.
#include <QString>
/**/ #include <QWidget>
# /* */ include <QtWidgets/QLabel>
const char *texto = "#include <QWidget>";
// #include <QWidget>
/*
#include <QWidget>
*/
