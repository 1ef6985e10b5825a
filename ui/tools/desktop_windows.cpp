/*
 * Finds other programs' top-level windows by title and brings them forward over X11 through xcb,
 * when the build has xcb and DISPLAY is set. Otherwise OpenDesktopWindows hands back an object
 * that finds nothing. TX11Windows owns its connection, interns the atoms it needs once at
 * construction, and answers each call with fresh round trips to the server. Find walks the
 * candidate windows, matching titles exactly and skipping this process's own windows. IsMinimised,
 * Restore and Activate then act on the id it returned. Activation goes through the window manager
 * when one announces itself; otherwise the window is raised and focused directly.
 */
#include "tools/desktop_windows.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QVector>

#ifdef VANTRIX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace vantrix::tools {

namespace {

// Find always gives 0, so callers go on to start the tool themselves; the other calls do nothing.
class TNoDesktopWindows : public TDesktopWindows {
public:
    TWindowId Find(const QString&) override { return 0; }
    bool IsMinimised(TWindowId) override { return false; }
    void Restore(TWindowId) override {}
    void Activate(TWindowId) override {}
};

#ifdef VANTRIX_HAVE_XCB

// ICCCM WM_STATE values.
constexpr std::uint32_t IconicState = 3;
// _NET_ACTIVE_WINDOW source: a pager, so window managers treat it as the user's own request.
constexpr std::uint32_t SourcePager = 2;

class TX11Windows : public TDesktopWindows {
public:
    explicit TX11Windows(xcb_connection_t* connection, xcb_window_t root)
        : Connection_(connection), Root_(root) {
        // Each Atom call is one blocking round trip. A name that cannot be interned leaves
        // XCB_ATOM_NONE.
        NetClientList_ = Atom("_NET_CLIENT_LIST");
        NetWmName_ = Atom("_NET_WM_NAME");
        Utf8String_ = Atom("UTF8_STRING");
        WmState_ = Atom("WM_STATE");
        NetWmState_ = Atom("_NET_WM_STATE");
        NetWmStateHidden_ = Atom("_NET_WM_STATE_HIDDEN");
        NetActiveWindow_ = Atom("_NET_ACTIVE_WINDOW");
        NetSupportingWmCheck_ = Atom("_NET_SUPPORTING_WM_CHECK");
        NetWmPid_ = Atom("_NET_WM_PID");
    }
    // The object owns the connection handed to it and closes it here.
    ~TX11Windows() override { xcb_disconnect(Connection_); }

    TWindowId Find(const QString& title) override {
        // An empty title never matches, and no server request is made for it.
        if (title.isEmpty()) return 0;
        const auto ownPid = std::uint32_t(QCoreApplication::applicationPid());
        // The first candidate with the exact title wins, in the order Candidates lists them.
        for (xcb_window_t window : Candidates()) {
            if (Title(window) != title) continue;
            const QVector<std::uint32_t> pid = Cardinals(window, NetWmPid_, XCB_ATOM_CARDINAL);
            // Windows of this very process are skipped; a window without _NET_WM_PID is accepted.
            if (!pid.isEmpty() && pid.first() == ownPid) continue;
            return window;
        }
        return 0;
    }

    bool IsMinimised(TWindowId window) override {
        // A window counts as minimised when the first word of its ICCCM WM_STATE is Iconic (3), or
        // when its EWMH _NET_WM_STATE list holds _NET_WM_STATE_HIDDEN.
        const QVector<std::uint32_t> state = Cardinals(window, WmState_, WmState_);
        if (!state.isEmpty() && state.first() == IconicState) return true;
        return Cardinals(window, NetWmState_, XCB_ATOM_ATOM).contains(NetWmStateHidden_);
    }

    void Restore(TWindowId window) override {
        // Mapping an iconic window asks the window manager for its normal state.
        xcb_map_window(Connection_, window);
        // xcb queues requests, so without the flush the request would wait in the buffer until
        // some later one.
        xcb_flush(Connection_);
    }

    void Activate(TWindowId window) override {
        // With a window manager, activation is requested by sending the EWMH _NET_ACTIVE_WINDOW
        // message to the root with both substructure masks.
        if (WindowManagerRuns()) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = NetActiveWindow_;
            message.data.data32[0] = SourcePager;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(Connection_, 0, Root_,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        } else {
            // Without a window manager nobody else stacks or focuses windows.
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(Connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            // Focus reverts to the window's parent if this window becomes unviewable.
            xcb_set_input_focus(Connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
        xcb_flush(Connection_);
    }

private:
    xcb_atom_t Atom(const char* name) {
        // only_if_exists is 0, so the server creates the atom if it does not exist yet. xcb
        // allocates replies with malloc, so they are freed with free, which also accepts null.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            Connection_, xcb_intern_atom(Connection_, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    QByteArray Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        QByteArray value;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            Connection_, xcb_get_property(Connection_, 0, window, property, type, 0, 4096),
            nullptr);
        // A missing property has type None, and one of another type comes back with an empty
        // value, so both give an empty array.
        if (reply && reply->type != XCB_ATOM_NONE) {
            const int length = xcb_get_property_value_length(reply);
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
        }
        std::free(reply);
        return value;
    }

    QVector<std::uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        const QByteArray bytes = Property(window, property, type);
        // Values arrive in the client's byte order. A trailing partial word is dropped, and an
        // empty property gives an empty vector.
        QVector<std::uint32_t> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.constData(), values.size() * 4);
        return values;
    }

    QString Title(xcb_window_t window) {
        // The UTF-8 EWMH name comes first and the Latin-1 WM_NAME is the fallback; a window with
        // neither has an empty title.
        const QByteArray utf8 = Property(window, NetWmName_, Utf8String_);
        if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
        return QString::fromLatin1(Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }

    // A window manager sets WM_STATE on the clients it manages.
    bool HasWmState(xcb_window_t window) { return !Property(window, WmState_, WmState_).isEmpty(); }

    bool WindowManagerRuns() {
        // Only the root's property is checked; the window it names is not inspected.
        return !Cardinals(Root_, NetSupportingWmCheck_, XCB_ATOM_WINDOW).isEmpty();
    }

    QVector<xcb_window_t> Children(xcb_window_t window) {
        QVector<xcb_window_t> children;
        xcb_query_tree_reply_t* reply =
            xcb_query_tree_reply(Connection_, xcb_query_tree(Connection_, window), nullptr);
        // A failed query, for example on a window that has just gone, gives no children.
        if (reply) {
            const xcb_window_t* list = xcb_query_tree_children(reply);
            children = QVector<xcb_window_t>(list, list + xcb_query_tree_children_length(reply));
        }
        std::free(reply);
        return children;
    }

    // The client windows: the window manager's list when it keeps one; otherwise the
    // root's children that are shown or managed, and managed windows one level down (a
    // reparenting window manager puts each client inside a frame).
    QVector<xcb_window_t> Candidates() {
        QVector<std::uint32_t> managed = Cardinals(Root_, NetClientList_, XCB_ATOM_WINDOW);
        // _NET_CLIENT_LIST holds the client window ids directly, so no tree walk is needed.
        if (!managed.isEmpty()) return QVector<xcb_window_t>(managed.begin(), managed.end());
        QVector<xcb_window_t> result;
        for (xcb_window_t child : Children(Root_)) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                Connection_, xcb_get_window_attributes(Connection_, child), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            // A window can be added twice when it and its own child both qualify. Find stops at
            // the first title match, so a repeat only means one more check.
            if (viewable || HasWmState(child)) result.append(child);
            for (xcb_window_t inner : Children(child))
                if (HasWmState(inner)) result.append(inner);
        }
        return result;
    }

    xcb_connection_t* Connection_;
    xcb_window_t Root_;
    xcb_atom_t NetClientList_, NetWmName_, Utf8String_, WmState_, NetWmState_, NetWmStateHidden_,
        NetActiveWindow_, NetSupportingWmCheck_, NetWmPid_;
};

#endif

} // namespace

std::unique_ptr<TDesktopWindows> OpenDesktopWindows() {
#ifdef VANTRIX_HAVE_XCB
    // Without DISPLAY, no connection is tried.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        int screenNumber = 0;
        // A null display name means DISPLAY is used; screenNumber receives the screen it names,
        // for example 1 for ":0.1".
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (connection && !xcb_connection_has_error(connection)) {
            xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
            // The roots iterator is stepped to that screen. If the setup lists fewer screens, rem
            // ends at 0 and no X11 object is built.
            for (int i = 0; i < screenNumber && screens.rem; ++i)
                xcb_screen_next(&screens);
            if (screens.rem) return std::make_unique<TX11Windows>(connection, screens.data->root);
        }
        // xcb_connect returns a connection object even on failure, and that object must still be
        // disconnected.
        if (connection) xcb_disconnect(connection);
    }
#endif
    return std::make_unique<TNoDesktopWindows>();
}

} // namespace vantrix::tools
