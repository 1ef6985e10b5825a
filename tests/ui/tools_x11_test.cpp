// Outside tool windows on a real X server (run under xvfb-run): a tool program is started
// once and its window brought forward the second time; a minimised window is restored;
// Vantrix's own windows never count as the outside tool.

#include "tools/desktop_windows.h"
#include "tools/tool_launcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <xcb/xcb.h>

using namespace vantrix::tools;

namespace {
// Reads the file as UTF-8 and returns its non-empty lines. A file that cannot be opened gives an
// empty list, so the QTRY checks below keep polling until the started tool has written its marker.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Interns the named atom with only_if_exists 0, so it is created if the server lacks it. A failed
// request gives XCB_ATOM_NONE. The reply is released with std::free because xcb allocates replies
// with malloc.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// True only when the server answered and reports the window as viewable. An error, such as an
// unknown window, counts as not viewable.
bool Viewable(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}
} // namespace

class ToolsX11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Without DISPLAY the whole test case is skipped, and Connection_ stays null.
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("no X display");
        Connection_ = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(Connection_));
    }
    void cleanupTestCase() {
        // Connection_ is null when initTestCase skipped, so it is only disconnected if it was
        // opened.
        if (Connection_) xcb_disconnect(Connection_);
    }

    void toolIsStartedOnceThenBroughtForwardAndRestored() {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("marker"));
        // Both variables are set before the first start call, because the marker lines read below
        // come from the started program.
        qputenv("FAKE_TOOL_MARKER", marker.toUtf8());
        qputenv("FAKE_TOOL_TITLE", "Fake Keyprobe");
        TToolLauncher launcher;
        // Find returns 0 when no window has the title, so this proves no such window exists before
        // the start.
        QCOMPARE(launcher.Desktop().Find(QStringLiteral("Fake Keyprobe")), 0u);

        QCOMPARE(launcher.StartOrActivateTool(QStringLiteral("Fake Keyprobe"),
                                              QStringLiteral(FAKE_TOOL), QString()),
                 TToolStart::tsStarted);
        // The tool's window appears asynchronously, so Find is polled for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(launcher.Desktop().Find(QStringLiteral("Fake Keyprobe")) != 0,
                                 10000);
        const TDesktopWindows::TWindowId window =
            launcher.Desktop().Find(QStringLiteral("Fake Keyprobe"));
        QVERIFY(!launcher.Desktop().IsMinimised(window));

        // The second call finds the existing window by its title and reports tsActivated instead
        // of starting the program again.
        QCOMPARE(launcher.StartOrActivateTool(QStringLiteral("Fake Keyprobe"),
                                              QStringLiteral(FAKE_TOOL), QString()),
                 TToolStart::tsActivated);
        QTRY_VERIFY(Lines(marker).contains(QStringLiteral("focus")));

        // Iconic as a window manager leaves it: unmapped with WM_STATE 3.
        const xcb_atom_t wmState = Atom(Connection_, "WM_STATE");
        // WM_STATE holds two 32-bit values, the state and an icon window; 3 is the ICCCM iconic
        // state.
        const uint32_t iconic[2] = {3, 0};
        xcb_unmap_window(Connection_, window);
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            iconic);
        xcb_flush(Connection_);
        // The launcher is only asked after the server reports the unmap; otherwise it could still
        // see a mapped window and answer tsActivated.
        QTRY_VERIFY(!Viewable(Connection_, window));
        QCOMPARE(launcher.StartOrActivateTool(QStringLiteral("Fake Keyprobe"),
                                              QStringLiteral(FAKE_TOOL), QString()),
                 TToolStart::tsRestored);
        QTRY_VERIFY(Viewable(Connection_, window));

        const QStringList lines = Lines(marker);
        // Three calls must yield one "started" line. The first marker line carries the tool's
        // process id as its second word, and that id is used to end the tool.
        QCOMPARE(lines.filter(QStringLiteral("started")).size(), 1);
        ::kill(lines.first().section(QLatin1Char(' '), 1).toInt(), SIGTERM);
    }

    void windowsOfThisProgramAreNotOutsideTools() {
        TToolLauncher launcher;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Connection_)).data;
        // A window made by this test's own connection stands in for one of the program's own
        // windows.
        const xcb_window_t window = xcb_generate_id(Connection_);
        xcb_create_window(Connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char title[] = "Own Tool";
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, sizeof title - 1, title);
        xcb_map_window(Connection_, window);
        xcb_flush(Connection_);
        // Before _NET_WM_PID is set, nothing ties the window to this process, so it is found like
        // any outside tool.
        QTRY_VERIFY(launcher.Desktop().Find(QStringLiteral("Own Tool")) != 0);
        // Setting _NET_WM_PID to this process's id is what makes Find skip the window from now on.
        const uint32_t pid = uint32_t(QCoreApplication::applicationPid());
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window,
                            Atom(Connection_, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_flush(Connection_);
        QTRY_COMPARE(launcher.Desktop().Find(QStringLiteral("Own Tool")), 0u);
        // A prefix of the title does not match, so Find compares whole titles.
        QCOMPARE(launcher.Desktop().Find(QStringLiteral("Own")), 0u); // exact titles only
        // Destroyed so the window does not linger for the other test cases.
        xcb_destroy_window(Connection_, window);
        xcb_flush(Connection_);
    }

private:
    // The test's own X connection, separate from whatever the launcher uses, so properties changed
    // here reach the launcher only through the server.
    xcb_connection_t* Connection_ = nullptr;
};

QTEST_MAIN(ToolsX11Test)
#include "tools_x11_test.moc"
