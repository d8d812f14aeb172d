/*
 * Routes the process log into memory while a CapturedLog lives, setting the level it asks for and
 * restoring the earlier level afterwards.
 */
#include "MemoryLogSink.h"

#include "logic/log/Logger.h"

QStringList MemoryLogSink::messages() const {
    QStringList result;
    for (const LogEntry& entry : entries)
        result.append(entry.message);
    return result;
}

CapturedLog::CapturedLog(LogLevel minimumLevel)
    : m_previousLevel(LogOutput::instance().minimumLevel()) {
    auto sink = std::make_unique<MemoryLogSink>();
    // Taken before the move, which leaves the unique_ptr empty.
    m_sink = sink.get();
    LogOutput::instance().setSink(std::move(sink));
    LogOutput::instance().setMinimumLevel(minimumLevel);
}

CapturedLog::~CapturedLog() {
    LogOutput::instance().setMinimumLevel(m_previousLevel);
    LogOutput::instance().setSink(nullptr);
}
