/*
 * Turns backup bytes into export records or a single error message. decodeBackup parses the JSON
 * and checks the root, then Reader walks it field by field and throws ReadFailure at the first
 * fault, which decodeBackup turns into a BackupReadError. Reader keeps the path of the value being
 * read in m_path, so every refusal names where the file is wrong. readBackupFile opens and reads
 * the file and then passes the bytes to decodeBackup.
 */
#include "BackupReader.h"

#include "BackupValues.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <type_traits>

namespace {

// Thrown inside the reader only, to abandon the whole read at the first fault.
struct ReadFailure {
    // The finished message, with the path already filled in.
    QString description;
};

// Walks the JSON tree; `m_path` names the value being read ("prompts[2].versions[0].createdAt") so
// that a refusal says where the file is wrong.
class Reader {
public:
    // Takes the document over: each prompt's part of it is let go as soon as the prompt is read, so a
    // large file is not held as JSON and as records at once.
    ExportedData data(QJsonDocument document) {
        // root shares the tree with document; clearing document next leaves root as its only
        // holder, so taking parts out of root can let them go.
        QJsonObject root = document.object();
        document = QJsonDocument();
        ExportedData data;
        // Fields are read in this order, so when several are faulty the first one reached here is
        // the one reported.
        data.version = text(root, u"version");
        data.exportedAt = date(root, u"exportedAt");
        data.tags = list<ExportedTag>(root, u"tags", [this](const QJsonValue& value) { return tag(value); });
        // Checks that "prompts" exists and is a list while the path still names it; the value
        // returned is not used.
        member(root, u"prompts", [this](const QJsonValue& value) {
            if (!value.isArray())
                failType(value, QStringLiteral("a list"));
            return 0;
        });
        QJsonArray prompts = root.take(u"prompts").toArray();
        // Sized up front so each prompt can be stored at its own index while the loop runs
        // backwards.
        data.prompts.resize(prompts.size());
        // From the end, where taking an element out costs nothing; a refusal names the last faulty prompt.
        for (qsizetype index = prompts.size() - 1; index >= 0; --index) {
            // The path is set outright, not appended, because each prompt starts again from the
            // root.
            m_path = QStringLiteral("prompts[%1]").arg(index);
            data.prompts[index] = prompt(prompts.takeAt(index));
        }
        // Cleared so that no path is left over once the read has succeeded.
        m_path.clear();
        return data;
    }

private:
    ExportedTag tag(const QJsonValue& value) {
        const QJsonObject object = asObject(value);
        // The values are read in the order they are listed, which decides which missing field of a
        // tag is reported first.
        return {id(object, u"id"), text(object, u"name"), text(object, u"colorHex"), date(object, u"createdAt"),
                date(object, u"updatedAt")};
    }

    ExportedPrompt prompt(const QJsonValue& value) {
        const QJsonObject object = asObject(value);
        ExportedPrompt prompt;
        prompt.id = id(object, u"id");
        prompt.title = text(object, u"title");
        prompt.body = text(object, u"body");
        prompt.createdAt = date(object, u"createdAt");
        prompt.updatedAt = date(object, u"updatedAt");
        prompt.tagIds = list<QUuid>(object, u"tagIds", [this](const QJsonValue& element) { return asId(element); });
        prompt.versions = list<ExportedPromptVersion>(object, u"versions",
                                                      [this](const QJsonValue& element) { return version(element); });
        return prompt;
    }

    ExportedPromptVersion version(const QJsonValue& value) {
        const QJsonObject object = asObject(value);
        ExportedPromptVersion version;
        version.id = id(object, u"id");
        version.promptId = id(object, u"promptId");
        version.title = text(object, u"title");
        version.body = text(object, u"body");
        const auto asText = [this](const QJsonValue& element) { return this->asText(element); };
        version.tagNames = list<QString>(object, u"tagNames", asText);
        version.tagColors = list<QString>(object, u"tagColors", asText);
        version.createdAt = date(object, u"createdAt");
        return version;
    }

    // The member `key` of `object`, read by `read` with the path pointing at it.
    template <typename Read>
    std::invoke_result_t<Read, const QJsonValue&> member(const QJsonObject& object, QStringView key, Read&& read) {
        // The old length is kept so the path can be put back after the read; on a refusal it stays
        // as it is, since the whole read is abandoned.
        const qsizetype length = m_path.size();
        // A dot only between parts: at the root "version" stays "version", while under
        // "prompts[2]" the key "title" gives "prompts[2].title".
        if (!m_path.isEmpty())
            m_path += u'.';
        m_path += key;
        const auto found = object.constFind(key);
        if (found == object.constEnd())
            fail(QStringLiteral("“%1” is missing."));
        auto result = read(*found);
        m_path.truncate(length);
        return result;
    }

    template <typename T, typename Read> QList<T> list(const QJsonObject& object, QStringView key, Read&& read) {
        return member(object, key, [&](const QJsonValue& value) {
            if (!value.isArray())
                failType(value, QStringLiteral("a list"));
            const QJsonArray array = value.toArray();
            QList<T> result;
            result.reserve(array.size());
            const qsizetype length = m_path.size();
            for (qsizetype index = 0; index < array.size(); ++index) {
                // Each element adds its index, for example "prompts[2].versions" becomes
                // "prompts[2].versions[0]", and a member of it then adds ".createdAt".
                m_path += u'[' + QString::number(index) + u']';
                result.append(read(array.at(index)));
                m_path.truncate(length);
            }
            return result;
        });
    }

    QString text(const QJsonObject& object, QStringView key) {
        return member(object, key, [this](const QJsonValue& value) { return asText(value); });
    }

    QUuid id(const QJsonObject& object, QStringView key) {
        return member(object, key, [this](const QJsonValue& value) { return asId(value); });
    }

    QDateTime date(const QJsonObject& object, QStringView key) {
        return member(object, key, [this](const QJsonValue& value) {
            const std::optional<QDateTime> date = parseBackupDate(asText(value));
            // The check comes from parseBackupDate; this only turns its refusal into a message
            // naming the path.
            if (!date)
                fail(QStringLiteral("“%1” is not a date with a time zone, such as 2025-03-07T09:41:05Z."));
            return *date;
        });
    }

    QString asText(const QJsonValue& value) {
        if (!value.isString())
            failType(value, QStringLiteral("a text"));
        return value.toString();
    }

    QUuid asId(const QJsonValue& value) {
        const std::optional<QUuid> id = parseBackupId(asText(value));
        // The check comes from parseBackupId; a value that is not a text has already been refused
        // by asText.
        if (!id)
            fail(QStringLiteral("“%1” is not an identifier of 32 hexadecimal digits in groups of 8-4-4-4-12."));
        return *id;
    }

    QJsonObject asObject(const QJsonValue& value) {
        if (!value.isObject())
            failType(value, QStringLiteral("an object"));
        return value.toObject();
    }

    [[noreturn]] void failType(const QJsonValue& value, const QString& expected) {
        // Null gets its own message, telling an empty value apart from one of the wrong kind.
        if (value.isNull())
            fail(QStringLiteral("“%1” is null where %2 is expected.").arg(QStringLiteral("%1"), expected));
        fail(QStringLiteral("“%1” is not %2.").arg(QStringLiteral("%1"), expected));
    }

    // `message` names the current path with %1.
    [[noreturn]] void fail(const QString& message) {
        // When no path is set the message names "the file" instead.
        throw ReadFailure{message.arg(m_path.isEmpty() ? QStringLiteral("the file") : m_path)};
    }

    QString m_path;
};

} // namespace

std::variant<ExportedData, BackupReadError> decodeBackup(QByteArray bytes) {
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The raw bytes are let go once parsed, so they are not held in memory alongside the JSON
    // tree.
    bytes = QByteArray();
    if (parseError.error != QJsonParseError::NoError)
        return BackupReadError{QStringLiteral("The file is not valid JSON: %1 at character %2.")
                                   .arg(parseError.errorString())
                                   .arg(parseError.offset)};
    // A valid JSON array or other top-level value is refused here, before Reader looks at
    // anything.
    if (!document.isObject())
        return BackupReadError{QStringLiteral("The file does not hold a backup: its contents are not a JSON object.")};
    try {
        return Reader().data(std::move(document));
    } catch (const ReadFailure& failure) {
        // Every fault found while reading the tree comes back as this single error; nothing partly
        // read is returned.
        return BackupReadError{failure.description};
    }
}

std::variant<ExportedData, BackupReadError> readBackupFile(const QString& filePath) {
    QFile file(filePath);
    // Messages name the file only, not the folder it is in.
    const QString name = QFileInfo(filePath).fileName();
    if (!file.open(QIODevice::ReadOnly))
        return BackupReadError{QStringLiteral("The file “%1” could not be opened: %2").arg(name, file.errorString())};
    QByteArray bytes = file.readAll();
    // readAll gives no error of its own, so the device is asked afterwards whether the read went
    // wrong.
    if (file.error() != QFileDevice::NoError)
        return BackupReadError{QStringLiteral("The file “%1” could not be read: %2").arg(name, file.errorString())};
    file.close();
    return decodeBackup(std::move(bytes));
}
