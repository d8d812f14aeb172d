/*
 * Each category Logger checks the level against the process-wide LogOutput. It then expands %N
 * markers into one line, hiding private arguments unless reveal is on, and hands a LogEntry to the
 * current sink. On first use, LogOutput takes its sink from makeSystemLogSink and reads its reveal
 * and debug settings from environment variables. The category loggers are statics built on first
 * call, all sharing one subsystem name.
 */
#include "logic/log/Logger.h"

namespace {

QString formatLine(const QString& format, std::initializer_list<LogArgument> arguments, bool revealPrivate) {
    const auto* args = arguments.begin();
    const qsizetype count = static_cast<qsizetype>(arguments.size());
    QString line;
    line.reserve(format.size() + 32);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // Only one digit is read, so "%10" becomes argument 1 followed by "0". "%0" and numbers
        // past the argument count are copied as they stand.
        if (c == QLatin1Char('%') && i + 1 < format.size() && format.at(i + 1).isDigit()) {
            const int index = format.at(i + 1).digitValue() - 1;
            if (index >= 0 && index < count) {
                line += args[index].render(revealPrivate);
                // Skips the digit just consumed, in addition to the loop's own step past the '%'.
                ++i;
                continue;
            }
        }
        line += c;
    }
    return line;
}

} // namespace

QString LogArgument::render(bool revealPrivate) const {
    return (m_isPublic || revealPrivate) ? m_text : QStringLiteral("<private>");
}

LogOutput::LogOutput()
    : m_sink(makeSystemLogSink())
    , m_revealPrivate(qEnvironmentVariableIntValue("CORVANTHINE_LOG_PRIVATE") == 1) {
    // Only the word "debug", in any letter case, lowers the level; any other value keeps Info.
    if (qEnvironmentVariable("CORVANTHINE_LOG_LEVEL").compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0)
        m_minimumLevel = LogLevel::Debug;
}

LogOutput& LogOutput::instance() {
    static LogOutput output;
    return output;
}

void LogOutput::setSink(std::unique_ptr<LogSink> sink) {
    // A null sink falls back to a new system sink, so m_sink is never null and write() does not
    // check it.
    m_sink = sink ? std::move(sink) : makeSystemLogSink();
}

void LogOutput::write(const LogEntry& entry) {
    m_sink->write(entry);
}

Logger::Logger(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category)) {}

bool Logger::isEnabled(LogLevel level) const {
    // A level is enabled when it is at or above the shared minimum, so changing the minimum
    // affects every category at once.
    return level >= LogOutput::instance().minimumLevel();
}

void Logger::log(LogLevel level, const QString& format, std::initializer_list<LogArgument> arguments) const {
    if (!isEnabled(level))
        return;
    LogOutput& output = LogOutput::instance();
    // The reveal flag is read at each write, so setRevealPrivate takes effect on the next line.
    output.write({m_subsystem, m_category, level, formatLine(format, arguments, output.revealPrivate())});
}

// Function-local statics: created once, on first use, safely from any thread.
const Logger& Logger::general() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("general"));
    return logger;
}

const Logger& Logger::data() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("data"));
    return logger;
}

const Logger& Logger::hotkey() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("hotkey"));
    return logger;
}

const Logger& Logger::permissions() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("permissions"));
    return logger;
}

const Logger& Logger::ui() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("ui"));
    return logger;
}

const Logger& Logger::importExport() {
    static const Logger logger(loggingSubsystem(), QStringLiteral("importExport"));
    return logger;
}

QString loggingSubsystemFor(const QString& applicationId) {
    return applicationId.isEmpty() ? QStringLiteral("app.Corvanthine") : applicationId;
}

QString loggingSubsystem() {
    // Computed once on first call; an empty build-time application id gives the fallback name.
    static const QString subsystem = loggingSubsystemFor(QStringLiteral(CORVANTHINE_APP_ID));
    return subsystem;
}
