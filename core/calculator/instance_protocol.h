#pragma once
// How a second start of Numerra, or Vantrix, reaches the running copy: a local socket named
// NumerraSocketPrefix followed by the user name. The caller sends one request line and reads
// one answer line ("1" when done). Anything else is dropped by the running copy.

#include <cstddef>
#include <string>
#include <string_view>

namespace numerra {

constexpr const char* NumerraSocketPrefix = "numerraClass";
constexpr const char* RequestProbe = "probe"; // answered "1": a copy is running
constexpr const char* RequestRaise = "raise"; // the window comes to the front; answered "1"
constexpr const char* AnswerDone = "1";
// Longest request line, newline included; a peer that sends more is cut off.
constexpr std::size_t MaxRequestLength = 32;

// The socket name for a user: characters other than ASCII letters, digits, '_', '-' and '.'
// become '_', so that any user name makes a valid name.
inline std::string NumerraSocketNameFor(std::string_view user) {
    std::string name(NumerraSocketPrefix);
    for (char c : user) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    return name;
}

} // namespace numerra
