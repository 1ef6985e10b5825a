/*
 * Builds one icon from the PNG rendered for a name at each listed size, registering each file as a
 * square of that size.
 */
#include "program_icon.h"

namespace appicons {

QIcon ProgramIcon(const QString& name) {
    // The sizes data/CMakeLists.txt renders.
    constexpr int Sizes[] = {VANTRIX_ICON_SIZES};
    QIcon icon;
    for (int size : Sizes)
        icon.addFile(QStringLiteral(":/program-icons/%1-%2.png").arg(name).arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace appicons
