/*
 * Builds the JSON bytes of a backup file from ExportedData. The root holds the format version, the
 * export date, the tags and the prompts. Each prompt lists its tags by identifier and nests its
 * versions as objects. Every identifier and date goes through backupIdText and backupDateText, the
 * forms parseBackupId and parseBackupDate accept. Lists are written in the order ExportedData
 * holds them.
 */
#include "BackupWriter.h"

#include "BackupFormat.h"
#include "BackupValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The items of a list, each written by `write`, in their order.
template <typename List, typename Write> QJsonArray arrayOf(const List& items, Write write) {
    QJsonArray array;
    for (const auto& item : items)
        array.append(write(item));
    return array;
}

// Dates are written to the second, so a sub-second part of createdAt or updatedAt is lost.
QJsonObject tagObject(const ExportedTag& tag) {
    return {{QStringLiteral("id"), backupIdText(tag.id)},
            {QStringLiteral("name"), tag.name},
            {QStringLiteral("colorHex"), tag.colorHex},
            {QStringLiteral("createdAt"), backupDateText(tag.createdAt)},
            {QStringLiteral("updatedAt"), backupDateText(tag.updatedAt)}};
}

// Tag names and colours go as two separate string arrays, each in its list's order; nothing here
// checks that their lengths agree.
QJsonObject versionObject(const ExportedPromptVersion& version) {
    return {{QStringLiteral("id"), backupIdText(version.id)},
            {QStringLiteral("promptId"), backupIdText(version.promptId)},
            {QStringLiteral("title"), version.title},
            {QStringLiteral("body"), version.body},
            {QStringLiteral("tagNames"), QJsonArray::fromStringList(version.tagNames)},
            {QStringLiteral("tagColors"), QJsonArray::fromStringList(version.tagColors)},
            {QStringLiteral("createdAt"), backupDateText(version.createdAt)}};
}

// Tags are referenced by identifier only, not copied; versions are written in full as nested
// objects.
QJsonObject promptObject(const ExportedPrompt& prompt) {
    return {{QStringLiteral("id"), backupIdText(prompt.id)},
            {QStringLiteral("title"), prompt.title},
            {QStringLiteral("body"), prompt.body},
            {QStringLiteral("createdAt"), backupDateText(prompt.createdAt)},
            {QStringLiteral("updatedAt"), backupDateText(prompt.updatedAt)},
            {QStringLiteral("tagIds"), arrayOf(prompt.tagIds, backupIdText)},
            {QStringLiteral("versions"), arrayOf(prompt.versions, versionObject)}};
}

} // namespace

// QJsonDocument::toJson produces UTF-8; Indented adds line breaks and indentation but no data.
QByteArray encodeBackup(const ExportedData& data) {
    const QJsonObject root{{QStringLiteral("version"), data.version},
                           {QStringLiteral("exportedAt"), backupDateText(data.exportedAt)},
                           {QStringLiteral("tags"), arrayOf(data.tags, tagObject)},
                           {QStringLiteral("prompts"), arrayOf(data.prompts, promptObject)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
