/*
 * Gives every tooltip in the program one bold font and fixed colours, and wraps plain widget
 * tooltips to a set width. InstallHints sets the tooltip font and palette and adds one
 * application-wide event filter. The filter catches tooltip events of ordinary widgets and shows
 * their text through WrapHint for HintShowMs. Item-based widgets are left to Qt's own handling.
 */
#include "shell/hints.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPalette>
#include <QTabBar>
#include <QToolTip>

namespace vantrix::shell {

namespace {

// Left and right padding of the hint window around its text.
constexpr int HintPadding = 10;

class THintFilter : public QObject {
public:
    using QObject::QObject;
    // Returning true consumes the event, so Qt does not also show the unwrapped tip. Returning
    // false lets default handling run. The padding is subtracted so that text plus padding stays
    // within HintMaxWidth.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->toolTip().isEmpty() || HasItemHints(widget)) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(
            help->globalPos(),
            WrapHint(widget->toolTip(), QToolTip::font(), HintMaxWidth - HintPadding), widget,
            QRect(), HintShowMs);
        return true;
    }

private:
    // Item views, tab bars, menus, headers and any direct child of an item view, such as its
    // viewport, choose their tips per item, so they are left to Qt.
    static bool HasItemHints(QWidget* widget) {
        QWidget* parent = widget->parentWidget();
        return qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QTabBar*>(widget) ||
               qobject_cast<QMenu*>(widget) || qobject_cast<QHeaderView*>(widget) ||
               (parent && qobject_cast<QAbstractItemView*>(parent));
    }
};

} // namespace

// Greedy wrapping: words join the current line while its measured width fits. The first word of a
// line is always taken, so an over-wide word stands alone. A newline always starts a new line, and
// runs of spaces collapse to one. Example: if "alpha beta" fits but "alpha beta gamma" does not,
// the result is "alpha beta\ngamma".
QString WrapHint(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // An empty paragraph still adds an empty line, so blank lines in the hint are kept.
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

void InstallHints() {
    QFont font = QToolTip::font();
    font.setBold(true);
    QToolTip::setFont(font);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225)); // the info background
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    // A second call only refreshes the font and palette; the object name finds the earlier filter,
    // so it is not installed twice.
    if (qApp->findChild<QObject*>(QStringLiteral("HintFilter"), Qt::FindDirectChildrenOnly)) return;
    auto* filter = new THintFilter(qApp);
    filter->setObjectName(QStringLiteral("HintFilter"));
    qApp->installEventFilter(filter);
}

} // namespace vantrix::shell
