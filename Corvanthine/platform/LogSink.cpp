/*
 * Builds a new sink on each call, checking the journal socket at that moment.
 */
#include "platform/LogSink.h"

#include "platform/JournalLogSink.h"
#include "platform/StderrLogSink.h"

std::unique_ptr<LogSink> makeSystemLogSink() {
    if (JournalLogSink::isAvailable())
        return std::make_unique<JournalLogSink>();
    return std::make_unique<StderrLogSink>();
}
