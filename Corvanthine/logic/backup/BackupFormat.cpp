/*
 * Turns live library objects into backup records. ExportedData::from walks the tags and prompts in
 * the order given. Each prompt copies its tag identifiers and converts its versions, and the
 * result is stamped with the format version and Clock::now().
 */
#include "logic/backup/BackupFormat.h"

#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"

ExportedTag ExportedTag::from(const Tag& tag) {
    return {tag.id(), tag.name(), tag.colorHex(), tag.createdAt(), tag.updatedAt()};
}

ExportedPromptVersion ExportedPromptVersion::from(const PromptVersion& version) {
    return {version.id(),       version.promptId(),  version.title(),    version.body(),
            version.tagNames(), version.tagColors(), version.createdAt()};
}

ExportedPrompt ExportedPrompt::from(const Prompt& prompt) {
    // Tags appear here only as identifiers, so a prompt may name a tag that is missing from the
    // separate tag list.
    ExportedPrompt exported{prompt.id(), prompt.title(), prompt.body(), prompt.createdAt(), prompt.updatedAt(), {}, {}};
    exported.tagIds.reserve(prompt.tags().size());
    for (const TagPtr& tag : prompt.tags())
        exported.tagIds.append(tag->id());
    const QList<PromptVersionPtr>& versions = prompt.versions();
    exported.versions.reserve(versions.size());
    // Versions keep the prompt's order; the importer writes them with positions counting up from
    // zero in that order.
    for (const PromptVersionPtr& version : versions)
        exported.versions.append(ExportedPromptVersion::from(*version));
    return exported;
}

ExportedData ExportedData::from(const QList<TagPtr>& tags, const QList<PromptPtr>& prompts) {
    ExportedData data{QString::fromLatin1(currentVersion), Clock::now(), {}, {}};
    data.tags.reserve(tags.size());
    for (const TagPtr& tag : tags)
        data.tags.append(ExportedTag::from(*tag));
    data.prompts.reserve(prompts.size());
    for (const PromptPtr& prompt : prompts)
        data.prompts.append(ExportedPrompt::from(*prompt));
    return data;
}
