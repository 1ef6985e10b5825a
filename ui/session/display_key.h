#pragma once
// Which display a program shows its windows on, as a short key for socket names: copies of
// Vantrix or Numerra on different displays of one user are different instances.

#include <QString>

namespace vantrix::session {

// Twelve hexadecimal digits from the platform and its display: the X display without its
// screen number (":0" and ":0.1" are one), or the Wayland socket.
QString DisplayKey();

} // namespace vantrix::session
