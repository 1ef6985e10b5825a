#include "debug_colors.h"

#include "common/font_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace vantrix::debugui {

namespace {

void EnsureCourierNew() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!QFontDatabase::families().contains(QStringLiteral("Courier New")))
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

} // namespace

QFont PaneFont() {
    EnsureCourierNew();
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13); // 10 points at 96 dots per inch
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setKerning(false);
    return font;
}

QFont DebuggerFont(const std::string& name, int size, int style) {
    EnsureCourierNew();
    QFont font(QString::fromStdString(name));
    font.setPixelSize((size * 96 + 36) / 72);
    ui::ApplyFontStyle(font, style);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace vantrix::debugui
