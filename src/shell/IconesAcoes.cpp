/*
 * Chooses an installed icon theme when the platform gave none, or only hicolor. Builds action
 * icons from that theme, or, when the theme lacks a name, from a drawn tile with a letter at four
 * sizes.
 */
#include "shell/IconesAcoes.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

void PreparaTemaIcones()
{
    const QString atual = QIcon::themeName();
    if (!atual.isEmpty() && atual != QLatin1String("hicolor"))
        return;
    const QStringList caminhos = QIcon::themeSearchPaths();
    // Themes are tried in this order, and the first with an index.theme under any search path
    // wins. Adwaita then supplies the names it lacks.
    for (const char* tema : {"breeze", "Adwaita", "Tango"}) {
        for (const QString& base : caminhos) {
            if (QDir(base + QLatin1Char('/') + QLatin1String(tema)).exists(QStringLiteral("index.theme"))) {
                QIcon::setThemeName(QLatin1String(tema));
                QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
                return;
            }
        }
    }
}

QIcon IconeDesenhado(const QString& letra)
{
    QIcon icone;
    for (int lado : {16, 24, 32, 48}) {
        QPixmap px(lado, lado);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2c, 0x6e, 0x9e), 1));
        p.setBrush(QColor(0x42, 0xbc, 0xdf));
        p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), lado / 5.0, lado / 5.0);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(lado * 2 / 3);
        p.setFont(f);
        p.setPen(Qt::white);
        // Only the first character of letra is drawn; an empty string leaves a plain tile.
        p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, letra.left(1));
        p.end();
        icone.addPixmap(px);
    }
    return icone;
}

QIcon IconeTema(const char* nome, const QString& letra)
{
    if (nome) {
        const QString n = QLatin1String(nome);
        if (QIcon::hasThemeIcon(n))
            return QIcon::fromTheme(n);
    }
    return IconeDesenhado(letra);
}
