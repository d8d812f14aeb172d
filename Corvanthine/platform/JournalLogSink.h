#pragma once

#include "LogSink.h"

// Sends each line to the systemd journal with the subsystem and category as fields of their own,
// so `journalctl CORVANTHINE_SUBSYSTEM=app.Corvanthine CORVANTHINE_CATEGORY=data` finds them.
class JournalLogSink : public LogSink {
public:
    static bool isAvailable();
    void write(const LogEntry& entry) override;
};
