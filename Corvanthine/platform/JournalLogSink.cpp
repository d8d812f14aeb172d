/*
 * Forwards log entries to the systemd journal, turning the level into a syslog priority and adding
 * subsystem and category as fields.
 */
#include "platform/JournalLogSink.h"

#include <QFileInfo>
#include <syslog.h>
#include <systemd/sd-journal.h>

namespace {

// Default maps to notice and Fault to critical; the last return covers a value outside the
// enumeration.
int journalPriority(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return LOG_DEBUG;
    case LogLevel::Info:
        return LOG_INFO;
    case LogLevel::Default:
        return LOG_NOTICE;
    case LogLevel::Error:
        return LOG_ERR;
    case LogLevel::Fault:
        return LOG_CRIT;
    }
    return LOG_INFO;
}

} // namespace

bool JournalLogSink::isAvailable() {
    return QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket"));
}

void JournalLogSink::write(const LogEntry& entry) {
    const QByteArray message = entry.message.toUtf8();
    const QByteArray subsystem = entry.subsystem.toUtf8();
    const QByteArray category = entry.category.toUtf8();
    // Each text is the argument of a "%s", so a "%" inside a message is sent unchanged; nullptr
    // ends the field list.
    sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%i", journalPriority(entry.level),
                    "SYSLOG_IDENTIFIER=%s", syslogIdentifier, "CORVANTHINE_SUBSYSTEM=%s", subsystem.constData(),
                    "CORVANTHINE_CATEGORY=%s", category.constData(), nullptr);
}
