#include "logic/backup/BackupWriter.h"

#include "logic/backup/BackupFormat.h"
#include "logic/backup/BackupValues.h"
#include "logic/store/JsonText.h"

#include <QBuffer>

namespace {

// What is gathered before it goes to the device, and the longest piece of a text escaped at once.
constexpr qsizetype bufferSize = 1 << 20;
constexpr qsizetype textPiece = 1 << 16;

constexpr JsonText::LoneSurrogate loneSurrogates = JsonText::LoneSurrogate::Replace;

} // namespace

BackupWriter::BackupWriter(QIODevice& device)
    : m_device(device) {
    m_buffer.reserve(bufferSize + textPiece * 6 + 256);
}

void BackupWriter::newLine() {
    m_buffer.append('\n');
    m_buffer.append(m_hasElements.size() * 4, ' ');
}

void BackupWriter::startObject() {
    m_buffer.append('{');
    m_hasElements.append(false);
}

void BackupWriter::startArray() {
    m_buffer.append('[');
    m_hasElements.append(false);
}

// An element of an array or a member of an object: on a line of its own, after a comma but the first.
void BackupWriter::arrayElement() {
    if (m_hasElements.last())
        m_buffer.append(',');
    m_hasElements.last() = true;
    newLine();
}

// The closing bracket on a line of its own, also after an empty list or object.
void BackupWriter::close(char bracket) {
    m_hasElements.removeLast();
    newLine();
    m_buffer.append(bracket);
}

void BackupWriter::key(const char* name) {
    arrayElement();
    m_buffer.append('"').append(name).append("\": ");
}

void BackupWriter::member(const char* name, QStringView value) {
    key(name);
    text(value);
}

void BackupWriter::member(const char* name, const QDateTime& date) {
    key(name);
    appendBackupDate(m_buffer, date);
}

void BackupWriter::member(const char* name, const QUuid& id) {
    key(name);
    appendBackupId(m_buffer, id);
}

void BackupWriter::member(const char* name, const QList<QUuid>& ids) {
    key(name);
    startArray();
    for (const QUuid& id : ids) {
        arrayElement();
        appendBackupId(m_buffer, id);
    }
    close(']');
}

void BackupWriter::member(const char* name, const QStringList& texts) {
    key(name);
    startArray();
    for (const QString& value : texts) {
        arrayElement();
        text(value);
    }
    close(']');
}

void BackupWriter::text(QStringView value) {
    m_buffer.append('"');
    while (!value.isEmpty()) {
        qsizetype piece = std::min(value.size(), textPiece);
        // A surrogate pair stays in one piece.
        if (piece < value.size() && value[piece - 1].isHighSurrogate())
            --piece;
        JsonText::appendEscaped(m_buffer, value.first(piece), loneSurrogates);
        value = value.sliced(piece);
        flushIfFull();
    }
    m_buffer.append('"');
}

void BackupWriter::flushIfFull() {
    if (m_buffer.size() >= bufferSize)
        flush();
}

void BackupWriter::flush() {
    // A file may take only part of what it is given and say nothing of why (Qt 6.4's, on a full disk):
    // the rest is written again, and then the system gives its reason.
    for (qsizetype done = 0; !m_error && done < m_buffer.size();) {
        const qint64 taken = m_device.write(m_buffer.constData() + done, m_buffer.size() - done);
        if (taken > 0) {
            done += taken;
            m_written += taken;
        } else {
            m_error = taken < 0 ? m_device.errorString() : QStringLiteral("Only part of the file could be written");
        }
    }
    m_buffer.clear();
}

void BackupWriter::begin(const QDateTime& exportedAt) {
    startObject();
    member("exportedAt", exportedAt);
    key("prompts");
    startArray();
}

void BackupWriter::writePrompt(const ExportedPrompt& prompt) {
    arrayElement();
    startObject();
    member("body", prompt.body);
    member("createdAt", prompt.createdAt);
    member("id", prompt.id);
    member("tagIds", prompt.tagIds);
    member("title", prompt.title);
    member("updatedAt", prompt.updatedAt);
    key("versions");
    startArray();
    for (const ExportedPromptVersion& version : prompt.versions) {
        arrayElement();
        startObject();
        member("body", version.body);
        member("createdAt", version.createdAt);
        member("id", version.id);
        member("promptId", version.promptId);
        member("tagColors", version.tagColors);
        member("tagNames", version.tagNames);
        member("title", version.title);
        close('}');
        flushIfFull();
    }
    close(']');
    close('}');
    flushIfFull();
}

void BackupWriter::finish(const QList<ExportedTag>& tags, const QString& version) {
    close(']');
    key("tags");
    startArray();
    for (const ExportedTag& tag : tags) {
        arrayElement();
        startObject();
        member("colorHex", tag.colorHex);
        member("createdAt", tag.createdAt);
        member("id", tag.id);
        member("name", tag.name);
        member("updatedAt", tag.updatedAt);
        close('}');
        flushIfFull();
    }
    close(']');
    member("version", version);
    close('}');
    m_buffer.append('\n');
    flush();
}

QByteArray encodeBackup(const ExportedData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BackupWriter writer(buffer);
    writer.begin(data.exportedAt);
    for (const ExportedPrompt& prompt : data.prompts)
        writer.writePrompt(prompt);
    writer.finish(data.tags, data.version);
    return bytes;
}
