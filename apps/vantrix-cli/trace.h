#pragma once
// The last executed instructions as vantrix-cli run --trace prints them.

#include "core/debugger/listing.h"
#include "core/grading/run_recorder.h"
#include "core/machine/machine_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrix::cli {

// "2000  3E05       MVI A,05     A=05 B=00 C=00 D=00 E=00 H=00 L=00 SP=3000 PC=2002 F=00":
// the code pane's line for the instruction, then the registers after it.
std::string TraceLineText(const TTraceEntry& entry);
// The entry's instruction decoded from its bytes at its address, as the code pane shows it.
TListingLine DecodeTraceEntry(const TTraceEntry& entry);
// "      OF 4T 2000 3E  MR 3T 2001 05  IOW 3T 2121 05  BI 3T": each machine cycle of the
// step with its T-states, the address it latched and the byte that followed.
std::string CyclesLineText(const TBusCycles& cycles);
// "A=HH B=HH C=HH D=HH E=HH H=HH L=HH SP=HHHH PC=HHHH F=HH"
std::string RegistersText(const TRegisterSet& r);

} // namespace vantrix::cli
