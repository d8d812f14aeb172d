#pragma once

#include "logic/store/RecordPointers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The records of a backup file: the whole library (tags, and prompts with their versions) as plain
// values. Pins, settings and analyses are not part of a backup.

struct ExportedTag {
    QUuid id;
    QString name;
    QString colorHex; // as stored, as a rule six hexadecimal digits without "#"
    QDateTime createdAt;
    QDateTime updatedAt;

    static ExportedTag from(const Tag& tag);
    bool operator==(const ExportedTag&) const = default;
};

struct ExportedPromptVersion {
    QUuid id;
    QUuid promptId; // as stored in the version, not taken afresh from its prompt
    QString title;
    QString body;
    QStringList tagNames;
    QStringList tagColors;
    QDateTime createdAt;

    static ExportedPromptVersion from(const PromptVersion& version);
    bool operator==(const ExportedPromptVersion&) const = default;
};

struct ExportedPrompt {
    QUuid id;
    QString title;
    QString body;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<QUuid> tagIds; // the prompt's tags in the order the prompt keeps them
    QList<ExportedPromptVersion> versions;

    static ExportedPrompt from(const Prompt& prompt);
    bool operator==(const ExportedPrompt&) const = default;
};

struct ExportedData {
    static constexpr auto currentVersion = "1.0";

    QString version;      // written "1.0"; read and never compared
    QDateTime exportedAt; // the moment the backup was built; read and not used
    QList<ExportedTag> tags;
    QList<ExportedPrompt> prompts;

    // The backup of these records, in the order given, stamped with the current time.
    static ExportedData from(const QList<TagPtr>& tags, const QList<PromptPtr>& prompts);
    bool operator==(const ExportedData&) const = default;
};
