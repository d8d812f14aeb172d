#pragma once

#include <QString>
#include <memory>

// The five levels of the system log, mildest first.
enum class LogLevel { Debug, Info, Default, Error, Fault };

struct LogEntry {
    QString subsystem;
    QString category;
    LogLevel level = LogLevel::Info;
    QString message; // private arguments already redacted
};

// Where log lines end up: the systemd journal, stderr, or memory in tests.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// The journal when its socket exists, else stderr.
std::unique_ptr<LogSink> makeSystemLogSink();
