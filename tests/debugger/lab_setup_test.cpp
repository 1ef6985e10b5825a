/*
 * Tests that each lab-setup choice, applied to first-start settings, is the only choice then in
 * effect. It also checks the editor settings that plain tabs changes and the colors that the
 * projector choice sets. Zoom fit changes no settings and never reads as in effect.
 */
#include "core/debugger/lab_setup.h"

#include <gtest/gtest.h>

namespace vantrix {
namespace {

TEST(LabSetup, EachChoiceChangesItsOwnSettingsOnly) {
    const TLabSettings first; // a first start
    const TLabChoice choices[] = {TLabChoice::lcDialect, TLabChoice::lcHexInput,
                                  TLabChoice::lcLabels, TLabChoice::lcPlainTabs,
                                  TLabChoice::lcProjector};
    for (TLabChoice choice : choices) {
        // The caption names the failing choice in each message.
        SCOPED_TRACE(std::string(LabChoiceCaption(choice)));
        EXPECT_FALSE(LabChoiceInEffect(choice, first)) << "not a default";
        TLabSettings s = first;
        ApplyLabChoice(choice, s);
        // Each choice is checked against all the others, so no choice may switch on a second one.
        for (TLabChoice other : choices)
            EXPECT_EQ(LabChoiceInEffect(other, s), other == choice);
    }
    TLabSettings s = first;
    ApplyLabChoice(TLabChoice::lcPlainTabs, s);
    EXPECT_FALSE(s.Editor.SmartTabs);
    EXPECT_FALSE(s.Editor.AutoIndent);
    EXPECT_TRUE(s.Editor.WantTabs) << "the Tab key still types a tab";
    ApplyLabChoice(TLabChoice::lcProjector, s);
    EXPECT_EQ(s.Debugger.Colors, ProjectorDebugColors());
    EXPECT_EQ(s.Editor.HighLightedLineBackColor,
              settings::ProjectorEditorColors().HighlightedLineBack);

    // The zoom is the window's: never in effect here, nothing changed.
    TLabSettings zoom = first;
    // Zoom fit leaves the editor and debugger settings as they were.
    ApplyLabChoice(TLabChoice::lcZoomFit, zoom);
    EXPECT_FALSE(LabChoiceInEffect(TLabChoice::lcZoomFit, zoom));
    EXPECT_TRUE(zoom.Editor == first.Editor && zoom.Debugger == first.Debugger);
}

} // namespace
} // namespace vantrix
