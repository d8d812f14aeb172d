#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

class QIODevice;
struct ExportedData;
struct ExportedPrompt;
struct ExportedTag;

// Writes a backup file straight to its device as the records come, one prompt at a time: UTF-8
// JSON, indented, members in name order, dates and identifiers in their backup form (the bytes Qt's
// own JSON writer gives, except that a text's lone UTF-16 surrogate, which no JSON reader takes
// back, is written as U+FFFD). Only a little of the file is held in memory at any time.
//
//     BackupWriter writer(file);
//     writer.begin(exportedAt);
//     for (...) writer.writePrompt(prompt);
//     writer.finish(tags, version);
class BackupWriter {
public:
    explicit BackupWriter(QIODevice& device);
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    void begin(const QDateTime& exportedAt);
    void writePrompt(const ExportedPrompt& prompt);
    // Writes the tags and the rest of the file, and hands everything to the device.
    void finish(const QList<ExportedTag>& tags, const QString& version);

    // Why the device took no more, once it refused a write.
    const std::optional<QString>& error() const { return m_error; }
    // Bytes handed to the device so far.
    qint64 written() const { return m_written; }

private:
    void text(QStringView value);
    void startArray();
    void startObject();
    void arrayElement();
    void close(char bracket);
    // A member on a line of its own: its key, then its value.
    void key(const char* name);
    void member(const char* name, QStringView value);
    void member(const char* name, const QDateTime& date);
    void member(const char* name, const QUuid& id);
    void member(const char* name, const QList<QUuid>& ids);
    void member(const char* name, const QStringList& texts);
    void newLine();
    void flushIfFull();
    void flush();

    QIODevice& m_device;
    QByteArray m_buffer;
    // Per open object or array: whether it has an element yet.
    QList<bool> m_hasElements;
    std::optional<QString> m_error;
    qint64 m_written = 0;
};

// The whole backup file at once.
QByteArray encodeBackup(const ExportedData& data);
