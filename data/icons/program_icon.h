#pragma once
// The programs' window icons: the pictures the desktop shows for them, rendered from
// data/icons/<name>.svg when the programs are built.

#include <QIcon>
#include <QString>

namespace appicons {

// "vantrix" or "numerra", with every rendered size from 16 to 256 pixels.
QIcon ProgramIcon(const QString& name);

} // namespace appicons
