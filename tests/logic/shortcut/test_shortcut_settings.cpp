/*
 * Checks the pure functions that turn a stored shortcut into a label, a modifier mask and display
 * text, and that read the stored shortcut from settings. keyCodeToString names a fixed set of key
 * codes and shows "?" for any other. carbonModifiers and shortcutText read only the shift,
 * control, option and command bits from the low 32 bits of the flags. readStoredShortcut checks
 * the key code and the modifiers each on its own and replaces a missing or invalid value with key
 * 49 or modifiers 1179648 (0x120000).
 */
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/ShortcutSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

class TestShortcutSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyLabels_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("label");

        // Key code to expected label. Codes outside this table must all give "?".
        const QList<QPair<int, const char*>> named{
            {0, "A"},      {1, "S"},          {2, "D"},       {3, "F"},    {4, "H"},    {5, "G"},       {6, "Z"},
            {7, "X"},      {8, "C"},          {9, "V"},       {11, "B"},   {12, "Q"},   {13, "W"},      {14, "E"},
            {15, "R"},     {16, "Y"},         {17, "T"},      {31, "O"},   {32, "U"},   {34, "I"},      {35, "P"},
            {37, "L"},     {38, "J"},         {40, "K"},      {45, "N"},   {46, "M"},   {36, "Return"}, {48, "Tab"},
            {49, "Space"}, {51, "Backspace"}, {53, "Escape"}, {122, "F1"}, {120, "F2"}, {99, "F3"},     {118, "F4"},
            {96, "F5"},    {97, "F6"},        {98, "F7"},     {100, "F8"}, {101, "F9"}, {109, "F10"},   {103, "F11"},
            {111, "F12"},  {123, "←"},        {124, "→"},     {125, "↓"},  {126, "↑"},
        };
        // Collects the named codes so that the loop below adds one "?" row for each other code
        // from 0 to 130.
        QSet<int> namedCodes;
        for (const auto& [code, label] : named) {
            namedCodes.insert(code);
            QTest::addRow("%d", code) << code << QString::fromUtf8(label);
        }
        // Every other code, digits, punctuation and keypad included, has no name.
        for (int code = 0; code <= 130; ++code)
            if (!namedCodes.contains(code))
                QTest::addRow("%d unnamed", code) << code << QStringLiteral("?");
        // 65535 is the largest quint16, so the cast in keyLabels keeps it unchanged and it still
        // has no name.
        QTest::newRow("highest code") << 65535 << QStringLiteral("?");
    }

    void keyLabels() {
        QFETCH(int, keyCode);
        QFETCH(QString, label);
        // The row value is an int and is narrowed to quint16, the type keyCodeToString takes.
        QCOMPARE(keyCodeToString(static_cast<quint16>(keyCode)), label);
    }

    void modifierMaskAndText_data() {
        QTest::addColumn<quint64>("flags");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QString>("text");

        // Shift 0x20000, control 0x40000, option 0x80000, command 0x100000; command reads Ctrl,
        // option Alt and control Super, in the order Ctrl, Alt, Shift, Super.
        QTest::newRow("defaults") << quint64(0x120000) << 49 << quint32(0x300) << QStringLiteral("Ctrl+Shift+Space");
        // 0x180000 is command plus option, so the mask is 0x100 + 0x800 = 0x900 and the text reads
        // "Ctrl+Alt+P".
        QTest::newRow("command option P") << quint64(0x180000) << 35 << quint32(0x900) << QStringLiteral("Ctrl+Alt+P");
        QTest::newRow("control K") << quint64(0x40000) << 40 << quint32(0x1000) << QStringLiteral("Super+K");
        QTest::newRow("shift alone") << quint64(0x20000) << 36 << quint32(0x200) << QStringLiteral("Shift+Return");
        // Command 0x100 + option 0x800 + control 0x1000; shift's 0x200 is not among them.
        QTest::newRow("control option command")
            << quint64(0x1C0000) << 0 << quint32(0x1900) << QStringLiteral("Ctrl+Alt+Super+A");
        QTest::newRow("all four in fixed order")
            << quint64(0x1E0000) << 40 << quint32(0x1B00) << QStringLiteral("Ctrl+Alt+Shift+Super+K");
        // 0x110000 is command plus 0x10000. Only command counts, so the mask is 0x100 and no extra
        // name appears in the text.
        QTest::newRow("caps lock is ignored")
            << quint64(0x110000) << 49 << quint32(0x100) << QStringLiteral("Ctrl+Space");
        // Of the three bits only option (0x80000) is a known modifier, so the mask is 0x800 and
        // the text reads "Alt+←".
        QTest::newRow("function and keypad flags are ignored")
            << quint64(0x800000 | 0x200000 | 0x80000) << 123 << quint32(0x800) << QStringLiteral("Alt+←");
        QTest::newRow("tab") << quint64(0x80000) << 48 << quint32(0x800) << QStringLiteral("Alt+Tab");
        QTest::newRow("backspace") << quint64(0x100000) << 51 << quint32(0x100) << QStringLiteral("Ctrl+Backspace");
        QTest::newRow("escape") << quint64(0x140000) << 53 << quint32(0x1100) << QStringLiteral("Ctrl+Super+Escape");
        QTest::newRow("F1") << quint64(0x40000) << 122 << quint32(0x1000) << QStringLiteral("Super+F1");
        QTest::newRow("F12") << quint64(0xA0000) << 111 << quint32(0xA00) << QStringLiteral("Alt+Shift+F12");
        QTest::newRow("arrows") << quint64(0x120000) << 126 << quint32(0x300) << QStringLiteral("Ctrl+Shift+↑");
        QTest::newRow("unnamed key") << quint64(0x100000) << 18 << quint32(0x100) << QStringLiteral("Ctrl+?");
        // With no modifier there is no prefix and no "+". Key 10 is not in the table, so the text
        // is just "?".
        QTest::newRow("no flags") << quint64(0) << 10 << quint32(0) << QStringLiteral("?");
        // Command's bit moved above bit 31 is not read, so the mask is 0 and the text is only the
        // key name.
        QTest::newRow("only the low 32 bits count")
            << (quint64(0x100000) << 32) << 49 << quint32(0) << QStringLiteral("Space");
    }

    void modifierMaskAndText() {
        QFETCH(quint64, flags);
        QFETCH(int, keyCode);
        QFETCH(quint32, mask);
        QFETCH(QString, text);
        QCOMPARE(carbonModifiers(flags), mask);
        QCOMPARE(shortcutText(flags, static_cast<quint16>(keyCode)), text);
    }

    // The application's own shortcuts name keys that have no stored code.
    void textOfANamedKey() {
        // This overload takes the key's text directly instead of a code, and builds the same
        // prefix from the flags.
        QCOMPARE(shortcutText(ModifierFlags::command, QStringLiteral(",")), QStringLiteral("Ctrl+,"));
        QCOMPARE(shortcutText(ModifierFlags::command, QStringLiteral("N")), QStringLiteral("Ctrl+N"));
        QCOMPARE(shortcutText(ModifierFlags::command | ModifierFlags::shift, QStringLiteral("S")),
                 QStringLiteral("Ctrl+Shift+S"));
    }

    void storedShortcut_data() {
        QTest::addColumn<QVariant>("keyCode");
        QTest::addColumn<QVariant>("modifiers");
        QTest::addColumn<int>("expectedKeyCode");
        QTest::addColumn<quint64>("expectedModifiers");

        // A missing value falls back to key 49 and modifiers 1179648, which is 0x120000 (shift
        // plus command).
        QTest::newRow("missing") << QVariant() << QVariant() << 49 << quint64(1179648);
        QTest::newRow("recorded") << QVariant(40) << QVariant(1572864) << 40 << quint64(1572864);
        QTest::newRow("highest key code") << QVariant(65535) << QVariant(1179648) << 65535 << quint64(1179648);
        QTest::newRow("not integers") << QVariant(QStringLiteral("space")) << QVariant(QStringLiteral("1.5")) << 49
                                      << quint64(1179648);
        // Negative values are rejected field by field, each falling back to its own default.
        QTest::newRow("negative") << QVariant(-1) << QVariant(-1179648) << 49 << quint64(1179648);
        QTest::newRow("key code too wide") << QVariant(65536) << QVariant(1179648) << 49 << quint64(1179648);
        // 2^40 is far above the quint16 range, so the key falls back to 49 rather than being cut
        // down to a smaller value.
        QTest::newRow("huge key code") << QVariant(qint64(1) << 40) << QVariant(1179648) << 49 << quint64(1179648);
        // Zero modifiers count as invalid and take the default flags, while the valid key 40 is
        // kept.
        QTest::newRow("no modifier at all") << QVariant(40) << QVariant(0) << 40 << quint64(1179648);
        // Caps lock alone is not a modifier, so this is handled like zero.
        QTest::newRow("caps lock alone") << QVariant(40) << QVariant(0x10000) << 40 << quint64(1179648);
        // Once a real modifier is present, the stored flags are kept unchanged, caps-lock bit
        // included. Only carbonModifiers later ignores that bit.
        QTest::newRow("extra flags kept") << QVariant(40) << QVariant(0x110000) << 40 << quint64(0x110000);
    }

    void storedShortcut() {
        QFETCH(QVariant, keyCode);
        QFETCH(QVariant, modifiers);
        QFETCH(int, expectedKeyCode);
        QFETCH(quint64, expectedModifiers);

        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        if (keyCode.isValid())
            defaults.setValue(SettingsKeys::globalHotkeyKeyCode, keyCode);
        if (modifiers.isValid())
            defaults.setValue(SettingsKeys::globalHotkeyModifiers, modifiers);
        // Writes the values to the file so that the second UserDefaults reads them from disk
        // rather than from memory.
        defaults.sync();

        // Read back from disk as a fresh start would.
        const UserDefaults reopened(defaults.filePath());
        const StoredShortcut shortcut = readStoredShortcut(reopened);
        QCOMPARE(int(shortcut.keyCode), expectedKeyCode);
        QCOMPARE(shortcut.modifierFlags, expectedModifiers);
    }
};

CORVANTHINE_TEST_MAIN(TestShortcutSettings)
#include "test_shortcut_settings.moc"
