#include "debug_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vantrix::debugui {

namespace {

// Drawn at three times their size: sharp on screens scaled up to 300 %; painters and icons
// place them at their own size.
constexpr int PictureScale = 3;

QImage Blank(int w = 16, int h = 16) {
    QImage image(w * PictureScale, h * PictureScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(PictureScale);
    image.fill(Qt::transparent);
    return image;
}

// A right-pointing arrow: yellow with a black edge, readable on every bar colour.
QImage DrawPointer() {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow(
        {{1.5, 5.5}, {7.5, 5.5}, {7.5, 1.5}, {14.5, 8}, {7.5, 14.5}, {7.5, 10.5}, {1.5, 10.5}});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 220, 0));
    p.drawPolygon(arrow);
    return image;
}

QImage DrawVerticalArrow(bool up) {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow(
        {{8, 1.5}, {14.5, 8}, {10.5, 8}, {10.5, 14.5}, {5.5, 14.5}, {5.5, 8}, {1.5, 8}});
    if (!up)
        for (QPointF& point : arrow)
            point.setY(16 - point.y());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 200, 0));
    p.drawPolygon(arrow);
    return image;
}

// A red disc in a white ring, visible on the red line of an enabled breakpoint too.
QImage DrawDot() {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    return image;
}

// A hooked arrow: "this jump or call leads somewhere".
QImage DrawFollow() {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hook;
    hook.moveTo(3, 2);
    hook.lineTo(3, 10);
    hook.lineTo(9, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(QPen(QColor(255, 160, 0), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    const QPolygonF head({{8.5, 6}, {13.5, 10}, {8.5, 14}});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 160, 0));
    p.drawPolygon(head);
    return image;
}

// A slide switch: knob up and green for 1, down and grey for 0.
QPixmap DrawBit(bool on) {
    QImage image = Blank(12, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(1.5, 0.5, 9, 17), 2, 2);
    p.setBrush(on ? QColor(40, 210, 40) : QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(2.5, on ? 1.5 : 8.5, 7, 8), 1.5, 1.5);
    return QPixmap::fromImage(image);
}

QPixmap DrawLed(bool on) {
    QImage image = Blank(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(5.5, 5.5), 7);
    glow.setColorAt(0, on ? QColor(255, 200, 200) : QColor(130, 60, 60));
    glow.setColorAt(1, on ? QColor(230, 0, 0) : QColor(70, 10, 10));
    p.setPen(QPen(QColor(40, 0, 0), 1));
    p.setBrush(glow);
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QPixmap::fromImage(image);
}

} // namespace

const TDebugPictures& Pictures() {
    static const TDebugPictures pictures{
        DrawPointer(), DrawVerticalArrow(true), DrawVerticalArrow(false), DrawDot(),
        DrawFollow(),  DrawBit(true),           DrawBit(false),           DrawLed(true),
        DrawLed(false)};
    return pictures;
}

} // namespace vantrix::debugui
