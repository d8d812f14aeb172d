#include "BackupMerge.h"

#include "BackupFormat.h"
#include "core/ModelContext.h"
#include "core/Prompt.h"
#include "core/PromptVersion.h"
#include "core/Tag.h"

#include <QHash>
#include <QSet>

namespace {

QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

BackupMergeOutcome mergeBackup(const ExportedData& data, ModelContext& context) {
    BackupMergeOutcome outcome;

    // One pass over the library instead of one search per record of the file: the merge is the only
    // writer while it runs, so the lookups stay true as it adds to them.
    QHash<QString, TagPtr> tagsByName;
    for (const TagPtr& tag : context.fetchTags()) {
        TagPtr& first = tagsByName[canonical(tag->name())]; // the first of a name is the one matched
        if (!first)
            first = tag;
    }
    QSet<QString> titles;
    for (const PromptPtr& prompt : context.fetchPrompts())
        titles.insert(canonical(prompt->title()));

    // The file's tag identifiers, each mapped to the local tag that stands for it. A later tag of
    // the file with the same identifier takes its place.
    QHash<QUuid, TagPtr> tagMap;
    for (const ExportedTag& exported : data.tags) {
        const QString name = canonical(exported.name);
        TagPtr& local = tagsByName[name];
        if (!local) {
            local = std::make_shared<Tag>(exported.name, exported.colorHex);
            context.insert(local);
            outcome.insertedTags.append(local);
        }
        tagMap.insert(exported.id, local);
    }

    for (const ExportedPrompt& exported : data.prompts) {
        const QString title = canonical(exported.title);
        if (titles.contains(title))
            continue;
        titles.insert(title);

        auto prompt = std::make_shared<Prompt>(exported.title, exported.body);
        prompt->setCreatedAt(exported.createdAt);
        prompt->setUpdatedAt(exported.updatedAt);
        QList<TagPtr> tags;
        for (const QUuid& id : exported.tagIds) {
            if (const TagPtr tag = tagMap.value(id))
                tags.append(tag); // a tag named twice is linked once
        }
        prompt->setTags(tags);
        context.insert(prompt);
        outcome.insertedPrompts.append(prompt);

        for (const ExportedPromptVersion& exportedVersion : exported.versions) {
            auto version = std::make_shared<PromptVersion>(prompt->id(), exportedVersion.title, exportedVersion.body,
                                                           QList<TagPtr>());
            version->setCreatedAt(exportedVersion.createdAt);
            version->setTagTexts(exportedVersion.tagNames, exportedVersion.tagColors);
            prompt->appendVersion(version);
            ++outcome.versionsCount;
        }
    }
    return outcome;
}
