// Figures for the real program started cold on a virtual X server with libraries of growing size:
// how long until its main window is shown, how long the first press of the global shortcut, right
// after that, takes until the quick-access panel is shown and has the keyboard focus, the same for
// a later press, and how much memory the program holds once the panel has opened. The shortcut is
// pressed through the XTest extension, and the panel's map and focus are watched from outside, as
// a person would see them.
//   CORVANTHINE_BENCH_SIZES  prompt counts (default "1000 10000 100000")
//   CORVANTHINE_BENCH_RUNS   cold starts per size, the median and the slowest are printed (default 5)
#include "BenchSizes.h"
#include "LibraryGenerator.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

constexpr qint64 patienceMs = 60'000;
constexpr xcb_keysym_t controlKey = 0xffe3; // Control_L
constexpr xcb_keysym_t shiftKey = 0xffe1;   // Shift_L
constexpr xcb_keysym_t spaceKey = 0x0020;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Watches the top-level windows of the display and presses keys on it.
class Display {
public:
    Display()
        : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection))
            qFatal("no X display to start the program on");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_symbols = xcb_key_symbols_alloc(m_connection);
        xcb_flush(m_connection);
    }
    ~Display() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    // Ctrl+Shift+Space, pressed and released.
    void pressShortcut() {
        const xcb_keycode_t keys[] = {keycode(controlKey), keycode(shiftKey), keycode(spaceKey)};
        for (const xcb_keycode_t key : keys)
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        for (int i = 2; i >= 0; --i)
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keys[i], XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // Reads the window events that have come; returns the windows mapped meanwhile.
    QList<xcb_window_t> takeMappedWindows() {
        QList<xcb_window_t> mapped;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    mapped.append(map->window);
            } else if (type == XCB_UNMAP_NOTIFY) {
                m_unmapped.append(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            }
            std::free(event);
        }
        return mapped;
    }
    bool wasUnmapped(xcb_window_t window) { return m_unmapped.removeAll(window) > 0; }

    QByteArray windowName(xcb_window_t window) {
        xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        QByteArray name;
        if (reply) {
            name = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return name;
    }

    xcb_window_t focus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }

private:
    xcb_keycode_t keycode(xcb_keysym_t symbol) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, symbol);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
    QList<xcb_window_t> m_unmapped;
};

void pause() {
    QThread::usleep(200);
}

double residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Once the panel is up the program goes on preparing its search index: the figure is taken when
// the resident size has stopped growing for a second.
double settledResidentMegabytes(qint64 pid) {
    QElapsedTimer patience;
    patience.start();
    double last = residentMegabytes(pid);
    QElapsedTimer steady;
    steady.start();
    while (patience.elapsed() < patienceMs && steady.elapsed() < 1000) {
        QThread::msleep(50);
        const double now = residentMegabytes(pid);
        if (now > last * 1.005)
            steady.restart();
        last = std::max(last, now);
    }
    return last;
}

struct ColdStart {
    double mainWindowMs = 0;
    double firstPressMs = 0;
    double laterPressMs = 0;
    double residentMb = 0;
};

// Waits until a window other than `except` is mapped and has the keyboard focus; its id, or none.
std::optional<xcb_window_t> waitForFocusedPanel(Display& display, xcb_window_t except) {
    QElapsedTimer patience;
    patience.start();
    QList<xcb_window_t> mapped;
    while (patience.elapsed() < patienceMs) {
        mapped += display.takeMappedWindows();
        const xcb_window_t focus = display.focus();
        if (focus != except && mapped.contains(focus))
            return focus;
        pause();
    }
    return std::nullopt;
}

std::optional<ColdStart> startOnce(const QString& program, const QString& dataFolder) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    {
        UserDefaults defaults(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Corvanthine/Corvanthine.ini")));
        defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
        // Someone who uses the program every day: its first start's one-time checks are done, so
        // the start writes no settings.
        defaults.setValue(SettingsKeys::preferencesMigrationCompleted, true);
        defaults.setValue(SettingsKeys::dataStoreMigrationCompleted, true);
    }

    Display display;
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    app.start(program, {});
    if (!app.waitForStarted())
        return std::nullopt;

    ColdStart figures;
    xcb_window_t main = XCB_NONE;
    QElapsedTimer patience;
    patience.start();
    while (main == XCB_NONE && patience.elapsed() < patienceMs && app.state() == QProcess::Running) {
        for (const xcb_window_t window : display.takeMappedWindows()) {
            if (display.windowName(window) == "Corvanthine")
                main = window;
        }
        pause();
    }
    if (main == XCB_NONE)
        return std::nullopt;
    figures.mainWindowMs = elapsedMs(clock);

    // Right after the window is shown, while the program is still drawing it and preparing.
    clock.restart();
    display.pressShortcut();
    const std::optional<xcb_window_t> panel = waitForFocusedPanel(display, main);
    if (!panel)
        return std::nullopt;
    figures.firstPressMs = elapsedMs(clock);
    figures.residentMb = settledResidentMegabytes(app.processId());

    // The same shortcut closes the panel; the next press opens it again.
    display.pressShortcut();
    patience.restart();
    while (!display.wasUnmapped(*panel) && patience.elapsed() < patienceMs) {
        display.takeMappedWindows();
        pause();
    }
    clock.restart();
    display.pressShortcut();
    if (!waitForFocusedPanel(display, main))
        return std::nullopt;
    figures.laterPressMs = elapsedMs(clock);

    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
    app.waitForFinished();
    return figures;
}

void measure(const QString& program, int size, int runs) {
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("app.Corvanthine"));
    QDir().mkpath(folder);
    generateLibrary(folder + QStringLiteral("/Corvanthine.store"), size);
    std::printf("library of %d prompts\n", size);

    QList<double> mainWindow, firstPress, laterPress, resident;
    for (int run = 0; run < runs; ++run) {
        const std::optional<ColdStart> figures = startOnce(program, data.path());
        if (!figures) {
            std::printf("  a cold start failed: no main window, or no panel with the focus\n");
            continue;
        }
        mainWindow.append(figures->mainWindowMs);
        firstPress.append(figures->firstPressMs);
        laterPress.append(figures->laterPressMs);
        resident.append(figures->residentMb);
    }
    if (firstPress.isEmpty())
        return;
    const auto slowest = [](const QList<double>& values) { return *std::max_element(values.cbegin(), values.cend()); };
    std::printf("  start to main window shown:               %8.1f ms median, %8.1f ms slowest (%d cold starts)\n",
                median(mainWindow), slowest(mainWindow), int(mainWindow.size()));
    std::printf("  first shortcut press to panel focused:    %8.1f ms median, %8.1f ms slowest\n", median(firstPress),
                slowest(firstPress));
    std::printf("  later shortcut press to panel focused:    %8.1f ms median, %8.1f ms slowest\n", median(laterPress),
                slowest(laterPress));
    std::printf("  resident memory after the panel opened:   %8.1f MB median, %8.1f MB largest\n", median(resident),
                slowest(resident));
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    // A display of its own, so the figures are not coloured by other windows.
    if (!app.arguments().contains(QStringLiteral("--on-display"))) {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedChannels);
        server.start(QStringLiteral("xvfb-run"),
                     {QStringLiteral("-a"), QStringLiteral("-s"),
                      QStringLiteral("-screen 0 1920x1080x24 -nolisten tcp"), QCoreApplication::applicationFilePath(),
                      QStringLiteral("--on-display")});
        if (!server.waitForStarted()) {
            std::printf("(xvfb-run is not installed: no cold-start figures)\n");
            return 0;
        }
        server.waitForFinished(-1);
        return server.exitCode();
    }

    const QString program = QStringLiteral(CORVANTHINE_PROGRAM);
    return measureEverySize([&program](int size, int runs) { measure(program, size, runs); });
}
