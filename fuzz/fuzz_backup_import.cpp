// libFuzzer target for reading a backup file and merging it into a library.
// What it checks beyond "no crash, no sanitizer report":
//   - a backup that reads is written back to a file that reads again, to the same bytes once written;
//   - merging it into a small library leaves no two tags of one name and no two prompts of one title,
//     creates only what the counts say, and re-points every created version to its new prompt.
#include "backup/BackupFormat.h"
#include "backup/BackupMerge.h"
#include "backup/BackupReader.h"
#include "backup/BackupWriter.h"
#include "core/Logger.h"
#include "core/ModelContext.h"
#include "core/Prompt.h"
#include "core/PromptVersion.h"
#include "core/Tag.h"

#include <QCoreApplication>
#include <QSet>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

QString canonical(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

void checkRoundTrip(const ExportedData& data) {
    const QByteArray written = encodeBackup(data);
    auto again = decodeBackup(written);
    check(std::holds_alternative<ExportedData>(again), "a written backup reads back");
    check(encodeBackup(std::get<ExportedData>(again)) == written, "writing what was read gives the same bytes");
}

void checkMerge(const ExportedData& data) {
    ModelContext context; // in memory: nothing is written anywhere
    const auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("007AFF"));
    context.insert(work);
    context.insert(std::make_shared<Prompt>(QStringLiteral("Summary"), QString(), QList<TagPtr>{work}));

    const BackupMergeOutcome outcome = mergeBackup(data, context);
    check(outcome.insertedTags.size() <= data.tags.size(), "no more tags than the file has");
    check(outcome.insertedPrompts.size() <= data.prompts.size(), "no more prompts than the file has");
    check(context.fetchTags().size() == 1 + outcome.insertedTags.size(), "tags counted");
    check(context.fetchPrompts().size() == 1 + outcome.insertedPrompts.size(), "prompts counted");

    QSet<QString> names;
    for (const TagPtr& tag : context.fetchTags())
        names.insert(canonical(tag->name()));
    check(names.size() == context.fetchTags().size(), "one tag per name");
    QSet<QString> titles;
    qint64 versions = 0;
    for (const PromptPtr& prompt : context.fetchPrompts()) {
        titles.insert(canonical(prompt->title()));
        check(!prompt->isPinned(), "nothing pinned");
        for (const PromptVersionPtr& version : prompt->versions()) {
            check(version->promptId() == prompt->id(), "versions point to their prompt");
            ++versions;
        }
        for (const TagPtr& tag : prompt->tags())
            check(tag->modelContext() == &context && tag->prompts().contains(prompt), "tags linked both ways");
    }
    check(titles.size() == context.fetchPrompts().size(), "one prompt per title");
    check(versions == outcome.versionsCount, "versions counted");
    check(!context.save(), "an in-memory save succeeds");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    LogOutput::instance().setMinimumLevel(LogLevel::Fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto decoded = decodeBackup(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
    if (const auto* data = std::get_if<ExportedData>(&decoded)) {
        checkRoundTrip(*data);
        checkMerge(*data);
    } else {
        check(!std::get<BackupReadError>(decoded).description.isEmpty(), "a refusal says why");
    }
    // The context's change notices are queued events; they are handled here so they never pile up.
    QCoreApplication::sendPostedEvents();
    return 0;
}
