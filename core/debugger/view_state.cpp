/*
 * Holds the debug screen's cursor and selection state: Reset restores the entry state, and
 * SelectedAddress maps the grid cell to a memory address.
 */
#include "core/debugger/view_state.h"

#include <algorithm>

namespace vantrix {

void TViewState::Reset(uint16_t dataEntry) {
    ActivePane = pnCode;
    CursorRow = 0;
    RegisterRow = 0;
    FlagRow = 0;
    StackRow = 5;
    GridRow = 0;
    GridColumn = 1;
    DataTop = std::min(dataEntry, LastDataTop);
    ArrowUp = ArrowDown = FollowMark = false;
    FollowHistory.clear();
}

uint16_t TViewState::SelectedAddress() const {
    // Hex columns 1-8 and character columns 10-17 both map to byte offsets 0-7. Example: DataTop
    // 2000h, row 2, column 12 gives 2000h + 16 + 2 = 2012h.
    const unsigned column = GridColumn >= 10 ? GridColumn - 10u : GridColumn - 1u;
    return uint16_t(DataTop + 8u * GridRow + column);
}

} // namespace vantrix
