#pragma once
// vantrix-cli run --why ADDR|REG: the steps that wrote a value, newest first, from the undo
// journal the run keeps (the debugger's Max Undo steps).

#include "core/debugger/source_map.h"
#include "core/machine/value_history.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrix::cli {

struct TWhyQuery {
    std::string Name; // as given: "A", "CY", "2050"
    TValueTarget Target;
};

// A register (A B C D E H L SP), a flag (S Z AC P CY) or a memory address (hexadecimal,
// an optional H); names win, so the byte at 000AH is "000A".
std::optional<TWhyQuery> ParseWhyQuery(const std::string& text);

struct TWhyWrite {
    uint16_t Address = 0;
    std::string Mnemonic; // "(interrupt)" for an interrupt taken
    uint32_t Line = 0;    // the source line that placed the instruction, or 0
    int StepsAgo = 0;
    std::string Before, After; // as the report spells values
};

struct TWhyAnswer {
    std::string Name;
    std::string Value;             // now
    std::vector<TWhyWrite> Writes; // newest first, at most three
    int Depth = 0;                 // steps the journal held
};

TWhyAnswer AnswerWhy(const TWhyQuery& query, const TUndoJournal& journal,
                     const TMachineState& machine, const TSourceMap& map);

// "why A=06: 2008 INR A (line 9, 4 steps ago): 05 -> 06", a line per write; or
// "why A=06: not written in the last 100 steps".
std::string WhyText(const TWhyAnswer& answer);
// {"target":"A","value":"06","writes":[{"address":"2008","mnemonic":"INR A","line":9,
//  "steps_ago":4,"before":"05","after":"06"}]}
std::string WhyJson(const TWhyAnswer& answer);

} // namespace vantrix::cli
