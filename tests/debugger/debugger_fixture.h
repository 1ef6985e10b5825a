#pragma once
// A debugger over a fresh machine, entered into debug mode with a small program.

#include "core/debugger/debugger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vantrix::testing {

inline std::vector<std::string> SourceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class DebuggerFixture : public ::testing::Test {
protected:
    TMachineState Machine;
    TAssemblerState Assembler;
    TDebugger Debugger{Machine, Assembler};
    std::vector<TMessage> Boxes; // boxes shown while a step executes

    void SetUp() override {
        Debugger.SetMessageBoxHook([this](const TMessage& m) { Boxes.push_back(m); });
    }

    // Enters debug mode; the program is assembled at 2000h unless it says otherwise.
    TReply Enter(const std::string& program) {
        return Debugger.EnterDebugMode(SourceLines(program), "test.asm");
    }

    // Runs a started run loop to its end.
    TReply Finish(TReply started) {
        if (!started.Running) return started;
        for (int i = 0; i < 1000; ++i)
            if (auto end = Debugger.RunSlice(100000)) return *end;
        ADD_FAILURE() << "run did not end";
        return {};
    }

    uint32_t LineAt(uint16_t address) const { return Debugger.Listing.LineContaining(address); }
    // Moves the code pane's cursor onto the line at the address.
    void CursorTo(uint16_t address) {
        const uint32_t line = LineAt(address);
        Debugger.Listing.TopLine = line;
        Debugger.View.CursorRow = 0;
    }
    uint16_t PC() const { return Machine.Registers.PC; }
    uint16_t CurrentAddress() const {
        return Debugger.Listing.Line(Debugger.Listing.CurrentLine).Address;
    }
};

} // namespace vantrix::testing
