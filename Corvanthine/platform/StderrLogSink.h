#pragma once

#include "platform/LogSink.h"

// One line per entry on standard error: "[subsystem:category] level: message".
class StderrLogSink : public LogSink {
public:
    void write(const LogEntry& entry) override;
};
