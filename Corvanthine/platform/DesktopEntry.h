#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The "[Desktop Entry]" group of a freedesktop desktop entry file (autostart entries, menu entries),
// read and written by the escaping and quoting rules that desktop sessions apply to it.
class DesktopEntry {
public:
    // The entry's keys and their raw values; nothing when the text has no "[Desktop Entry]" group,
    // or a line in it that is neither a comment, a key=value pair nor a group header.
    static std::optional<DesktopEntry> parse(const QByteArray& contents);

    bool contains(const QString& key) const { return m_values.contains(key); }
    // A string value with its escapes (\s \n \t \r \\) resolved; empty when the key is absent.
    QString stringValue(const QString& key) const;
    // "true" or "false"; nothing when the key is absent or holds anything else.
    std::optional<bool> booleanValue(const QString& key) const;
    // The program and arguments of "Exec", split and unquoted as a launcher does, with "%%" read as
    // "%" and field codes (%f, %u, ...) left out; nothing when the quoting is broken.
    std::optional<QStringList> execArguments() const;

    // The text to write after "Exec=" so that launchers run exactly `program`, whatever characters
    // its path holds: quoted, with `"`, `` ` ``, `$` and `\` escaped, "%" doubled, then escaped as a
    // string value.
    static QString execValue(const QString& program);
    // A string value with backslashes, line breaks and tabs escaped, so it stays on one line.
    static QString escapedString(const QString& value);

private:
    QHash<QString, QString> m_values;
};
