#pragma once
// How a second start of Numerra, or Vantrix, reaches the running copy: a local socket named
// NumerraSocketPrefix and the display, in the user's own instance folder. The caller sends
// one request line and reads one answer line ("1" when done). Anything else is dropped by
// the running copy.

#include <cstddef>

namespace numerra {

constexpr const char* NumerraSocketPrefix = "numerraClass";
constexpr const char* RequestProbe = "probe"; // answered "1": a copy is running
constexpr const char* RequestRaise = "raise"; // the window comes to the front; answered "1"
constexpr const char* AnswerDone = "1";
// Longest request line, newline included; a peer that sends more is cut off.
constexpr std::size_t MaxRequestLength = 32;

} // namespace numerra
