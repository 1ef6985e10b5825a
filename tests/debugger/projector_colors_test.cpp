// The projector colour schemes of both options dialogs: every text colour on every
// background it is drawn on reads at 4.5:1 or more; the default schemes stay as they are.
#include "core/debugger/debugger_options.h"
#include "core/settings/editor_settings.h"

#include <gtest/gtest.h>

using namespace vantrix;
using namespace vantrix::settings;

TEST(ProjectorColors, ContrastRatioMeasuresAsTheGuidelinesDo) {
    struct TCase {
        TColorValue A, B;
        double Ratio;
    };
    for (const TCase& c :
         {TCase{colors::clBlack, colors::clWhite, 21.0},
          TCase{colors::clWhite, colors::clBlack, 21.0}, TCase{colors::clTeal, colors::clTeal, 1.0},
          TCase{0x00777777, colors::clWhite, 4.48},    // the classic near miss
          TCase{colors::clBlue, colors::clTeal, 1.80}, // default registers
          TCase{colors::clAqua, 0x00F0F0F0, 1.10}}) {  // changed values
        SCOPED_TRACE(c.A);
        EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.01);
    }
    // A desktop colour's shade is not known: never counted as readable.
    EXPECT_EQ(ContrastRatio(colors::clWindowText, colors::clWhite), 0.0);
    EXPECT_EQ(ContrastRatio(colors::clBlack, colors::clNone), 0.0);
}

TEST(ProjectorColors, EveryEditorPairReadsOnAProjector) {
    TEditorSettings settings;
    ApplyColorScheme(settings, ProjectorEditorColors());
    const std::vector<TColorPair> pairs = EditorColorPairs(settings);
    EXPECT_EQ(pairs.size(), 2 * ElementCount + 2);
    for (const TColorPair& p : pairs)
        EXPECT_GE(ContrastRatio(p.Text, p.Background), 4.5) << p.What;
}

TEST(ProjectorColors, EveryDebugScreenPairReadsOnAProjector) {
    const TDebugColors& projector = ProjectorDebugColors();
    for (const TDebugColorPair& p : DebugColorPairs())
        EXPECT_GE(ContrastRatio(projector[p.Text], projector[p.Background]), 4.5)
            << DebugColorElementNames()[p.Text] << " on " << DebugColorElementNames()[p.Background];
}

TEST(ProjectorColors, TheDefaultSchemesComeBackWhole) {
    TEditorSettings settings;
    ApplyColorScheme(settings, ProjectorEditorColors());
    EXPECT_NE(settings, TEditorSettings());
    ApplyColorScheme(settings, DefaultEditorColors());
    EXPECT_EQ(settings, TEditorSettings());
    EXPECT_EQ(TDebuggerOptions().Colors, DefaultDebugColors());
    EXPECT_NE(ProjectorDebugColors(), DefaultDebugColors());
}
