#pragma once
// The files beside the list and object files: Intel HEX for EPROM programmers and trainer
// kits, the symbol file and the source listing students hand in as a lab record. Like the
// list file they are plain 8-bit (Latin-1) text with CR LF line ends.

#include "core/assembler/assembler.h"
#include "core/machine/machine_state.h"

#include <string>
#include <vector>

namespace vantrix {

// Data records of at most 16 bytes for each listed region in region order, the start
// address record (type 03, segment 0) when a start address was given, and the end record.
std::vector<std::string> BuildIntelHexLines(const TAssemblerState& state,
                                            const TMachineState& machine);

// "HHHH NAME" for every label and constant, sorted by value, equal values in source order.
std::vector<std::string> BuildSymbolLines(const TAssemblerState& state);

// Each source line with its number, address and up to four bytes (longer lines continue on
// lines of their own), then the symbol table.
std::vector<std::string> BuildSourceListingLines(const TAssemblerState& state,
                                                 const TMachineState& machine);

std::string BuildIntelHexText(const TAssemblerState& state, const TMachineState& machine);
std::string BuildSymbolText(const TAssemblerState& state);
std::string BuildSourceListingText(const TAssemblerState& state, const TMachineState& machine);

} // namespace vantrix
