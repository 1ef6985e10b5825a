#pragma once
// A teacher's test file: the cases every submitted program is run against and what each
// case expects at the end of the run. Written in TOML; see the manual's grading page.

#include "core/assembler/dialect.h"
#include "core/grading/program_run.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix {

// A register or pair at its value, or one flag of F at 0 or 1.
struct TRegisterExpectation {
    std::string Name; // upper case, as written: "A", "HL", "CY"
    bool IsFlag = false;
    TRegisterName Register = TRegisterName::rnA;
    unsigned FlagBit = 0; // a TFlagBit
    uint16_t Value = 0;
};

struct TPortWrite {
    uint8_t Port = 0;
    uint8_t Value = 0;
};

struct TTestCase {
    std::string Name;
    uint32_t Line = 0; // of its [[case]] header
    std::vector<TMemoryPreset> Sets;
    std::vector<TRegisterPreset> Registers;
    std::vector<TPortInput> Inputs;
    std::vector<TScheduledInterrupt> Interrupts;
    // expect.*
    std::vector<TMemoryPreset> Memory;
    std::vector<TRegisterExpectation> RegisterValues;
    std::optional<std::string> Stop; // a stop kind of vantrix-cli run --json
    bool StackBalanced = false;
    std::optional<std::vector<TPortWrite>> Outs; // [] expects no OUT at all
    std::optional<uint64_t> MaxTStates;
};

struct TTestSuite {
    TDialect Dialect = TDialect::dlDefault;
    bool DialectGiven = false;     // the file names it (Check Program otherwise takes the page's)
    uint64_t MaxSteps = 1'000'000; // per case
    bool Strict = false;
    std::vector<TTestCase> Cases;
};

// The stop kinds expect.stop accepts.
bool IsStopKind(std::string_view kind);

// Reads a test file; the complaint ("line 7: set expects ADDR=HH[,HH...]") when it is not
// valid TOML, has a key that is not part of the format or a value of the wrong kind.
std::optional<std::string> ReadTestSuite(std::string_view text, TTestSuite& out);

} // namespace vantrix
