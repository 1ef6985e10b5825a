// The program on the debug screen: which source line placed each byte, the symbol index and
// the code pane's labels.
#include "core/debugger/source_map.h"
#include "debugger_fixture.h"

#include <fstream>
#include <sstream>

namespace vantrix::testing {
namespace {

std::string FixtureText(const char* name) {
    std::ifstream in(std::string(VANTRIX_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SourceView : public DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        ASSERT_FALSE(Enter(FixtureText("source_view.asm")).Message);
        ASSERT_TRUE(Machine.DebugModeActive);
    }
    // The code pane's text for the line at the address (scrolled to the top row).
    std::string RowText(uint16_t address) {
        CursorTo(address);
        return Debugger.CodePane()[0].Text;
    }
    static std::string Padded(std::string text, const std::string& label) {
        text.append(LabelColumn - text.size(), ' ');
        return text + label + ":";
    }
};

TEST_F(SourceView, MapLeadsFromEachPlacedByteToItsLine) {
    const TSourceMap map = BuildSourceMap(Assembler);
    const struct {
        uint16_t Address;
        uint32_t Line;
    } cases[] = {
        {0x2000, 3},  {0x2002, 3},                // LXI SP: every byte of an instruction
        {0x2003, 4},  {0x2007, 5},  {0x2012, 10}, // a subroutine's first line
        {0x201A, 16}, {0x201D, 16},               // Db 1,2,3,4
        {0x201E, 17}, {0x201F, 0},                // after the data nothing was placed
        {0x20FF, 0},  {0x2100, 20},               // the second Org region
        {0x2107, 23}, {0x0038, 0},                // a restart vector's RET comes from no line
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.LineAt(c.Address), c.Line) << std::hex << c.Address;
    EXPECT_EQ(map.FirstAddressOf(16), std::optional<uint16_t>(0x201A));
    EXPECT_EQ(map.FirstAddressOf(20), std::optional<uint16_t>(0x2100));
    EXPECT_EQ(map.FirstAddressOf(19), std::nullopt); // Org places nothing
    EXPECT_EQ(map.FirstAddressOf(1), std::nullopt);  // a comment
    EXPECT_EQ(map.FirstAddressOf(99), std::nullopt);
    EXPECT_EQ(map.LineCount(), 23u);
}

TEST_F(SourceView, SymbolIndexKeepsSourceOrderAndFindsTheFirstLabelOfAnAddress) {
    const auto& symbols = Debugger.Symbols.Symbols();
    ASSERT_EQ(symbols.size(), 6u);
    EXPECT_EQ(symbols[0].Name, "start");
    EXPECT_EQ(symbols[0].Address, 0x2000);
    EXPECT_EQ(symbols[5].Name, "double");
    EXPECT_EQ(symbols[5].Address, 0x2100);
    ASSERT_NE(Debugger.Symbols.NameAt(0x201E), nullptr);
    EXPECT_EQ(*Debugger.Symbols.NameAt(0x201E), "result");
    EXPECT_EQ(Debugger.Symbols.NameAt(0x201F), nullptr);

    TLabelTable twins;
    twins.Append("first");
    twins.Append("second");
    twins[0].Address = twins[1].Address = 0x2050;
    TSymbolIndex index;
    index.Build(twins);
    EXPECT_EQ(*index.NameAt(0x2050), "first");

    Debugger.Terminate();
    EXPECT_TRUE(Debugger.Symbols.Symbols().empty());
}

TEST_F(SourceView, CodePaneShowsLabelsOnlyWhenSwitchedOn) {
    EXPECT_EQ(RowText(0x2008), "2008  CD1220     CALL 2012");
    EXPECT_EQ(RowText(0x2012), "2012  AF         XRA A");

    TDebuggerOptions options;
    options.ShowLabels = true;
    Debugger.ApplyOptions(options);
    const struct {
        uint16_t Address;
        std::string Text;
    } cases[] = {
        {0x2000, Padded("2000  310030     LXI SP,3000", "start")}, // no label at 3000h
        {0x2003, "2003  211A20     LXI HL,table"},
        {0x2006, "2006  0E04       MVI C,04"}, // a byte operand keeps its digits
        {0x2008, "2008  CD1220     CALL sum"},
        {0x200B, "200B  321E20     STA result"},
        {0x2012, Padded("2012  AF         XRA A", "sum")},
        {0x2016, "2016  C21320     JNZ next"},
        {0x201A, Padded("201A  010203     LXI BC,0302", "table")}, // data read as code
        {0x2100, Padded("2100  3A1E20     LDA result", "double")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowText(c.Address), c.Text) << std::hex << c.Address;

    options.ShowLabels = false;
    Debugger.ApplyOptions(options);
    EXPECT_EQ(RowText(0x2008), "2008  CD1220     CALL 2012");
}

TEST_F(SourceView, ArrowOfATakenJumpStaysClearOfALongName) {
    Enter("        JMP far_away_name\n"
          "far_away_name: HLT\n");
    TDebuggerOptions options;
    options.ShowLabels = true;
    Debugger.ApplyOptions(options);
    Debugger.UpdateJumpArrows(); // as after a step
    CursorTo(0x2000);
    const TCodeRow row = Debugger.CodePane()[0];
    ASSERT_TRUE(row.Pointer);
    EXPECT_TRUE(row.ArrowDown);
    EXPECT_EQ(row.Text, "2000  C30320     JMP far_away_name");
    EXPECT_EQ(row.ArrowAfter, row.Text.size());

    options.ShowLabels = false;
    Debugger.ApplyOptions(options);
    EXPECT_EQ(Debugger.CodePane()[0].ArrowAfter, 0); // the arrow at 270, as always
}

} // namespace
} // namespace vantrix::testing
