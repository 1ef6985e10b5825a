#include "core/machine/ports.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantrix;

namespace {

// Default port numbers: control 20h, A 21h (output), B 22h (input), C 23h (output),
// timer 24h/25h.
struct PortsFixture : ::testing::Test {
    TMachineState m;
    TPortsObserver observer;
    bool visible = true;
    int refreshAll = 0, showValues = 0;
    std::vector<TMessage> messages;
    TMessageBoxHook messageBox = [this](const TMessage& msg) { messages.push_back(msg); };

    PortsFixture() {
        observer.IsWindowVisible = [this] { return visible; };
        observer.RefreshAll = [this] { ++refreshAll; };
        observer.ShowValues = [this] { ++showValues; };
        m.Ports.ControlWord = 0x0D;
    }
    TPortResult Out(uint8_t port, uint8_t a) {
        m.Registers.A = a;
        return PortOut(m, port, observer, messageBox);
    }
    TPortResult In(uint8_t port, uint8_t a = 0x99) {
        m.Registers.A = a;
        return PortIn(m, port);
    }
};

} // namespace

TEST_F(PortsFixture, ControlWordSetsDirectionsAndRefreshesVisibleWindow) {
    // 03h: A and B outputs, C input.
    EXPECT_FALSE(Out(0x20, 0x03).PortError);
    EXPECT_EQ(m.Ports.ControlWord, 0x03);
    EXPECT_EQ(m.Ports.AIsInput, 0);
    EXPECT_EQ(m.Ports.BIsInput, 0);
    EXPECT_EQ(m.Ports.CIsInput, 1);
    EXPECT_EQ(refreshAll, 1);
    EXPECT_EQ(showValues, 0);
    // A following OUT 22h now writes LatchB.
    EXPECT_FALSE(Out(0x22, 0x5A).PortError);
    EXPECT_EQ(m.Ports.LatchB, 0x5A);
    EXPECT_EQ(showValues, 1);
    // 0Ch makes C an output, bits 4-7 are only stored.
    Out(0x20, 0xFC);
    EXPECT_EQ(m.Ports.ControlWord, 0xFC);
    EXPECT_EQ(m.Ports.AIsInput, 1);
    EXPECT_EQ(m.Ports.BIsInput, 1);
    EXPECT_EQ(m.Ports.CIsInput, 0);
    EXPECT_TRUE(messages.empty());
    // IN 20h returns the last control word.
    EXPECT_FALSE(In(0x20).PortError);
    EXPECT_EQ(m.Registers.A, 0xFC);

    visible = false;
    Out(0x20, 0x00);
    Out(0x23, 0x11);
    EXPECT_EQ(refreshAll, 2);
    EXPECT_EQ(showValues, 1);
}

TEST_F(PortsFixture, HandshakeModesOfPortCWarnAndApplyTheRest) {
    for (uint8_t cw : {uint8_t(0x04), uint8_t(0x08)}) {
        messages.clear();
        m.Ports.CIsInput = 0;
        const TPortResult r = Out(0x20, cw);
        EXPECT_FALSE(r.PortError);
        EXPECT_EQ(m.Ports.ControlWord, cw);
        EXPECT_EQ(m.Ports.AIsInput, 1);
        EXPECT_EQ(m.Ports.BIsInput, 1);
        EXPECT_EQ(m.Ports.CIsInput, 0); // keeps its direction
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], (TMessage{"For Port C, only simple I/O mode is supported by now.!",
                                         TMessageKind::mkWarning, true}));
    }
}

TEST_F(PortsFixture, ErrorsTextsAndWhatStaysUnchanged) {
    struct Case {
        bool out;
        uint8_t port;
        const char* text;
    };
    const Case cases[] = {
        {true, 0x24, "Output port is undefined !"}, // timer ports are never matched
        {true, 0x25, "Output port is undefined !"},
        {true, 0x99, "Output port is undefined !"},
        {true, 0x22, "This port has been defined as an \"Input Port\" !"},
        {false, 0x24, "Input port is undefined !"},
        {false, 0x21, "This port has been defined as an \"Output Port\" !"},
        {false, 0x23, "This port has been defined as an \"Output Port\" !"},
    };
    for (const auto& c : cases) {
        m.PortErrorText.clear();
        m.Ports.LatchA = m.Ports.LatchB = m.Ports.LatchC = 0x77;
        const TPortBlock before = m.Ports;
        const TPortResult r = c.out ? Out(c.port, 0x42) : In(c.port, 0x42);
        EXPECT_TRUE(r.PortError) << int(c.port);
        EXPECT_EQ(m.PortErrorText, c.text) << int(c.port);
        EXPECT_EQ(m.Ports, before) << int(c.port);
        EXPECT_EQ(m.Registers.A, 0x42) << int(c.port);
    }
    EXPECT_EQ(showValues, 0);
    EXPECT_EQ(refreshAll, 0);
}

TEST_F(PortsFixture, DirectionErrorsClearPortDirectionOk) {
    EXPECT_FALSE(Out(0x22, 1).PortDirectionOk);
    EXPECT_TRUE(Out(0x99, 1).PortDirectionOk); // undefined, not a direction error
    EXPECT_FALSE(In(0x21).PortDirectionOk);
}

TEST_F(PortsFixture, ReadsInputLatchesAndWritesOutputLatches) {
    m.Ports.LatchB = 0xB0;
    EXPECT_FALSE(In(0x22).PortError);
    EXPECT_EQ(m.Registers.A, 0xB0);
    EXPECT_FALSE(Out(0x21, 0xA1).PortError);
    EXPECT_FALSE(Out(0x23, 0xC3).PortError);
    EXPECT_EQ(m.Ports.LatchA, 0xA1);
    EXPECT_EQ(m.Ports.LatchC, 0xC3);
    EXPECT_EQ(showValues, 2);
    EXPECT_TRUE(m.PortErrorText.empty());
}

TEST_F(PortsFixture, ControlPortNumberWinsOverPortA) {
    m.Ports.PortA = 0x20;
    m.Ports.LatchA = 0x55;
    Out(0x20, 0x0F);
    EXPECT_EQ(m.Ports.ControlWord, 0x0F);
    EXPECT_EQ(m.Ports.LatchA, 0x55);
    EXPECT_FALSE(In(0x20).PortError);
    EXPECT_EQ(m.Registers.A, 0x0F);
}

TEST_F(PortsFixture, WorksWithoutWindowOrMessageHook) {
    const TPortsObserver none;
    m.Registers.A = 0x04;
    EXPECT_FALSE(PortOut(m, 0x20, none, {}).PortError);
    EXPECT_EQ(m.Ports.ControlWord, 0x04);
}

// "Other ports" on Latches: every number outside the block is a plain latch; the block
// (the timer numbers included) answers as before.
TEST_F(PortsFixture, LatchPortsStoreWhatOutWritesAndInReadsIt) {
    m.OtherPorts = TOtherPorts::opLatches;
    EXPECT_FALSE(Out(0x80, 0x5A).PortError);
    EXPECT_EQ(m.Latches.Value[0x80], 0x5A);
    EXPECT_EQ(m.Latches.Use[0x80], TPortLatches::puWritten);
    EXPECT_EQ(showValues, 1);
    EXPECT_FALSE(In(0x80).PortError);
    EXPECT_EQ(m.Registers.A, 0x5A);
    EXPECT_EQ(m.Latches.Use[0x80], TPortLatches::puWritten | TPortLatches::puRead);

    // A value given by the user is what IN reads; only the first read of a port asks the
    // window to show it as read.
    EXPECT_TRUE(GiveLatchInput(m, 0x81, 0x3C));
    EXPECT_EQ(PortIn(m, 0x81, &observer).PortError, false);
    EXPECT_EQ(m.Registers.A, 0x3C);
    EXPECT_EQ(showValues, 2);
    PortIn(m, 0x81, &observer);
    PortIn(m, 0x01, &observer);
    EXPECT_EQ(m.Registers.A, 0x00);
    EXPECT_EQ(showValues, 3);
    PortIn(m, 0x01, &observer);
    EXPECT_EQ(showValues, 3);

    // The block is no latch: its ports, the timer numbers, and directions still refuse.
    EXPECT_FALSE(GiveLatchInput(m, 0x24, 1));
    EXPECT_FALSE(GiveLatchInput(m, 0x22, 1));
    const TPortLatches latches = m.Latches;
    EXPECT_EQ(Out(0x24, 1).PortError, true);
    EXPECT_EQ(m.PortErrorText, "Output port is undefined !");
    EXPECT_EQ(In(0x25).PortError, true);
    EXPECT_EQ(Out(0x22, 1).PortError, true);
    EXPECT_EQ(m.Latches, latches);

    // Moved in the options, the block's numbers leave the latches.
    m.Ports.PortA = 0x80;
    Out(0x80, 0x11);
    EXPECT_EQ(m.Ports.LatchA, 0x11);
    EXPECT_EQ(m.Latches.Value[0x80], 0x5A);
    EXPECT_TRUE(IsLatchPort(m, 0x21));
}

TEST_F(PortsFixture, ErrorModeNamesThePlaceOfTheFailedPortInstruction) {
    m.Registers.PC = 0x2004;
    EXPECT_TRUE(Out(0x80, 1).PortError);
    EXPECT_EQ(m.PortErrorPlace.Address, 0x2004);
    EXPECT_EQ(m.PortErrorPlace.Port, 0x80);
    EXPECT_TRUE(m.PortErrorPlace.Out);
    EXPECT_FALSE(GiveLatchInput(m, 0x81, 1));
    m.Registers.PC = 0x2010;
    EXPECT_TRUE(In(0x21).PortError);
    EXPECT_EQ(m.PortErrorPlace.Address, 0x2010);
    EXPECT_EQ(m.PortErrorPlace.Port, 0x21);
    EXPECT_FALSE(m.PortErrorPlace.Out);
    EXPECT_EQ(m.Latches, TPortLatches{});
}
