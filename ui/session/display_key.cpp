/*
 * Builds a key from the platform name and its display (the Wayland socket, or X's DISPLAY without
 * the screen number), hashed with SHA-1 into twelve hex characters.
 */
#include "session/display_key.h"

#include <QCryptographicHash>
#include <QGuiApplication>

namespace vantrix::session {

QString DisplayKey() {
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform.startsWith(QStringLiteral("wayland"))) {
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    } else {
        display = qEnvironmentVariable("DISPLAY");
        const auto colon = display.lastIndexOf(QLatin1Char(':'));
        const auto dot = display.indexOf(QLatin1Char('.'), colon + 1);
        // ":0.1" becomes ":0". The dot is searched only after the last colon, so dots in a host
        // name stay.
        if (colon >= 0 && dot > colon) display.truncate(dot);
    }
    const QByteArray key = (platform + QLatin1Char('|') + display).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace vantrix::session
