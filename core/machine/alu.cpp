#include "core/machine/alu.h"

// The operations are inline (alu.h); here only what the flag rules rest on is checked once.
namespace vantrix {

static_assert(ParityTable[0x00] == FlagP && ParityTable[0x01] == 0 && ParityTable[0x03] == FlagP &&
              ParityTable[0xFF] == FlagP && ParityTable[0x80] == 0);

std::span<const std::string_view> FlagRulesNames() {
    static constexpr std::string_view names[] = {"Specified", "8085 chip"};
    return names;
}

} // namespace vantrix
