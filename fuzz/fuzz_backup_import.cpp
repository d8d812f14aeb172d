// libFuzzer target for reading a backup file and importing it into a library.
// What it checks beyond "no crash, no sanitizer report":
//   - a backup that reads is written back to a file that reads again, to the same bytes once written;
//   - the import reads exactly the files that read, and importing one into a small library creates
//     one tag per new name and one prompt per new title (with all its versions), none pinned, each
//     linked only to tags of the library or of the import, once each. The import is never committed,
//     so the store stays as it was from one input to the next.
#include "logic/backup/BackupFormat.h"
#include "logic/backup/BackupImport.h"
#include "logic/backup/BackupReader.h"
#include "logic/backup/BackupWriter.h"
#include "logic/log/Logger.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/store/StoreBatchWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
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

// A small library in a store of its own, kept for the whole run.
struct Library {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;

    Library() {
        auto opened = ModelContainer::open(folder.filePath(QStringLiteral("fuzz.store")));
        check(std::holds_alternative<std::unique_ptr<ModelContainer>>(opened), "the store opens");
        container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
        ModelContext& context = container->mainContext();
        const auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("007AFF"));
        context.insert(work);
        context.insert(std::make_shared<Prompt>(QStringLiteral("Summary"), QString(), QList<TagPtr>{work}));
        check(!context.save(), "the library is saved");
    }
};

Library* library = nullptr;

void checkRoundTrip(const ExportedData& data) {
    const QByteArray written = encodeBackup(data);
    auto again = decodeBackup(written);
    check(std::holds_alternative<ExportedData>(again), "a written backup reads back");
    check(encodeBackup(std::get<ExportedData>(again)) == written, "writing what was read gives the same bytes");
}

// Imports the bytes without committing; whether they read.
bool checkImport(const QByteArray& bytes, const ExportedData* data) {
    ModelContext& context = library->container->mainContext();
    auto begun = StoreBatchWriter::begin(library->container->filePath());
    check(std::holds_alternative<std::unique_ptr<StoreBatchWriter>>(begun), "the import can begin");
    auto writer = std::move(std::get<std::unique_ptr<StoreBatchWriter>>(begun));
    BackupImport import(ImportLibrary::of(context), *writer);
    QByteArray contents = bytes;
    QBuffer file(&contents);
    file.open(QIODevice::ReadOnly);
    const std::optional<QString> failure = import.read(file, QStringLiteral("fuzz.json"));
    if (failure || !data)
        return !failure;

    // What the file should add: what neither the library nor the file before had, by name and title.
    QSet<QString> names{QStringLiteral("Work")};
    qsizetype newTags = 0;
    for (const ExportedTag& tag : data->tags) {
        if (!names.contains(canonical(tag.name))) {
            names.insert(canonical(tag.name));
            ++newTags;
        }
    }
    QSet<QString> titles{QStringLiteral("Summary")};
    qsizetype newPrompts = 0;
    qint64 newVersions = 0;
    for (const ExportedPrompt& prompt : data->prompts) {
        if (titles.contains(canonical(prompt.title)))
            continue;
        titles.insert(canonical(prompt.title));
        ++newPrompts;
        newVersions += prompt.versions.size();
    }
    check(import.createdTags().size() == newTags, "one tag per new name");
    check(import.createdPrompts().size() == newPrompts, "one prompt per new title");
    check(import.createdVersions() == newVersions, "every version of a new prompt");

    QSet<const Tag*> known;
    for (const TagPtr& tag : context.fetchTags())
        known.insert(tag.get());
    for (const TagPtr& tag : import.createdTags())
        known.insert(tag.get());
    for (const PromptPtr& prompt : import.createdPrompts()) {
        check(!prompt->isPinned(), "nothing pinned");
        check(prompt->isPersisted(), "every created prompt has its row");
        QSet<const Tag*> linked;
        for (const TagPtr& tag : prompt->tags()) {
            check(known.contains(tag.get()), "links only to tags of the library or the import");
            check(!linked.contains(tag.get()), "a tag linked once");
            linked.insert(tag.get());
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    LogOutput::instance().setMinimumLevel(LogLevel::Fault);
    static Library store;
    library = &store;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray contents(reinterpret_cast<const char*>(bytes), qsizetype(size));
    auto decoded = decodeBackup(contents);
    const auto* data = std::get_if<ExportedData>(&decoded);
    if (data)
        checkRoundTrip(*data);
    else
        check(!std::get<BackupReadError>(decoded).description.isEmpty(), "a refusal says why");
    check(checkImport(contents, data) == (data != nullptr), "the import reads what reads");
    // The context's change notices are queued events; they are handled here so they never pile up.
    QCoreApplication::sendPostedEvents();
    return 0;
}
