/*
 * Formats each log entry as one UTF-8 line and writes it to standard error, with the level turned
 * into a lowercase word.
 */
#include "platform/StderrLogSink.h"

#include <cstdio>

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Default:
        return "notice";
    case LogLevel::Error:
        return "error";
    case LogLevel::Fault:
        return "fault";
    }
    // Reached only for a value outside the enumerators; such an entry is printed as info.
    return "info";
}

} // namespace

void StderrLogSink::write(const LogEntry& entry) {
    const QByteArray line =
        QStringLiteral("[%1:%2] %3: %4\n")
            .arg(entry.subsystem, entry.category, QString::fromLatin1(levelName(entry.level)), entry.message)
            .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}
