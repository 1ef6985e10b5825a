#include "core/debugger/tool_window_place.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

namespace vantrix {

bool TPlaceRect::Intersects(const TPlaceRect& other) const {
    return !Empty() && !other.Empty() && X < other.Right() && other.X < Right() &&
           Y < other.Bottom() && other.Y < Bottom();
}

int64_t TPlaceRect::OverlapArea(const TPlaceRect& other) const {
    if (!Intersects(other)) return 0;
    const int64_t w = std::min(Right(), other.Right()) - std::max(X, other.X);
    const int64_t h = std::min(Bottom(), other.Bottom()) - std::max(Y, other.Y);
    return w * h;
}

bool TPlaceRect::Inside(const TPlaceRect& outer) const {
    return X >= outer.X && Y >= outer.Y && Right() <= outer.Right() && Bottom() <= outer.Bottom();
}

namespace {

// Between the main window, the tool windows and the screen's edges.
constexpr int Gap = 4;

bool Hits(const TPlaceRect& rect, std::span<const TPlaceRect> others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const TPlaceRect& other) { return rect.Intersects(other); });
}

int64_t Covered(const TPlaceRect& rect, std::span<const TPlaceRect> others) {
    int64_t sum = 0;
    for (const TPlaceRect& other : others)
        sum += rect.OverlapArea(other);
    return sum;
}

// Pixels between two rectangles along both axes; 0 when they touch or overlap.
int64_t Apart(const TPlaceRect& a, const TPlaceRect& b) {
    const int64_t dx = std::max({0, a.X - b.Right(), b.X - a.Right()});
    const int64_t dy = std::max({0, a.Y - b.Bottom(), b.Y - a.Bottom()});
    return dx + dy;
}

struct TPlacer {
    const TPlaceRect& Area;
    const TPlaceRect& Main;
    std::span<const TPlaceRect> Panes;
    std::span<const TPlaceRect> Taken;

    bool Free(const TPlaceRect& rect, bool avoidTaken) const {
        return rect.Inside(Area) && !Hits(rect, Panes) && !(avoidTaken && Hits(rect, Taken));
    }

    // Beside the main window on one side, moved along that side past the other tool
    // windows there.
    std::optional<TPlaceRect> Beside(int side, int w, int h, bool avoidTaken) const {
        const auto clampY = [&](int y) { return std::clamp(y, Area.Y, Area.Bottom() - h); };
        const auto clampX = [&](int x) { return std::clamp(x, Area.X, Area.Right() - w); };
        TPlaceRect rect{0, 0, w, h};
        const bool vertical = side < 2; // right and left: moves down; below, above: right
        switch (side) {
        case 0: rect.X = Main.Right() + Gap, rect.Y = clampY(Main.Y); break;
        case 1: rect.X = Main.X - Gap - w, rect.Y = clampY(Main.Y); break;
        case 2: rect.X = clampX(Main.X), rect.Y = Main.Bottom() + Gap; break;
        default: rect.X = clampX(Main.X), rect.Y = Main.Y - Gap - h; break;
        }
        for (std::size_t moves = 0; moves <= Taken.size(); ++moves) {
            if (!rect.Inside(Area)) return std::nullopt;
            if (rect.Intersects(Main) || Hits(rect, Panes)) return std::nullopt;
            const auto other = std::find_if(Taken.begin(), Taken.end(), [&](const TPlaceRect& t) {
                return rect.Intersects(t);
            });
            if (!avoidTaken || other == Taken.end()) return rect;
            if (vertical)
                rect.Y = other->Bottom() + Gap;
            else
                rect.X = other->Right() + Gap;
        }
        return std::nullopt;
    }

    // Every place whose edges line up with the screen, the main window, a pane or another
    // tool window: a place clear of them, if there is one, is among these.
    std::vector<TPlaceRect> Candidates(int w, int h) const {
        std::vector<int> xs{Area.X,           Area.Right() - w,   Main.X,
                            Main.Right() - w, Main.Right() + Gap, Main.X - Gap - w};
        std::vector<int> ys{
            Area.Y,          Area.Bottom() - h, Main.Y, Main.Bottom() - h, Main.Bottom() + Gap,
            Main.Y - Gap - h};
        for (const auto* list : {&Panes, &Taken})
            for (const TPlaceRect& o : *list) {
                xs.insert(xs.end(), {o.Right() + Gap, o.X - Gap - w});
                ys.insert(ys.end(), {o.Bottom() + Gap, o.Y - Gap - h});
            }
        std::vector<TPlaceRect> places;
        for (int x : xs)
            for (int y : ys) {
                const TPlaceRect rect{x, y, w, h};
                if (rect.Inside(Area)) places.push_back(rect);
            }
        return places;
    }

    // Least over the main window's menus and tool bar, then nearest to it, then nearest to
    // its top right corner (where a place beside it would be).
    auto Cost(const TPlaceRect& rect) const {
        const int64_t corner =
            int64_t(std::abs(rect.X - (Main.Right() + Gap))) + std::abs(rect.Y - Main.Y);
        return std::make_tuple(rect.OverlapArea(Main), Apart(rect, Main), corner);
    }

    std::optional<TPlaceRect> Anywhere(int w, int h, bool avoidTaken, bool avoidMain) const {
        std::optional<TPlaceRect> best;
        for (const TPlaceRect& rect : Candidates(w, h))
            if (Free(rect, avoidTaken) && !(avoidMain && rect.Intersects(Main)) &&
                (!best || Cost(rect) < Cost(*best)))
                best = rect;
        return best;
    }

    std::optional<TPlaceRect> Place(int w, int h, bool avoidTaken, bool avoidMain) const {
        for (int side = 0; side < 4; ++side)
            if (auto rect = Beside(side, w, h, avoidTaken)) return rect;
        return Anywhere(w, h, avoidTaken, avoidMain);
    }
};

} // namespace

TPlaceRect PlaceToolWindow(const TPlaceRect& area, const TPlaceRect& main,
                           std::span<const TPlaceRect> panes, std::span<const TPlaceRect> taken,
                           const TPlaceSize& size) {
    const int w = size.Width, h = size.Height;
    const int minW = std::clamp(size.MinWidth, 1, w), minH = std::clamp(size.MinHeight, 1, h);
    const TPlacer placer{area, main, panes, taken};

    // The wanted size first; then, for a resizable window, cut to the room beside the main
    // window and beside the panes, down to the minimum.
    std::vector<std::pair<int, int>> sizes{{w, h}};
    if (minW < w || minH < h) {
        TPlaceRect panesAll = main;
        if (!panes.empty()) {
            panesAll = panes.front();
            for (const TPlaceRect& p : panes) {
                const int right = std::max(panesAll.Right(), p.Right());
                const int bottom = std::max(panesAll.Bottom(), p.Bottom());
                panesAll.X = std::min(panesAll.X, p.X);
                panesAll.Y = std::min(panesAll.Y, p.Y);
                panesAll.Width = right - panesAll.X;
                panesAll.Height = bottom - panesAll.Y;
            }
        }
        for (const TPlaceRect& r : {main, panesAll}) {
            for (int room : {area.Right() - r.Right() - Gap, r.X - Gap - area.X})
                if (room >= minW && room < w) sizes.push_back({room, h});
            for (int room : {area.Bottom() - r.Bottom() - Gap, r.Y - Gap - area.Y})
                if (room >= minH && room < h) sizes.push_back({w, room});
        }
        std::sort(sizes.begin() + 1, sizes.end(), [](const auto& a, const auto& b) {
            return int64_t(a.first) * a.second > int64_t(b.first) * b.second;
        });
        sizes.push_back({minW, minH});
    }
    // Off the main window at any size down to the minimum before over its menus and tool
    // bar; off the other tool windows before over them.
    for (bool avoidTaken : {true, false})
        for (bool avoidMain : {true, false})
            for (const auto& [sw, sh] : sizes)
                if (auto rect = placer.Place(sw, sh, avoidTaken, avoidMain)) return *rect;

    // No place of the screen is clear of the panes: the one that covers the least of them.
    TPlaceRect best{area.X, area.Y, minW, minH};
    auto cost = [&](const TPlaceRect& rect) {
        return std::make_tuple(Covered(rect, panes), Covered(rect, taken), placer.Cost(rect));
    };
    bool found = false;
    for (const TPlaceRect& rect : placer.Candidates(minW, minH))
        if (!found || cost(rect) < cost(best)) best = rect, found = true;
    return best;
}

std::optional<TToolWindowPlace> ParseToolWindowPlace(std::string_view text) {
    int values[4] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        while (at < end && *at == ' ')
            ++at;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc() || std::abs(values[i]) > 100000) return std::nullopt;
        at = next;
        while (at < end && *at == ' ')
            ++at;
        if (i < 3) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
    }
    if (at != end || values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return TToolWindowPlace{values[0], values[1], values[2], values[3]};
}

std::string ToolWindowPlaceText(const TToolWindowPlace& place) {
    return std::to_string(place.Dx) + ',' + std::to_string(place.Dy) + ',' +
           std::to_string(place.Width) + ',' + std::to_string(place.Height);
}

const settings::TSectionTable<TToolWindowSettings>& TToolWindowSettings::Table() {
    using S = TToolWindowSettings;
    using namespace settings;
    static const TSectionTable<S> table = [] {
        TSectionTable<S> t{"Debugger", {}};
        const char* names[ToolWindowCount] = {"SourceWindow", "TimingWindow", "InterruptsWindow"};
        for (std::size_t i = 0; i < ToolWindowCount; ++i) {
            const std::string name = names[i];
            t.Keys.push_back({OnlyWhenChanged(BoolKey(name + "Open", false)),
                              [i](S& s) -> TFieldRef { return s.Open[i]; }});
            t.Keys.push_back({OnlyWhenChanged(TextKey(name + "Place")),
                              [i](S& s) -> TFieldRef { return s.Place[i]; }});
        }
        return t;
    }();
    return table;
}

} // namespace vantrix
