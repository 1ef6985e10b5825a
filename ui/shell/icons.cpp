/*
 * Draws every tool bar icon, the tab's modified mark and the splash and About pictures with
 * QPainter at run time, using no image files. Draw dispatches on the icon name to small shape
 * helpers on a 16 by 16 grid. Render paints one name into a transparent pixmap and, for the
 * resting state, lowers each pixel's saturation. ToolIcon pairs the muted and full-colour
 * renderings as the normal and active modes of one QIcon. A name Draw does not know gives a fully
 * transparent icon.
 */
#include "shell/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vantrix::shell {

namespace {

// A sheet whose top-right corner is cut off by 4 units, with the fold drawn as two short lines.
// Callers pass .5 coordinates so that the one-pixel antialiased pen falls on pixel centres and
// stays sharp.
void Page(QPainter& p, QRectF r, QColor fill = QColor(255, 255, 250)) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

// Scaled from its rectangle: a light band across the top 45%, inset 2.5 on each side, and a dark
// band over the bottom 35%, inset 3.5. For an 11 by 11 rectangle the light band is 6 wide and
// about 5 high.
void Floppy(QPainter& p, QRectF r, QColor body) {
    p.setPen(QPen(QColor(30, 30, 60), 1));
    p.setBrush(body);
    p.drawRect(r);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(r.left() + 2.5, r.top(), r.width() - 5, r.height() * 0.45));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(
        QRectF(r.left() + 3.5, r.bottom() - r.height() * 0.35, r.width() - 7, r.height() * 0.35));
}

// Draws the shaft, then two barbs 4.5 long from the tip. QLineF(to, from) starts at the tip, so
// setting its length and turning it 35 degrees either way keeps each barb anchored there.
void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, double width = 2.0) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(4.5);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(4.5);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// The two forms mirror each other around x = 8: the left curve ends at (3, 8) and the right at
// (13, 8), each with an arrowhead pointing down onto that end.
void CurvedArrow(QPainter& p, bool left, QColor colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(13, 13);
        path.cubicTo(14, 5, 6, 3, 3, 8);
        p.drawPath(path);
        Arrow(p, QPointF(4, 5.5), QPointF(3, 8.5), colour);
    } else {
        path.moveTo(3, 13);
        path.cubicTo(2, 5, 10, 3, 13, 8);
        p.drawPath(path);
        Arrow(p, QPointF(12, 5.5), QPointF(13, 8.5), colour);
    }
}

// Points right: top-left corner, middle of the right edge, bottom-left corner; the outline is a
// darker shade of the fill.
void Triangle(QPainter& p, QRectF r, QColor colour) {
    QPolygonF tri;
    tri << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(tri);
}

// A lens of radius 4.5 centred at (6.5, 6.5) and a thick round-capped handle from (10, 10) to (14,
// 14).
void Magnifier(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(120, 70, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

// Names are compared as exact, case-sensitive strings; a name that matches none leaves the pixmap
// untouched. Each branch sets its own pen and brush, because the painter's state carries over from
// earlier helper calls.
void Draw(QPainter& p, const QString& name) {
    const QColor green(0, 150, 0), blue(20, 60, 200), red(200, 20, 20);
    if (name == "New") {
        Page(p, QRectF(3.5, 1.5, 10, 13));
        p.setPen(QPen(QColor(230, 180, 0), 1.5));
        p.drawLine(QPointF(11, 10), QPointF(15, 14));
        p.drawLine(QPointF(15, 10), QPointF(11, 14));
    } else if (name == "Open") {
        p.setPen(QPen(QColor(120, 90, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(QColor(255, 225, 120));
        QPolygonF flap;
        flap << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5)
             << QPointF(1.5, 13.5);
        p.drawPolygon(flap);
    } else if (name == "Save") {
        Floppy(p, QRectF(2.5, 2.5, 11, 11), blue);
    } else if (name == "SaveAll") {
        Floppy(p, QRectF(0.5, 0.5, 10, 10), blue.lighter(130));
        Floppy(p, QRectF(5.5, 5.5, 10, 10), blue);
    } else if (name == "SaveAs") {
        Floppy(p, QRectF(1.5, 1.5, 10, 10), blue);
        p.setPen(QPen(QColor(200, 120, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 14), QPointF(14.5, 7.5));
    } else if (name == "Close") {
        Page(p, QRectF(2.5, 1.5, 10, 13));
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
    } else if (name == "Print") {
        p.setPen(QPen(QColor(50, 50, 50), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QPen(green, 1.5));
        p.drawPoint(QPointF(12.5, 8.5));
    } else if (name == "Cut") {
        p.setPen(QPen(QColor(40, 40, 40), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        p.setPen(QPen(QColor(90, 90, 110), 1.5));
        p.drawLine(QPointF(6, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(10, 10), QPointF(5, 1.5));
    } else if (name == "Copy") {
        Page(p, QRectF(1.5, 1.5, 8, 10), QColor(235, 235, 255));
        Page(p, QRectF(6.5, 4.5, 8, 10));
    } else if (name == "Paste") {
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
        Page(p, QRectF(7.5, 6.5, 7, 8.5));
    } else if (name == "Undo") {
        CurvedArrow(p, true, blue);
    } else if (name == "Redo") {
        CurvedArrow(p, false, blue);
    } else if (name == "Find") {
        Magnifier(p);
    } else if (name == "Replace") {
        Magnifier(p);
        Arrow(p, QPointF(9, 2.5), QPointF(15, 2.5), red, 1.5);
    } else if (name == "TraceInto") {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        for (int y : {3, 7, 11, 15})
            p.drawLine(QPointF(9, y - 0.5), QPointF(15, y - 0.5));
        Arrow(p, QPointF(2, 2), QPointF(2, 9), green);
        Arrow(p, QPointF(2, 9), QPointF(7, 9), green);
    } else if (name == "StepOver") {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        for (int y : {4, 9, 14})
            p.drawLine(QPointF(5, y - 0.5), QPointF(12, y - 0.5));
        p.setPen(QPen(green, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(3, 3);
        path.cubicTo(16, 2, 16, 13, 4, 13);
        p.drawPath(path);
        Arrow(p, QPointF(7, 13), QPointF(3.5, 13), green);
    } else if (name == "Run") {
        Triangle(p, QRectF(3, 2, 10, 12), green);
    } else if (name == "RunHere") {
        Triangle(p, QRectF(1, 2, 9, 12), green);
        p.setPen(QPen(red, 2.5));
        p.drawLine(QPointF(13, 2), QPointF(13, 14));
    } else if (name == "Terminate") {
        // Leaving debug mode: a dark blue square, nothing like the red stop sign.
        p.setPen(QPen(QColor(0, 0, 80), 1));
        p.setBrush(QColor(40, 60, 150));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(QColor(150, 170, 230), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5.5, 5.5, 5, 5));
    } else if (name == "Stop") {
        // Stopping a run: a red octagon with a white bar.
        QPolygonF sign;
        // Corners at 22.5 + 45k degrees give flat top, bottom and side edges, with radius 7.2
        // around the centre (8, 8).
        for (int i = 0; i < 8; ++i) {
            const double angle = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
            sign << QPointF(8 + 7.2 * std::cos(angle), 8 + 7.2 * std::sin(angle));
        }
        p.setPen(QPen(QColor(110, 0, 0), 1));
        p.setBrush(QColor(220, 20, 20));
        p.drawPolygon(sign);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 6.5, 9, 3));
    } else if (name == "Reload") {
        p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree: the arc starts at 60 degrees and sweeps
        // 290, leaving a 70-degree gap at the upper right, where the arrowhead sits.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
        Arrow(p, QPointF(9, 3), QPointF(12.5, 4), blue, 1.8);
    } else if (name == "HotRescue") {
        QPolygonF bolt;
        bolt << QPointF(9, 1) << QPointF(3, 9) << QPointF(7.5, 9) << QPointF(6, 15)
             << QPointF(13, 6) << QPointF(8.5, 6) << QPointF(10.5, 1);
        p.setPen(QPen(QColor(150, 90, 0), 1));
        p.setBrush(QColor(255, 200, 0));
        p.drawPolygon(bolt);
    } else if (name == "Exit") {
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(170, 110, 50));
        p.drawRect(QRectF(1.5, 1.5, 8, 13));
        Arrow(p, QPointF(6, 8), QPointF(15, 8), red);
    }
}

QPixmap Render(const QString& name, bool hot) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        Draw(painter, name);
    }
    // Each visible pixel keeps its hue, value and alpha, with saturation cut to 80%; a saturation
    // of 200 becomes 160. Fully transparent pixels are skipped.
    if (!hot) {
        // The resting picture is a little muted; the hot one shows full colour.
        QImage image = pixmap.toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0) continue;
                c.setHsv(c.hue(), int(c.saturation() * 0.8), c.value(), c.alpha());
                image.setPixelColor(x, y, c);
            }
        pixmap = QPixmap::fromImage(image);
    }
    return pixmap;
}

} // namespace

// Renders the name twice. The Active mode is used while the user interacts with the button, so it
// shows the full-colour picture there.
QIcon ToolIcon(const QString& name) {
    QIcon icon;
    icon.addPixmap(Render(name, false), QIcon::Normal);
    icon.addPixmap(Render(name, true), QIcon::Active);
    return icon;
}

// Both branches give an 8 by 8 transparent pixmap, so the space a tab reserves for its icon does
// not change when the mark appears.
QIcon PageMarkIcon(bool modified) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    if (modified) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(220, 60, 30));
        p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
    }
    return QIcon(pixmap);
}

// The gradient fills the whole pixmap before anything else, so its uninitialised pixels never
// show. The chip is 70 wide and inset 10 from the top and bottom. It has eight pins above and
// below, 8.5 apart, the last at 64.5 from its left edge.
QPixmap SplashPicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, 0);
    sky.setColorAt(0, QColor(0, 40, 40));
    sky.setColorAt(1, QColor(0, 110, 110));
    p.fillRect(pixmap.rect(), sky);
    // A chip with its pins.
    const QRectF chip(12, 10, 70, height - 20);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int i = 0; i < 8; ++i) {
        const double x = chip.left() + 5 + i * 8.5;
        p.drawLine(QPointF(x, chip.top() - 6), QPointF(x, chip.top()));
        p.drawLine(QPointF(x, chip.bottom()), QPointF(x, chip.bottom() + 6));
    }
    p.setBrush(QColor(25, 25, 25));
    p.drawRoundedRect(chip, 3, 3);
    p.setPen(QColor(230, 230, 230));
    QFont font(QStringLiteral("Courier New"), 11, QFont::Bold);
    p.setFont(font);
    p.drawText(chip, Qt::AlignCenter, QStringLiteral("8085"));
    // A trace of bytes running to the right.
    p.setFont(QFont(QStringLiteral("Courier New"), 9));
    p.setPen(QColor(0, 255, 160));
    // The text area begins at x 96, past the chip's right edge at 82.
    p.drawText(QRectF(96, 6, width - 100, height - 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("3E 05  C3 00 20  D3 21  05  C2 02 20  76"));
    return pixmap;
}

// A vertical gradient behind a 120 by 220 chip centred in the picture. The chip has ten pins per
// side, 20 apart, starting 12 below its top; the last sits at 192.
QPixmap AboutPicture(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height);
    back.setColorAt(0, QColor(0, 70, 70));
    back.setColorAt(1, QColor(0, 20, 30));
    p.fillRect(pixmap.rect(), back);
    const QRectF chip(width / 2.0 - 60, height / 2.0 - 110, 120, 220);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    for (int i = 0; i < 10; ++i) {
        const double y = chip.top() + 12 + i * 20;
        p.drawLine(QPointF(chip.left() - 14, y), QPointF(chip.left(), y));
        p.drawLine(QPointF(chip.right(), y), QPointF(chip.right() + 14, y));
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(28, 28, 28));
    p.drawRoundedRect(chip, 6, 6);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(chip.center().x(), chip.top() + 14), 6, 6);
    p.setPen(QColor(235, 235, 235));
    p.setFont(QFont(QStringLiteral("Courier New"), 20, QFont::Bold));
    // The name is drawn a quarter turn counter-clockwise about the chip's centre; save and restore
    // keep that translation and rotation away from the text at the bottom.
    p.save();
    p.translate(chip.center());
    p.rotate(-90);
    p.drawText(QRectF(-100, -20, 200, 40), Qt::AlignCenter, QStringLiteral("i8085"));
    p.restore();
    p.setPen(QColor(0, 255, 160));
    p.setFont(QFont(QStringLiteral("Courier New"), 9));
    p.drawText(QRectF(10, height - 40, width - 20, 30), Qt::AlignCenter,
               QStringLiteral("MVI A,05   OUT 21   HLT"));
    return pixmap;
}

} // namespace vantrix::shell
