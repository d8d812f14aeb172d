/*
 * Reads the main group of a desktop entry into a map of keys to raw values, and writes values back
 * in the same syntax. parse keeps values raw. stringValue resolves the string escapes when asked,
 * and execArguments works on its result, so Exec text passes through two layers: string escapes
 * first, then shell-like quoting and field codes. execValue builds those layers in reverse order,
 * so execArguments on the written value gives back the original program path.
 */
#include "platform/DesktopEntry.h"

namespace {

const QString mainGroup = QStringLiteral("Desktop Entry");

// Newline counts as a separator even though lines are split on it, because a "\n" escape in a
// value becomes a real newline before execArguments splits it.
bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

} // namespace

// Goes line by line, remembering the current group. One malformed line anywhere rejects the whole
// text, even in a group whose keys are skipped.
std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& contents) {
    DesktopEntry entry;
    QString group;
    bool sawMainGroup = false;
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // A header is the whole trimmed line, so "[Desktop Entry] x" fails because it does not
            // end with "]".
            if (!trimmed.endsWith(QLatin1Char(']')))
                return std::nullopt;
            group = trimmed.mid(1, trimmed.size() - 2);
            // The main group comes first; a file that starts with another group is no desktop entry.
            if (!sawMainGroup && group != mainGroup)
                return std::nullopt;
            // A repeated main-group header is accepted; its keys join the same map, behind those
            // already read.
            sawMainGroup = sawMainGroup || group == mainGroup;
            continue;
        }
        // The "=" is looked for in the untrimmed line. "=x" fails here, while " =x" passes and
        // then fails on its empty key below. A key line before any header fails too.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || group.isEmpty())
            return std::nullopt;
        if (group != mainGroup)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        // Only the first occurrence counts, and spaces after "=" are not part of the value.
        if (!entry.m_values.contains(key)) {
            // Only leading spaces and tabs are dropped; trailing ones stay, so "Name = Foo "
            // stores "Foo ".
            QString value = line.mid(equals + 1);
            qsizetype start = 0;
            while (start < value.size() &&
                   (value.at(start) == QLatin1Char(' ') || value.at(start) == QLatin1Char('\t')))
                ++start;
            entry.m_values.insert(key, value.mid(start));
        }
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

// One pass over the raw text, where a backslash and the character after it become one character.
// Example: raw "a\sb\$c" gives "a b\$c", and the "\$" is left for execArguments.
QString DesktopEntry::stringValue(const QString& key) const {
    const QString raw = m_values.value(key);
    QString value;
    value.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has nothing to escape and is copied as is.
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            value.append(c);
            continue;
        }
        const QChar escaped = raw.at(++i);
        switch (escaped.unicode()) {
        case 's':
            value.append(QLatin1Char(' '));
            break;
        case 'n':
            value.append(QLatin1Char('\n'));
            break;
        case 't':
            value.append(QLatin1Char('\t'));
            break;
        case 'r':
            value.append(QLatin1Char('\r'));
            break;
        case '\\':
            value.append(QLatin1Char('\\'));
            break;
        default:
            // Not a string escape: kept for the next level (the quoting of "Exec") to read.
            value.append(c);
            value.append(escaped);
            break;
        }
    }
    return value;
}

std::optional<bool> DesktopEntry::booleanValue(const QString& key) const {
    if (!m_values.contains(key))
        return std::nullopt;
    // Surrounding spaces are ignored but case is not: "True" or "1" give nothing.
    const QString value = m_values.value(key).trimmed();
    if (value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// Scans the unescaped Exec value once, in one of three quote states, building each argument in
// `current`. Example: "/opt/my app/run" --x %U gives ["/opt/my app/run", "--x"].
std::optional<QStringList> DesktopEntry::execArguments() const {
    if (!contains(QStringLiteral("Exec")))
        return std::nullopt;
    const QString command = stringValue(QStringLiteral("Exec"));
    QStringList arguments;
    QString current;
    bool inArgument = false; // something, perhaps an empty quoted text, was read for the current argument
    bool onlyFieldCodes = false;
    enum class Quote { None, Double, Single } quote = Quote::None;

    // An argument is kept when something was read for it, unless all of it was field codes. So ""
    // gives an empty argument, and a lone %U gives none.
    auto finishArgument = [&] {
        if (inArgument && !(onlyFieldCodes && current.isEmpty()))
            arguments.append(current);
        current.clear();
        inArgument = false;
        onlyFieldCodes = false;
    };

    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        // Field codes are read outside quotes and inside double quotes; only single quotes keep
        // "%" literal. A "%" that ends the command fails the whole parse.
        if (c == QLatin1Char('%') && quote != Quote::Single) {
            if (i + 1 == command.size())
                return std::nullopt;
            const QChar code = command.at(++i);
            if (code == QLatin1Char('%')) {
                current.append(QLatin1Char('%'));
                onlyFieldCodes = false;
            } else if (!inArgument) {
                onlyFieldCodes = true;
            }
            inArgument = true;
            continue;
        }
        switch (quote) {
        case Quote::Single:
            if (c == QLatin1Char('\''))
                quote = Quote::None;
            else
                current.append(c);
            continue;
        case Quote::Double:
            // Inside double quotes a backslash escapes only ", `, $ and itself; before any other
            // character it stays in the argument.
            if (c == QLatin1Char('"')) {
                quote = Quote::None;
            } else if (c == QLatin1Char('\\') && i + 1 < command.size() &&
                       QStringLiteral("\"`$\\").contains(command.at(i + 1))) {
                current.append(command.at(++i));
            } else {
                current.append(c);
            }
            continue;
        case Quote::None:
            break;
        }
        if (isSpace(c)) {
            finishArgument();
            continue;
        }
        // Any non-space character, quotes included, opens an argument, which is why an empty pair
        // of quotes still yields one.
        inArgument = true;
        onlyFieldCodes = false;
        if (c == QLatin1Char('"')) {
            quote = Quote::Double;
        } else if (c == QLatin1Char('\'')) {
            quote = Quote::Single;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 == command.size())
                return std::nullopt;
            current.append(command.at(++i));
        } else {
            current.append(c);
        }
    }
    if (quote != Quote::None)
        return std::nullopt;
    finishArgument();
    return arguments;
}

// Example: /a b/$x% is quoted as "/a b/\$x%%", and escapedString turns that into "/a b/\\$x%%".
// stringValue and then execArguments read it back as /a b/$x%.
QString DesktopEntry::execValue(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
        if (c == QLatin1Char('%'))
            quoted.append(QLatin1Char('%'));
    }
    quoted.append(QLatin1Char('"'));
    return escapedString(quoted);
}

// Each of the four characters becomes a two-character escape that stringValue maps back; every
// other character is copied unchanged.
QString DesktopEntry::escapedString(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped.append(QStringLiteral("\\\\"));
            break;
        case '\n':
            escaped.append(QStringLiteral("\\n"));
            break;
        case '\t':
            escaped.append(QStringLiteral("\\t"));
            break;
        case '\r':
            escaped.append(QStringLiteral("\\r"));
            break;
        default:
            escaped.append(c);
            break;
        }
    }
    return escaped;
}
