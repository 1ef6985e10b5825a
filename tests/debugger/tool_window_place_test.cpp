/*
 * Tests PlaceToolWindow, which picks a rectangle for a tool window from the work area, the main
 * window, the five pane frames, the windows already placed and a size, along with the text and
 * settings forms that store a place. Some tests expect fixed rectangles. Others compare the result
 * with a brute-force search over every pixel position: when a clear place exists the result must
 * be clear, and when none exists it must cover the least pane area.
 */
#include "core/debugger/tool_window_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrix {
namespace {

using R = TPlaceRect;

// The debug screen's five pane frames for a main window whose debug screen starts at (x, y).
std::vector<R> PanesAt(int x, int y) {
    // Only the origin moves and the offsets stay fixed. For PanesAt(1, 68) the code pane starts at
    // (6, 98), and the stack and flags panes both end at x = 1 + 480 + 149 = 1 + 592 + 37 = 630.
    return {
        {x + 5, y + 30, 470, 260},    // code
        {x + 480, y + 30, 107, 164},  // registers
        {x + 592, y + 30, 37, 164},   // flags
        {x + 480, y + 199, 149, 187}, // stack
        {x + 5, y + 294, 470, 92},    // memory
    };
}

// An empty list gives true, and TPlaceRect::Intersects alone decides what counts as overlap.
bool ClearOf(const R& rect, const std::vector<R>& others) {
    for (const R& other : others)
        if (rect.Intersects(other)) return false;
    return true;
}

// Whether a window of w x h fits anywhere in the area clear of the rectangles (every pixel
// position tried).
bool AnyClearPlace(const R& area, const std::vector<R>& others, int w, int h) {
    // Tries each top-left corner whose window still ends within Right() and Bottom(). A window
    // larger than the area never enters the loop and gives false. For the 1280 x 1024 layout with
    // 70 x 60 this is about 1211 x 965 positions.
    for (int y = area.Y; y + h <= area.Bottom(); ++y)
        for (int x = area.X; x + w <= area.Right(); ++x)
            if (ClearOf({x, y, w, h}, others)) return true;
    return false;
}

TEST(ToolWindowPlace, TheTableOfScreensAndWindows) {
    const R xga{0, 0, 1024, 768};
    const R mainLeft{0, 0, 634, 498};     // 100 %: the window at the screen's left edge
    const R mainCentre{195, 0, 634, 498}; // the window manager centred it
    const std::vector<R> panesLeft = PanesAt(1, 68);
    // Centred, the main window spans 195 to 829, so it leaves 195 pixels on each side, and the
    // expected results send a 220-wide window below it.
    const std::vector<R> panesCentre = PanesAt(196, 68);
    const R timingRight{638, 0, 220, 120};
    // The fixed-size results sit 4 pixels off an edge: 638 = 634 + 4, 502 = 498 + 4, and 124 = 120
    // + 4 below the timing window. The resizable results fill the room instead: 1024 - 634 = 390
    // wide and 768 - 502 = 266 high. On the 683-wide screen, x = 683 - 200 = 483, above the panes
    // that start at y = 98.
    const struct {
        const char* Name;
        R Area, Main;
        std::vector<R> Panes, Taken;
        TPlaceSize Size;
        R Expected;
    } cases[] = {
        {"right of the main window",
         xga,
         mainLeft,
         panesLeft,
         {},
         {220, 120, 220, 120},
         {638, 0, 220, 120}},
        {"below a tool window already there",
         xga,
         mainLeft,
         panesLeft,
         {timingRight},
         {300, 200, 300, 200},
         {638, 124, 300, 200}},
        {"no room right or left: below",
         xga,
         mainCentre,
         panesCentre,
         {},
         {220, 120, 220, 120},
         {195, 502, 220, 120}},
        {"resizable and too wide: as wide as the room right of the panes",
         xga,
         mainLeft,
         panesLeft,
         {},
         {430, 420, 200, 150},
         {634, 0, 390, 420}},
        {"resizable, no room on either side: below, as high as the room there",
         xga,
         mainCentre,
         panesCentre,
         {},
         {430, 420, 180, 150},
         {195, 502, 430, 266}},
        {"a screen with no room beside it: above the panes, least over the menus",
         {0, 0, 683, 512},
         {0, 0, 634, 498},
         PanesAt(1, 68),
         {},
         {200, 60, 200, 60},
         {483, 0, 200, 60}},
    };
    // The main window itself is not in the checked list, so the last case may lie over it. Only
    // the area and the panes are enforced here.
    for (const auto& c : cases) {
        const R at = PlaceToolWindow(c.Area, c.Main, c.Panes, c.Taken, c.Size);
        EXPECT_EQ(at, c.Expected) << c.Name;
        EXPECT_TRUE(at.Inside(c.Area)) << c.Name;
        EXPECT_TRUE(ClearOf(at, c.Panes)) << c.Name;
    }
}

TEST(ToolWindowPlace, NeverOverAPaneWhileTheScreenHasAPlaceClearOfThem) {
    // Screens and main windows where some place is clear of the panes (and of the other
    // windows): the rule finds one, whatever the window's size.
    const struct {
        R Area, Main;
        int PaneX, PaneY;
        std::vector<R> Taken;
    } layouts[] = {
        {{0, 0, 1024, 768}, {0, 0, 634, 498}, 1, 68, {}},
        {{0, 0, 1024, 768}, {390, 270, 634, 498}, 391, 338, {}}, // bottom right corner
        {{0, 24, 1024, 720}, {195, 24, 634, 498}, 196, 92, {{0, 530, 300, 200}}}, // a panel
        {{0, 0, 800, 600}, {80, 50, 634, 498}, 81, 118, {}},
        {{100, 0, 1280, 1024}, {700, 400, 634, 498}, 701, 468, {{100, 0, 500, 500}}},
    };
    const TPlaceSize sizes[] = {{220, 120, 220, 120}, {300, 180, 300, 180}, {70, 60, 70, 60}};
    for (const auto& l : layouts) {
        const std::vector<R> panes = PanesAt(l.PaneX, l.PaneY);
        // Taken windows are passed to PlaceToolWindow separately but merged here, so the second
        // check demands clearance of both together.
        std::vector<R> all = panes;
        all.insert(all.end(), l.Taken.begin(), l.Taken.end());
        for (const TPlaceSize& size : sizes) {
            const R at = PlaceToolWindow(l.Area, l.Main, panes, l.Taken, size);
            ASSERT_TRUE(at.Inside(l.Area));
            // Clearance is required only when the exhaustive search proves a clear place exists,
            // so a crowded layout is not failed for lacking one.
            if (AnyClearPlace(l.Area, panes, size.Width, size.Height))
                EXPECT_TRUE(ClearOf(at, panes)) << l.Main.X << "," << l.Main.Y;
            if (AnyClearPlace(l.Area, all, size.Width, size.Height))
                EXPECT_TRUE(ClearOf(at, all)) << l.Main.X << "," << l.Main.Y;
        }
    }
}

TEST(ToolWindowPlace, NoPlaceClearOfThePanesCoversTheLeastOfThem) {
    // 150 % at 1024 x 768: the main window leaves no room for a window of 200 x 200.
    const R area{0, 0, 683, 512};
    const std::vector<R> panes = PanesAt(1, 68);
    const R at = PlaceToolWindow(area, {0, 0, 634, 498}, panes, {}, {200, 200, 200, 200});
    ASSERT_TRUE(at.Inside(area));
    const auto covered = [&](const R& r) {
        int64_t sum = 0;
        for (const R& p : panes)
            sum += r.OverlapArea(p);
        return sum;
    };
    // Starting from the result's own coverage and scanning every position means equality holds
    // only if no position covers less; ties are allowed.
    int64_t least = covered(at);
    for (int y = 0; y + 200 <= area.Bottom(); ++y)
        for (int x = 0; x + 200 <= area.Right(); ++x)
            least = std::min(least, covered({x, y, 200, 200}));
    EXPECT_EQ(covered(at), least);
}

TEST(ToolWindowPlace, PlaceTextReadsBackAndRefusesAnythingElse) {
    EXPECT_EQ(ParseToolWindowPlace("638,-4,386,420"), (TToolWindowPlace{638, -4, 386, 420}));
    EXPECT_EQ(ParseToolWindowPlace(ToolWindowPlaceText({-10, 20, 300, 200})),
              (TToolWindowPlace{-10, 20, 300, 200}));
    EXPECT_EQ(ParseToolWindowPlace(" 1, 2 ,3,4"), (TToolWindowPlace{1, 2, 3, 4}));
    // Negative x and y and blanks around the numbers are accepted. A field count other than four,
    // letters, a zero or negative size, another separator, trailing characters or a too-large size
    // each give no value.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,0,5", "1,2,3,-4", "1;2;3;4",
                            "1,2,3,4x", "1,2,999999,4"})
        EXPECT_FALSE(ParseToolWindowPlace(bad)) << bad;
}

TEST(ToolWindowPlace, SettingsAreWrittenOnlyOnceTheyDifferFromTheDefaults) {
    settings::TIniDocument doc;
    TToolWindowSettings values;
    settings::Save(doc, values);
    EXPECT_FALSE(doc.HasSection("Debugger")) << "defaults leave the file as it was";

    values.Open[std::size_t(TToolWindow::twTiming)] = true;
    values.Place[std::size_t(TToolWindow::twSource)] = "638,0,386,420";
    // Only the two changed keys appear, and loading them back must reproduce every value, defaults
    // included.
    settings::Save(doc, values);
    EXPECT_EQ(doc.Get("Debugger", "TimingWindowOpen"), "1");
    EXPECT_EQ(doc.Get("Debugger", "SourceWindowPlace"), "638,0,386,420");
    EXPECT_FALSE(doc.Get("Debugger", "SourceWindowOpen"));
    EXPECT_FALSE(doc.Get("Debugger", "InterruptsWindowPlace"));

    TToolWindowSettings read;
    settings::Load(doc, read);
    EXPECT_EQ(read, values);
}

} // namespace
} // namespace vantrix
