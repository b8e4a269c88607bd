#pragma once
// A page, or a cell, painted as the program paints it, onto a device that
// keeps the texts drawn: what a reader of that page or cell gets to read.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <climits>

class MotorTextos final : public QPaintEngine {
public:
    explicit MotorTextos(QStringList& textos) : QPaintEngine(AllFeatures), m_textos(textos) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { m_textos << item.text(); }
    Type type() const override { return User; }

private:
    QStringList& m_textos;
};

// `largura` x `altura` pixels at 96 dpi, the screen's; `milimetros` its size
// on paper (none on a screen).
class DispositivoTextos final : public QPaintDevice {
public:
    DispositivoTextos(int largura, int altura, QSize milimetros = {})
        : m_motor(textos), m_largura(largura), m_altura(altura), m_milimetros(milimetros)
    {}
    QPaintEngine* paintEngine() const override { return &m_motor; }
    QStringList textos;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_largura;
        case PdmHeight:
            return m_altura;
        case PdmWidthMM:
            return m_milimetros.isValid() ? m_milimetros.width() : m_largura * 254 / 960;
        case PdmHeightMM:
            return m_milimetros.isValid() ? m_milimetros.height() : m_altura * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable MotorTextos m_motor;
    int m_largura, m_altura;
    QSize m_milimetros;
};
