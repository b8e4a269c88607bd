/*
 * Paints the splash picture in code and passes it to QSplashScreen. Figura fills a white pixmap
 * and draws a rounded band with a diagonal gradient on it. It then adds a translucent rising
 * curve, the title, a tagline and a bottom line with the About box's version text plus a loading
 * note.
 */
#include "shell/splash.h"

#include "shell/sobre.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap splash::Figura()
{
    // 6945 x 2850 twips inside a white margin: about 463 x 190 pixels.
    const QSize tamanho(479, 206);
    QPixmap figura(tamanho);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    // The band sits 8 pixels from the left and 4 from the top. That gives 8 + 463 + 8 = 479 wide,
    // and 4 + 190 leaves 12 pixels of white below it.
    const QRect faixa(8, 4, 463, 190);
    QLinearGradient fundo(faixa.topLeft(), faixa.bottomRight());
    fundo.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    fundo.setColorAt(1, QColor(0x2E, 0x8B, 0x57));
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(faixa, 10, 10);

    // A rising line: a plan that grows.
    QPainterPath linha;
    // The curve starts 24 pixels in and 30 above the band's bottom and ends 30 from the right and
    // 40 below the top, so it climbs from left to right.
    linha.moveTo(faixa.left() + 24, faixa.bottom() - 30);
    linha.cubicTo(faixa.left() + 140, faixa.bottom() - 40, faixa.left() + 220, faixa.top() + 90,
                  faixa.right() - 30, faixa.top() + 40);
    p.setPen(QPen(QColor(255, 255, 255, 70), 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(linha);

    QFont nome;
    nome.setFamilies({QStringLiteral("Franklin Gothic Medium"), QStringLiteral("DejaVu Sans")});
    nome.setPointSizeF(34);
    nome.setBold(true);
    p.setFont(nome);
    p.setPen(Qt::white);
    p.drawText(faixa.adjusted(28, 24, -20, -80), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Bravento 10!"));
    QFont sub;
    sub.setFamilies({QStringLiteral("DejaVu Sans")});
    sub.setPointSizeF(11);
    p.setFont(sub);
    p.drawText(faixa.adjusted(30, 96, -20, -40), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Planos de negócio do começo ao fim"));
    sub.setPointSizeF(9);
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(faixa.adjusted(30, 0, -20, -14), Qt::AlignLeft | Qt::AlignBottom,
               sobre::TextoVersao() + QStringLiteral("  ·  Carregando..."));
    return figura;
}

// The picture is built before the base class, which takes it as its pixmap.
splash::splash() : QSplashScreen(Figura())
{
    setObjectName(QStringLiteral("splash"));
    // Borderless, but not above the questions that start-up may ask.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QString());
}
