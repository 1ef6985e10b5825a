#include "core/machine/value_history.h"

#include "engine_fixture.h"

using namespace vantrix;
using vantrix::testing::EngineFixture;

namespace {

struct ValueHistory : EngineFixture {
    ValueHistory() {
        Place(0x2000, {
                          0x3E, 0x05,       // 2000 MVI A,05
                          0x06, 0x03,       // 2002 MVI B,03
                          0x21, 0x50, 0x20, // 2004 LXI H,2050
                          0x77,             // 2007 MOV M,A
                          0x3C,             // 2008 INR A
                          0x70,             // 2009 MOV M,B
                          0xC5,             // 200A PUSH B
                          0xCC, 0x00, 0x21, // 200B CZ 2100 (not taken)
                          0x76,             // 200E HLT
                      });
        Start(0x2000);
        Steps(8);
    }

    // The chain of writers, newest first, as "address:before>after".
    std::string Chain(const TValueTarget& target) {
        std::string out;
        int below = journal.Count();
        while (const auto w = FindValueWrite(journal, m, target, below)) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%04X:%X>%X", out.empty() ? "" : " ", w->Address,
                          w->Before, w->After);
            out += text;
            below = w->Record;
        }
        return out;
    }
};

} // namespace

TEST_F(ValueHistory, FollowsEachWriterBackThroughTheJournal) {
    struct Case {
        TValueTarget Target;
        const char* Chain;
    } const cases[] = {
        {TValueTarget::OfRegister(0), "2008:5>6 2000:0>5"},  // A
        {TValueTarget::OfRegister(1), "2002:0>3"},           // B
        {TValueTarget::OfRegister(5), "2004:0>20"},          // H
        {TValueTarget::OfRegister(7), "200A:3000>2FFE"},     // SP
        {TValueTarget::OfFlag(fbP), "2008:0>1"},             // 06 has even parity
        {TValueTarget::OfFlag(fbCY), ""},                    // never changed
        {TValueTarget::OfByte(0x2050), "2009:5>3 2007:0>5"}, // stored twice
        {TValueTarget::OfWord(0x2FFE), "200A:0>300"},        // PUSH B; CZ not taken
        {TValueTarget::OfByte(0x2FFC), ""},                  // only saved by CZ
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chain(c.Target), c.Chain) << int(c.Target.Kind) << " " << int(c.Target.Index);

    const auto a = FindValueWrite(journal, m, TValueTarget::OfRegister(0), journal.Count());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->StepsAgo, 4);
    EXPECT_EQ(a->Opcode, 0x3C);
}

TEST_F(ValueHistory, SeesOnlyTheStepsTheJournalKeeps) {
    journal.SetMaxUndo(2);
    Step(); // the HLT: the lowered depth applies from this step on
    EXPECT_FALSE(FindValueWrite(journal, m, TValueTarget::OfRegister(0), journal.Count()));
    EXPECT_FALSE(FindValueWrite(journal, m, TValueTarget::OfByte(0x2050), journal.Count()));
}

TEST_F(ValueHistory, AnUndoneStepNoLongerCounts) {
    ASSERT_TRUE(journal.Undo()); // CZ
    ASSERT_TRUE(journal.Undo()); // PUSH B
    ASSERT_TRUE(journal.Undo()); // MOV M,B
    EXPECT_EQ(Chain(TValueTarget::OfByte(0x2050)), "2007:0>5");
    EXPECT_EQ(Chain(TValueTarget::OfRegister(7)), "");
}
