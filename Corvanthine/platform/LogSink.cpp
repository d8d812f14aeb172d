#include "LogSink.h"

#include "JournalLogSink.h"
#include "StderrLogSink.h"

std::unique_ptr<LogSink> makeSystemLogSink() {
    if (JournalLogSink::isAvailable())
        return std::make_unique<JournalLogSink>();
    return std::make_unique<StderrLogSink>();
}
