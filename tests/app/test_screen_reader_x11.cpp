// The real program read through a real accessibility bus, as a screen reader reads it as the user comes
// to a text field or the prompt body and moves the caret by words and to the ends of its text.
#include "TestAccessibilityBus.h"
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QProcess>
#include <QSettings>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

// Each call a screen reader makes is answered within this, or the program has stopped answering.
constexpr int answerMilliseconds = 5000;

// An object of the accessibility tree: the bus name of its program and its path there.
struct Node {
    QString service;
    QDBusObjectPath path;
};

const QDBusArgument& operator>>(const QDBusArgument& argument, Node& node) {
    argument.beginStructure();
    argument >> node.service >> node.path;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const Node& node) {
    argument.beginStructure();
    argument << node.service << node.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Node)

namespace {

// The program in a process group of its own, ended with whatever it started.
class Program {
public:
    Program() {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start(QStringLiteral(CORVANTHINE_BINARY), {});
    }
    ~Program() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// The accessibility bus of the test's session (TestAccessibilityBus), once its launcher has put it there.
std::optional<QDBusConnection> accessibilityBus() {
    QString address;
    const bool found = QTest::qWaitFor(
        [&] {
            const QDBusMessage reply = QDBusConnection::sessionBus().call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            address = reply.arguments().value(0).toString();
            return !address.isEmpty();
        },
        10000);
    if (!found)
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("accessibility"));
    return bus.isConnected() ? std::optional(bus) : std::nullopt;
}

// What a screen reader asks of the accessibility tree, each call failing the test when no answer comes.
class ScreenReader {
public:
    explicit ScreenReader(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    QVariantList call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                              QStringLiteral("org.a11y.atspi.") + interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, answerMilliseconds);
        if (reply.type() != QDBusMessage::ReplyMessage)
            QTest::qFail(
                qPrintable(QStringLiteral("no answer to %1.%2: %3").arg(interface, method, reply.errorMessage())),
                __FILE__, __LINE__);
        return reply.arguments();
    }

    QVariant property(const Node& node, const QString& interface, const QString& name) const {
        QDBusMessage message = QDBusMessage::createMethodCall(
            node.service, node.path.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message.setArguments({QStringLiteral("org.a11y.atspi.") + interface, name});
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, answerMilliseconds);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QList<Node> children(const Node& node) const {
        QDBusMessage message = QDBusMessage::createMethodCall(
            node.service, node.path.path(), QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, answerMilliseconds);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        QList<Node> nodes;
        reply.arguments().value(0).value<QDBusArgument>() >> nodes;
        return nodes;
    }

    QString name(const Node& node) const { return property(node, QStringLiteral("Accessible"), "Name").toString(); }

    // The program named `application` among those on the bus.
    std::optional<Node> application(const QString& application) const {
        const Node desktop{QStringLiteral("org.a11y.atspi.Registry"),
                           QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
        for (const Node& node : children(desktop)) {
            if (name(node) == application)
                return node;
        }
        return std::nullopt;
    }

    // The showing text field named `field` under `node`, depth first.
    std::optional<Node> textField(const Node& node, const QString& field, int depth = 0) const {
        if (depth > 40)
            return std::nullopt;
        for (const Node& child : children(node)) {
            const QString role =
                call(child, QStringLiteral("Accessible"), QStringLiteral("GetRoleName")).value(0).toString();
            if (role == QLatin1String("text") && name(child) == field)
                return child;
            if (auto found = textField(child, field, depth + 1))
                return found;
        }
        return std::nullopt;
    }

    bool isFocused(const Node& node) const {
        constexpr uint focused = 12; // AT-SPI's state number
        QList<uint> states;
        call(node, QStringLiteral("Accessible"), QStringLiteral("GetState")).value(0).value<QDBusArgument>() >> states;
        return !states.isEmpty() && (states.first() & (1u << focused));
    }

    int caret(const Node& field) const { return property(field, QStringLiteral("Text"), "CaretOffset").toInt(); }

    // The text of one boundary kind (AT-SPI's: 0 a character ... 6 a line's end) around `offset`.
    std::pair<QString, std::pair<int, int>> text(const Node& field, const QString& method, int offset,
                                                 uint boundary) const {
        const QVariantList answer =
            call(field, QStringLiteral("Text"), method, {QVariant::fromValue(offset), QVariant::fromValue(boundary)});
        return {answer.value(0).toString(), {answer.value(1).toInt(), answer.value(2).toInt()}};
    }

    // What a screen reader says of a text as it comes to it, as Orca makes it: the text from the start
    // of the first run of attributes to the end of the last, asking for the run at the start and then
    // at the end of each run (or one character on, after a run of none).
    QString heardWhole(const Node& field) const {
        const int count = property(field, QStringLiteral("Text"), "CharacterCount").toInt();
        std::optional<int> first;
        int last = 0;
        for (int offset = 0; offset < count && !QTest::currentTestFailed();) {
            const QVariantList run = call(field, QStringLiteral("Text"), QStringLiteral("GetAttributeRun"),
                                          {QVariant::fromValue(offset), QVariant::fromValue(false)});
            const int start = run.value(1).toInt();
            const int end = run.value(2).toInt();
            if (!first)
                first = std::max(start, offset);
            last = end;
            offset = std::max(end, offset + 1);
        }
        return call(field, QStringLiteral("Text"), QStringLiteral("GetText"),
                    {QVariant::fromValue(first.value_or(0)), QVariant::fromValue(last)})
            .value(0)
            .toString();
    }

    // What a screen reader asks as the caret moves: every unit before, at and after where it is.
    void readAround(const Node& field, int offset) const {
        for (uint boundary = 0; boundary <= 6; ++boundary) {
            for (const char* method : {"GetTextBeforeOffset", "GetTextAtOffset", "GetTextAfterOffset"}) {
                text(field, QLatin1String(method), offset, boundary);
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

private:
    QDBusConnection m_bus;
};

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestScreenReaderX11 : public QObject {
    Q_OBJECT

    std::optional<QDBusConnection> m_bus;

private Q_SLOTS:
    void initTestCase() {
        qDBusRegisterMetaType<Node>();
        qDBusRegisterMetaType<QList<Node>>();
        m_bus = accessibilityBus();
        QVERIFY2(m_bus, "no accessibility bus on the test's session");
        // No onboarding window: the main window keeps the keyboard.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvanthine"),
                           QStringLiteral("Corvanthine"));
        settings.setValue(SettingsKeys::hasShownSplashScreen, true);
    }

    // "tone code" typed into a field, heard whole, then the caret moved by words and to both ends: each move
    // is read as a screen reader reads it, the word at the end of the text included, and the program goes
    // on answering.
    void movingByWordsKeepsAnswering_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("opening"); // the keys that bring the field on show, if any
        QTest::newRow("library search") << QStringLiteral("Search") << QString();
        QTest::newRow("editor title") << QStringLiteral("Title") << QStringLiteral("ctrl+n");
        QTest::newRow("prompt body") << QStringLiteral("Prompt") << QStringLiteral("ctrl+n");
    }

    void movingByWordsKeepsAnswering() {
        QFETCH(QString, field);
        QFETCH(QString, opening);
        // The program finds the test session's buses, and exposes itself on them, from the environment.
        Program program;

        const ScreenReader reader(*m_bus);
        std::optional<Node> application;
        QTRY_VERIFY_WITH_TIMEOUT((application = reader.application(QStringLiteral("Corvanthine"))), 20000);
        if (!opening.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(reader.textField(*application, QStringLiteral("Search")), 20000);
            QVERIFY(xdotool({QStringLiteral("key"), opening}));
        }
        std::optional<Node> text;
        QTRY_VERIFY_WITH_TIMEOUT((text = reader.textField(*application, field)), 20000);
        reader.call(*text, QStringLiteral("Component"), QStringLiteral("GrabFocus"));
        QTRY_VERIFY_WITH_TIMEOUT(reader.isFocused(*text), 5000);
        QVERIFY(xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("tone code")}));
        const auto typed = [&] {
            return reader.text(*text, QStringLiteral("GetTextAtOffset"), 0, 5).first == QLatin1String("tone code");
        };
        QTRY_VERIFY_WITH_TIMEOUT(typed(), 10000);
        QTRY_COMPARE(reader.caret(*text), 9);
        QCOMPARE(reader.heardWhole(*text), QStringLiteral("tone code"));

        const std::pair<const char*, int> moves[] = {{"ctrl+Left", 5},  {"ctrl+Left", 0}, {"ctrl+Right", 5},
                                                     {"ctrl+Right", 9}, {"Home", 0},      {"End", 9}};
        int from = 9;
        for (const auto& [key, to] : moves) {
            QVERIFY(xdotool({QStringLiteral("key"), QLatin1String(key)}));
            QTRY_COMPARE(reader.caret(*text), to);
            for (const int offset : {to, from}) {
                reader.readAround(*text, offset);
                if (QTest::currentTestFailed())
                    return;
            }
            from = to;
        }
        // The words as a screen reader says them: the one the caret came to, and the last one from the end.
        const uint wordStart = 1;
        QCOMPARE(reader.text(*text, QStringLiteral("GetTextAtOffset"), 5, wordStart),
                 std::pair(QStringLiteral("code"), std::pair(5, 9)));
        QCOMPARE(reader.text(*text, QStringLiteral("GetTextAtOffset"), 9, wordStart),
                 std::pair(QStringLiteral("code"), std::pair(5, 9)));
        QCOMPARE(reader.text(*text, QStringLiteral("GetTextBeforeOffset"), 5, wordStart),
                 std::pair(QStringLiteral(" "), std::pair(4, 5)));

        // Still itself: it ends on SIGTERM as it always does.
        ::kill(pid_t(program.process().processId()), SIGTERM);
        QVERIFY(program.process().waitForFinished(20000));
        QCOMPARE(program.process().exitCode(), 0);
    }
};

CORVANTHINE_ACCESSIBILITY_TEST_MAIN(QCoreApplication, TestScreenReaderX11)
#include "test_screen_reader_x11.moc"
