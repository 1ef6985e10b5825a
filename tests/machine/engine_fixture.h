#pragma once
// A machine with listing, undo journal and engine wired as the debugger wires them, and
// helpers to place bytes and start at an address.

#include "core/debugger/listing.h"
#include "core/machine/engine.h"
#include "core/machine/undo_journal.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace vantrix::testing {

struct EngineFixture : ::testing::Test {
    TMachineState m;
    TListing listing{m};
    TUndoJournal journal{m, &listing};
    TExecutionEngine engine{m, &listing, &journal};
    TPortsObserver ports;
    std::vector<TMessage> messages;
    int stepsFinished = 0;
    int showValues = 0;
    int refreshAll = 0;
    bool portsVisible = true;

    EngineFixture() {
        m.ClearMemoryForCompile();
        engine.Hooks.ShowMessageBox = [this](const TMessage& msg) { messages.push_back(msg); };
        engine.Hooks.StepFinished = [this] { ++stepsFinished; };
        ports.IsWindowVisible = [this] { return portsVisible; };
        ports.ShowValues = [this] { ++showValues; };
        ports.RefreshAll = [this] { ++refreshAll; };
        engine.PortsObserver = &ports;
        journal.PortsObserver = &ports;
    }

    void Place(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            m.Memory[address++] = b;
    }

    // Enters debug mode at pc with SP 3000h and builds the listing.
    void Start(uint16_t pc, uint16_t sp = 0x3000) {
        m.KickOffAddress = pc;
        m.EntryPoints.StackEntry = sp;
        m.ResetForDebugMode();
        listing.BuildListing();
    }

    TStepResult Step() { return engine.ExecuteStep(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(Step(), srOk) << "step " << i;
    }

    const TListingLine& Current() const { return listing.Line(listing.CurrentLine); }

    // The listing shows memory: every line's bytes equal memory at its address.
    void ExpectListingMatchesMemory() const {
        for (uint32_t i = 0; i <= listing.LastLine(); ++i) {
            const TListingLine& line = listing.Line(i);
            for (int k = 0; k < line.Length; ++k)
                ASSERT_EQ(line.Bytes[k], m.Memory[uint16_t(line.Address + k)])
                    << "line " << i << " at " << std::hex << line.Address;
        }
    }
};

} // namespace vantrix::testing
