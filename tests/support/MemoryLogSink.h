#pragma once

#include "platform/LogSink.h"

#include <QList>
#include <memory>

// Collects log entries in memory. Install() routes the process log here until the guard dies.
class MemoryLogSink : public LogSink {
public:
    void write(const LogEntry& entry) override { entries.append(entry); }
    QList<LogEntry> entries;
    QStringList messages() const;
};

class CapturedLog {
public:
    explicit CapturedLog(LogLevel minimumLevel = LogLevel::Debug);
    ~CapturedLog();
    const QList<LogEntry>& entries() const { return m_sink->entries; }
    QStringList messages() const { return m_sink->messages(); }
    void clear() { m_sink->entries.clear(); }

private:
    MemoryLogSink* m_sink;
    LogLevel m_previousLevel;
};
