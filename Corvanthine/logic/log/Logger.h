#pragma once

#include "platform/LogSink.h"

#include <QString>
#include <initializer_list>
#include <memory>

// One argument of a log line. Public text is written as it is; private text (the system log's
// default for unmarked strings) is written as "<private>" unless CORVANTHINE_LOG_PRIVATE=1.
class LogArgument {
public:
    static LogArgument publicText(const QString& text) { return LogArgument(text, true); }
    static LogArgument privateText(const QString& text) { return LogArgument(text, false); }
    static LogArgument number(qint64 value) { return LogArgument(QString::number(value), true); }

    QString render(bool revealPrivate) const;

private:
    LogArgument(QString text, bool isPublic)
        : m_text(std::move(text))
        , m_isPublic(isPublic) {}

    QString m_text;
    bool m_isPublic;
};

// Process-wide destination of all category loggers. The composition root keeps the system sink;
// tests swap in a memory sink and lower the minimum level.
class LogOutput {
public:
    static LogOutput& instance();

    void setSink(std::unique_ptr<LogSink> sink);
    void setMinimumLevel(LogLevel level) { m_minimumLevel = level; }
    LogLevel minimumLevel() const { return m_minimumLevel; }
    void setRevealPrivate(bool reveal) { m_revealPrivate = reveal; }
    bool revealPrivate() const { return m_revealPrivate; }

    void write(const LogEntry& entry);

private:
    LogOutput();

    std::unique_ptr<LogSink> m_sink;
    LogLevel m_minimumLevel = LogLevel::Info;
    bool m_revealPrivate = false;
};

// A logger for one category of the application's log subsystem.
class Logger {
public:
    Logger(QString subsystem, QString category);

    const QString& subsystem() const { return m_subsystem; }
    const QString& category() const { return m_category; }
    bool isEnabled(LogLevel level) const;

    // `format` uses %1 ... %9 for the arguments, in order. Nothing is formatted when the level is off.
    void log(LogLevel level, const QString& format, std::initializer_list<LogArgument> arguments = {}) const;
    void debug(const QString& format, std::initializer_list<LogArgument> arguments = {}) const {
        log(LogLevel::Debug, format, arguments);
    }
    void info(const QString& format, std::initializer_list<LogArgument> arguments = {}) const {
        log(LogLevel::Info, format, arguments);
    }
    void notice(const QString& format, std::initializer_list<LogArgument> arguments = {}) const {
        log(LogLevel::Default, format, arguments);
    }
    void error(const QString& format, std::initializer_list<LogArgument> arguments = {}) const {
        log(LogLevel::Error, format, arguments);
    }
    void fault(const QString& format, std::initializer_list<LogArgument> arguments = {}) const {
        log(LogLevel::Fault, format, arguments);
    }

    static const Logger& general();
    static const Logger& data();
    static const Logger& hotkey();
    static const Logger& permissions();
    static const Logger& ui();
    static const Logger& importExport();

private:
    QString m_subsystem;
    QString m_category;
};

// The log subsystem: the application identifier, or "app.Corvanthine" when the build has none.
QString loggingSubsystem();
QString loggingSubsystemFor(const QString& applicationId);
