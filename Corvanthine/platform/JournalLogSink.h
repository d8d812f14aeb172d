#pragma once

#include "platform/LogSink.h"

// Sends each line to the systemd journal with the subsystem and category as fields of their own,
// so `journalctl CORVANTHINE_SUBSYSTEM=app.Corvanthine CORVANTHINE_CATEGORY=data` finds them.
class JournalLogSink : public LogSink {
public:
    // The SYSLOG_IDENTIFIER of every line: `journalctl -t corvanthine` shows them all.
    static constexpr const char* syslogIdentifier = "corvanthine";

    static bool isAvailable();
    void write(const LogEntry& entry) override;
};
