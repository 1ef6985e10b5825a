// A stand-in for an outside tool program: it adds "started <pid>" to the file named by
// FAKE_TOOL_MARKER, shows an X11 window titled FAKE_TOOL_TITLE and adds "focus" each time
// that window gets the keyboard. It ends after a minute, or when killed.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
// Opens the marker in append mode and closes it on each call, so each line is written out before
// the next one. If the file cannot be opened, the line is silently dropped.
void Mark(const char* marker, const char* line) {
    if (FILE* file = std::fopen(marker, "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

// Interns the name with only_if_exists 0, so the server creates the atom if it is missing. With no
// reply it gives XCB_ATOM_NONE. The reply is freed with free.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
} // namespace

// Returns 2 when either variable is missing, 1 when no X connection can be made, and 0 when the
// minute passes or the connection fails.
int main() {
    const char* marker = std::getenv("FAKE_TOOL_MARKER");
    const char* title = std::getenv("FAKE_TOOL_TITLE");
    if (!marker || !title) return 2;
    char started[64];
    std::snprintf(started, sizeof started, "started %d", int(getpid()));
    Mark(marker, started);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // Only focus changes are selected, so FocusIn is the only event the loop acts on.
    const uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    // The title is set twice: WM_NAME as STRING and _NET_WM_NAME as UTF8_STRING, so a window
    // manager reading either one finds it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, uint32_t(std::strlen(title)), title);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"), 8, uint32_t(std::strlen(title)), title);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // Masking with 0x7F clears the flag set on events sent by other clients, so a sent
            // FocusIn also counts.
            if ((event->response_type & 0x7F) == XCB_FOCUS_IN) Mark(marker, "focus");
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) break;
        // Polling with a 20 ms sleep keeps the deadline checked without blocking on the
        // connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(connection);
    return 0;
}
