#include "BackupWriter.h"

#include "BackupFormat.h"
#include "BackupValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray textArray(const QStringList& texts) {
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

QJsonObject tagObject(const ExportedTag& tag) {
    return {{QStringLiteral("id"), backupIdText(tag.id)},
            {QStringLiteral("name"), tag.name},
            {QStringLiteral("colorHex"), tag.colorHex},
            {QStringLiteral("createdAt"), backupDateText(tag.createdAt)},
            {QStringLiteral("updatedAt"), backupDateText(tag.updatedAt)}};
}

QJsonObject versionObject(const ExportedPromptVersion& version) {
    return {{QStringLiteral("id"), backupIdText(version.id)},
            {QStringLiteral("promptId"), backupIdText(version.promptId)},
            {QStringLiteral("title"), version.title},
            {QStringLiteral("body"), version.body},
            {QStringLiteral("tagNames"), textArray(version.tagNames)},
            {QStringLiteral("tagColors"), textArray(version.tagColors)},
            {QStringLiteral("createdAt"), backupDateText(version.createdAt)}};
}

QJsonObject promptObject(const ExportedPrompt& prompt) {
    QJsonArray tagIds;
    for (const QUuid& id : prompt.tagIds)
        tagIds.append(backupIdText(id));
    QJsonArray versions;
    for (const ExportedPromptVersion& version : prompt.versions)
        versions.append(versionObject(version));
    return {{QStringLiteral("id"), backupIdText(prompt.id)},
            {QStringLiteral("title"), prompt.title},
            {QStringLiteral("body"), prompt.body},
            {QStringLiteral("createdAt"), backupDateText(prompt.createdAt)},
            {QStringLiteral("updatedAt"), backupDateText(prompt.updatedAt)},
            {QStringLiteral("tagIds"), tagIds},
            {QStringLiteral("versions"), versions}};
}

} // namespace

QByteArray encodeBackup(const ExportedData& data) {
    QJsonArray tags;
    for (const ExportedTag& tag : data.tags)
        tags.append(tagObject(tag));
    QJsonArray prompts;
    for (const ExportedPrompt& prompt : data.prompts)
        prompts.append(promptObject(prompt));
    const QJsonObject root{{QStringLiteral("version"), data.version},
                           {QStringLiteral("exportedAt"), backupDateText(data.exportedAt)},
                           {QStringLiteral("tags"), tags},
                           {QStringLiteral("prompts"), prompts}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
