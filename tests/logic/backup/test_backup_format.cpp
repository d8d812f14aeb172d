/*
 * Checks the backup format piece by piece: strict parsing of ids and dates, the exact text the
 * writer produces, and how the decoder treats well-formed, odd and broken input. Cases build a
 * backup in one of two ways. Either they make an ExportedData and send it through encodeBackup and
 * decodeBackup, or they take the JSON object from sampleBackup, edit it at a path with changed(),
 * and serialise it with bytes(). writtenByQt rebuilds each backup with QJsonObject and
 * QJsonDocument, so the encoder's bytes can be compared with that writer's exactly. Each _data
 * table feeds the slot of the same name, which fetches its columns.
 */
#include "TestEnvironment.h"
#include "logic/backup/BackupFormat.h"
#include "logic/backup/BackupReader.h"
#include "logic/backup/BackupValues.h"
#include "logic/backup/BackupWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// Parses ISO text and moves it to UTC, giving expected values that compare equal to what the
// backup parser returns for the same instant.
QDateTime utc(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// A backup of one tag and one prompt with one version, as a JSON object the cases can break.
QJsonObject sampleBackup() {
    // The tag's id is the one listed in the prompt's tagIds, and the version's promptId equals the
    // prompt's id, so the sample is consistent before any case breaks it.
    const QJsonObject tag{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                          {"name", "Work"},
                          {"colorHex", "007AFF"},
                          {"createdAt", "2025-03-07T09:41:05Z"},
                          {"updatedAt", "2025-03-07T09:41:05Z"}};
    const QJsonObject version{{"id", "11111111-2222-3333-4444-555555555555"},
                              {"promptId", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
                              {"title", "Old"},
                              {"body", "old body"},
                              {"tagNames", QJsonArray{"Work"}},
                              {"tagColors", QJsonArray{"007AFF"}},
                              {"createdAt", "2025-03-06T08:00:00Z"}};
    const QJsonObject prompt{{"id", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"},
                             {"title", "Review"},
                             {"body", "Review {{code}}"},
                             {"createdAt", "2025-03-01T10:00:00Z"},
                             {"updatedAt", "2025-03-07T09:41:05Z"},
                             {"tagIds", QJsonArray{"6F9619FF-8B86-D011-B42D-00C04FC964FF"}},
                             {"versions", QJsonArray{version}}};
    // The version is a string, not a number. Removing exportedAt, version or tags fails the read,
    // and prompts must be a list.
    return {{"version", "1.0"},
            {"exportedAt", "2025-03-08T12:00:00Z"},
            {"tags", QJsonArray{tag}},
            {"prompts", QJsonArray{prompt}}};
}

// QJsonDocument::toJson writes indented output by default. The byte replacements in
// theJsonIsReadStrictly rely on this, since they search for texts such as "title": "Review" with a
// space after the colon.
QByteArray bytes(const QJsonObject& object) {
    return QJsonDocument(object).toJson();
}

// Changes the value at a path of keys and array indices ("prompts", 0, "versions", 0, "id"); an
// undefined value removes the member.
QJsonValue changed(const QJsonValue& value, QVariantList path, const QJsonValue& replacement) {
    // An empty path means the walk has reached its target, so the replacement itself becomes the
    // new value.
    if (path.isEmpty())
        return replacement;
    // The path is taken by value, so consuming its first step leaves the caller's list untouched.
    // An int step indexes an array and any other step is an object key: {"tags", 0, "extra"}
    // enters the root's tags, then element 0, then sets its extra member.
    const QVariant step = path.takeFirst();
    if (step.typeId() == QMetaType::Int) {
        QJsonArray array = value.toArray();
        array[step.toInt()] = changed(array.at(step.toInt()), path, replacement);
        return array;
    }
    QJsonObject object = value.toObject();
    // A member is removed only when its key is the last step and the replacement is undefined. A
    // QJsonValue() is a JSON null instead and is stored as a member, which is what the null title
    // row needs.
    if (path.isEmpty() && replacement.isUndefined())
        object.remove(step.toString());
    else
        object[step.toString()] = changed(object.value(step.toString()), path, replacement);
    return object;
}

// A backup as Qt's own JSON writer writes it, which the writer matches byte for byte.
QByteArray writtenByQt(const ExportedData& data) {
    // Keeps the ids in list order, duplicates included, each written by backupIdText as the
    // encoder writes it.
    const auto ids = [](const QList<QUuid>& list) {
        QJsonArray array;
        for (const QUuid& id : list)
            array.append(backupIdText(id));
        return array;
    };
    QJsonArray tags;
    for (const ExportedTag& tag : data.tags)
        tags.append(QJsonObject{{"id", backupIdText(tag.id)},
                                {"name", tag.name},
                                {"colorHex", tag.colorHex},
                                {"createdAt", backupDateText(tag.createdAt)},
                                {"updatedAt", backupDateText(tag.updatedAt)}});
    QJsonArray prompts;
    for (const ExportedPrompt& prompt : data.prompts) {
        QJsonArray versions;
        for (const ExportedPromptVersion& version : prompt.versions)
            versions.append(QJsonObject{{"id", backupIdText(version.id)},
                                        {"promptId", backupIdText(version.promptId)},
                                        {"title", version.title},
                                        {"body", version.body},
                                        {"tagNames", QJsonArray::fromStringList(version.tagNames)},
                                        {"tagColors", QJsonArray::fromStringList(version.tagColors)},
                                        {"createdAt", backupDateText(version.createdAt)}});
        prompts.append(QJsonObject{{"id", backupIdText(prompt.id)},
                                   {"title", prompt.title},
                                   {"body", prompt.body},
                                   {"createdAt", backupDateText(prompt.createdAt)},
                                   {"updatedAt", backupDateText(prompt.updatedAt)},
                                   {"tagIds", ids(prompt.tagIds)},
                                   {"versions", versions}});
    }
    // QJsonObject keeps its keys sorted, so this output lists createdAt before id and prompts
    // before tags whatever order the braces give. The encoder must produce the same order and the
    // same indentation.
    return QJsonDocument(QJsonObject{{"version", data.version},
                                     {"exportedAt", backupDateText(data.exportedAt)},
                                     {"tags", tags},
                                     {"prompts", prompts}})
        .toJson(QJsonDocument::Indented);
}

// A backup of one tag and two prompts (one with a version, one with nothing), all texts `text`.
ExportedData backupWithTexts(const QString& text) {
    // The version string is `text` too, so escaping is checked at the top level as well as inside
    // the records.
    ExportedData data{text, utc("2025-03-08T12:00:00Z"), {}, {}};
    // The name and the colour both carry the text, so the colour field goes through the same
    // escaping as any other string.
    data.tags.append({QUuid::createUuid(), text, text, utc("2025-01-01T00:00:00Z"), utc("2025-01-02T00:00:00Z")});
    // The tag id appears twice in tagIds, and the version has an empty tag name and no colours, so
    // duplicates, empty strings and unequal list lengths are all written.
    data.prompts.append(
        {QUuid::createUuid(),
         text,
         text + text,
         utc("2025-02-01T00:00:00Z"),
         utc("2025-02-02T00:00:00Z"),
         {data.tags.first().id, data.tags.first().id},
         {{QUuid::createUuid(), QUuid::createUuid(), text, text, {text, QString()}, {}, utc("2025-01-15T00:00:00Z")}}});
    // A prompt with empty title and body and empty tag and version lists checks that empty strings
    // and empty arrays come out as Qt writes them.
    data.prompts.append(
        {QUuid::createUuid(), QString(), QString(), utc("2025-02-01T00:00:00Z"), utc("2025-02-01T00:00:00Z"), {}, {}});
    return data;
}

ExportedData decoded(const QByteArray& data) {
    // qFatal stops the whole test run rather than failing one case, so this helper is used only
    // where the input is meant to be valid.
    auto result = decodeBackup(data);
    if (auto* error = std::get_if<BackupReadError>(&result))
        qFatal("the backup did not decode: %s", qPrintable(error->description));
    return std::get<ExportedData>(result);
}

} // namespace

class TestBackupFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void identifiersAreReadStrictly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Only the hyphenated 8-4-4-4-12 grouping of hexadecimal digits is accepted, in either
        // case. Braces, a missing or moved hyphen, a non-hex letter or a wrong length are refused.
        QTest::newRow("upper case") << "6F9619FF-8B86-D011-B42D-00C04FC964FF" << true;
        QTest::newRow("lower case") << "6f9619ff-8b86-d011-b42d-00c04fc964ff" << true;
        QTest::newRow("braces") << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}" << false;
        QTest::newRow("short") << "6F9619FF-8B86-D011-B42D-00C04FC964F" << false;
        QTest::newRow("no hyphens") << "6F9619FF8B86D011B42D00C04FC964FF" << false;
        QTest::newRow("hyphen misplaced") << "6F9619F-F8B86-D011-B42D-00C04FC964FF" << false;
        QTest::newRow("not hexadecimal") << "6F9619FG-8B86-D011-B42D-00C04FC964FF" << false;
        // The space takes the place of the last digit, so the length is right and only that
        // character is wrong.
        QTest::newRow("trailing space") << "6F9619FF-8B86-D011-B42D-00C04FC964F " << false;
        QTest::newRow("empty") << "" << false;
    }

    void identifiersAreReadStrictly() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const std::optional<QUuid> id = parseBackupId(text);
        QCOMPARE(id.has_value(), accepted);
        // Accepted ids are written back in upper case, so the lower-case row reads back as the
        // upper-case text.
        if (accepted)
            QCOMPARE(backupIdText(*id), text.toUpper());
    }

    void datesNeedTheirZone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: refused
        // Offsets are applied: 11:41:05+02:00 and 04:11:05-05:30 both name 09:41:05 UTC, since
        // 4:11 plus 5:30 is 9:41.
        QTest::newRow("utc") << "2025-03-07T09:41:05Z" << utc("2025-03-07T09:41:05Z");
        QTest::newRow("offset") << "2025-03-07T11:41:05+02:00" << utc("2025-03-07T09:41:05Z");
        QTest::newRow("negative offset") << "2025-03-07T04:11:05-05:30" << utc("2025-03-07T09:41:05Z");
        // Reading keeps the fraction, so .25 becomes 250 milliseconds, even though the writer
        // drops fractions.
        QTest::newRow("fraction kept") << "2025-03-07T09:41:05.25Z" << utc("2025-03-07T09:41:05.250Z");
        // Every row from here on expects an invalid QDateTime, meaning the parser must return
        // nothing.
        QTest::newRow("no zone") << "2025-03-07T09:41:05" << QDateTime();
        QTest::newRow("date only") << "2025-03-07" << QDateTime();
        QTest::newRow("space for T") << "2025-03-07 09:41:05Z" << QDateTime();
        QTest::newRow("impossible day") << "2025-02-30T09:41:05Z" << QDateTime();
        QTest::newRow("hour 24") << "2025-03-07T24:00:00Z" << QDateTime();
        QTest::newRow("offset hours") << "2025-03-07T09:41:05+24:00" << QDateTime();
        QTest::newRow("trailing line break") << "2025-03-07T09:41:05Z\n" << QDateTime();
        // These two rows are valid with their offsets but leave years 1 to 9999 once moved to UTC.
        // The first moves two hours forward past the end of year 9999, and the second moves one
        // hour back before the start of year 1.
        QTest::newRow("past year 9999 in UTC") << "9999-12-31T23:00:00-02:00" << QDateTime();
        QTest::newRow("before year 1 in UTC") << "0001-01-01T00:30:00+01:00" << QDateTime();
        // The first digit is a full-width form, not an ASCII digit, and must be refused.
        QTest::newRow("other digits") << "２025-03-07T09:41:05Z" << QDateTime();
    }

    void datesNeedTheirZone() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> date = parseBackupDate(text);
        // An invalid expected value stands for a refusal, so only acceptance is compared then.
        // QDateTime equality compares instants, not the zone they were written in.
        QCOMPARE(date.has_value(), expected.isValid());
        if (date)
            QCOMPARE(*date, expected);
    }

    void datesAreWrittenInUtcWholeSeconds() {
        // 11:41:05.999 at +02:00 must come out as 09:41:05Z. The offset is removed and the 999
        // milliseconds are cut, not rounded up to the next second.
        const QDateTime date = QDateTime(QDate(2025, 3, 7), QTime(11, 41, 5, 999), QTimeZone(2 * 3600));
        QCOMPARE(backupDateText(date), QStringLiteral("2025-03-07T09:41:05Z"));
    }

    void everyFieldSurvivesWritingAndReading() {
        // The text mixes characters JSON must escape (line break, quote, tab, backslash) with ones
        // it may leave as they are (slash, braces, accents) and one character outside the basic
        // plane.
        const QString awkward = QStringLiteral("Line one\nline \"two\"\ttabbed / slashed \\ 🦊 {{name}} {x} é");
        ExportedData data{QStringLiteral("1.0"), utc("2025-03-08T12:00:00Z"), {}, {}};
        data.tags.append({QUuid::createUuid(), awkward, QStringLiteral("FF9500"), utc("2025-01-01T00:00:00Z"),
                          utc("2025-01-02T00:00:00Z")});
        const QUuid promptId = QUuid::createUuid();
        // The same tag id twice, an empty version title and a tagNames list longer than tagColors
        // must all survive unchanged.
        data.prompts.append({promptId,
                             awkward,
                             awkward + awkward,
                             utc("2025-02-01T00:00:00Z"),
                             utc("2025-02-02T00:00:00Z"),
                             {data.tags.first().id, data.tags.first().id},
                             {{QUuid::createUuid(),
                               QUuid::createUuid(),
                               QString(),
                               awkward,
                               {awkward, QString()},
                               {QStringLiteral("FF9500")},
                               utc("2025-01-15T00:00:00Z")}}});
        data.prompts.append({QUuid::createUuid(),
                             QString(),
                             QString(),
                             utc("2025-02-01T00:00:00Z"),
                             utc("2025-02-01T00:00:00Z"),
                             {},
                             {}});

        // Equality of the whole ExportedData covers every field of every record after one write
        // and one read.
        QCOMPARE(decoded(encodeBackup(data)), data);
    }

    void theBytesAreThoseOfQtsWriter_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Review {{code}}");
        QTest::newRow("empty") << QString();
        QTest::newRow("escaped") << QStringLiteral("\"quoted\" back\\slash / solidus\n\r\t\b\f");
        // The first two characters are below 0x20 and must be escaped. 0x7f lies outside JSON's
        // control range, so this row checks that the writer treats it exactly as Qt does.
        QTest::newRow("control characters") << QString::fromUtf16(u"\u0001\u001f\u007f end");
        QTest::newRow("beyond ASCII") << QString::fromUtf16(u"é ü \u2028 \ufeff \uffff 🦊 𝄞");
    }

    void theBytesAreThoseOfQtsWriter() {
        QFETCH(QString, text);
        const ExportedData data = backupWithTexts(text);
        QCOMPARE(encodeBackup(data), writtenByQt(data));
        // The empty library is compared too, which checks that empty tags and prompts arrays are
        // written as Qt writes them.
        QCOMPARE(encodeBackup(ExportedData::from({}, {})), writtenByQt(ExportedData::from({}, {})));
    }

    void aLoneSurrogateIsWrittenAsTheReplacementCharacter() {
        // No JSON reader takes "\ud800" back, so a broken text is written readable.
        const ExportedData data = backupWithTexts(QString(QChar(0xd800)) + u'x' + QChar(0xdc00));
        const ExportedData read = decoded(encodeBackup(data));
        QCOMPARE(read.prompts.first().title, QString::fromUtf16(u"\ufffdx\ufffd"));
        // Writing the data read back gives the same bytes as writing the broken original, so the
        // replacement comes out the same whichever form of the text goes in.
        QCOMPARE(encodeBackup(read), encodeBackup(data));
    }

    void anEmptyLibraryIsAnObjectWithEmptyLists() {
        const ExportedData empty = ExportedData::from({}, {});
        const QJsonObject root = QJsonDocument::fromJson(encodeBackup(empty)).object();
        // ExportedData::from with two empty lists fills in the version text and an exportedAt that
        // the strict date parser accepts.
        QCOMPARE(root.value("version").toString(), QStringLiteral("1.0"));
        QVERIFY(parseBackupDate(root.value("exportedAt").toString()));
        QCOMPARE(root.value("tags"), QJsonValue(QJsonArray()));
        QCOMPARE(root.value("prompts"), QJsonValue(QJsonArray()));
        QVERIFY(encodeBackup(empty).contains('\n')); // indented
    }

    void anyVersionTextAndUnknownKeysAreAccepted() {
        QJsonObject backup = sampleBackup();
        backup["version"] = "7.3-beta";
        backup["comment"] = "written by hand";
        // Extra members go in at the root, in a tag, in a prompt and in a version. The one in the
        // version is a JSON null rather than a removal, because changed() removes only on an
        // undefined value.
        QJsonValue withExtras = changed(backup, {"tags", 0, "extra"}, QJsonArray{1, 2});
        withExtras = changed(withExtras, {"prompts", 0, "isPinned"}, true);
        withExtras = changed(withExtras, {"prompts", 0, "versions", 0, "note"}, QJsonValue());

        // The expectation is the unaltered sample decoded with only its version text swapped, so
        // the extra keys must leave every other field as it was.
        ExportedData expected = decoded(bytes(sampleBackup()));
        expected.version = QStringLiteral("7.3-beta");
        QCOMPARE(decoded(bytes(withExtras.toObject())), expected);
    }

    void contentsAreNotCrossChecked() {
        // A dangling tag id, a foreign promptId, unequal tag texts and empty names are taken as they stand.
        QJsonValue backup =
            changed(sampleBackup(), {"prompts", 0, "tagIds"}, QJsonArray{"00000000-0000-0000-0000-000000000000"});
        backup = changed(backup, {"prompts", 0, "versions", 0, "tagColors"}, QJsonArray());
        backup = changed(backup, {"tags", 0, "name"}, "");
        // A reader that cross-checked records would reject each of these changes, yet decoding
        // succeeds. The version keeps its tag name with no colour, and the empty name reads back
        // as an empty string.
        const ExportedData data = decoded(bytes(backup.toObject()));
        QCOMPARE(data.prompts.first().tagIds, QList<QUuid>{QUuid()});
        QCOMPARE(data.prompts.first().versions.first().tagNames, QStringList{"Work"});
        QVERIFY(data.prompts.first().versions.first().tagColors.isEmpty());
        QCOMPARE(data.tags.first().name, QString());
    }

    void anyFaultFailsTheWholeRead_data() {
        QTest::addColumn<QVariantList>("path");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::addColumn<QString>("named");
        // An undefined value removes the member, while QJsonValue() is a JSON null. Both are
        // refusals, and each must name the place.
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("no exportedAt") << QVariantList{"exportedAt"} << missing << "exportedAt";
        QTest::newRow("no version") << QVariantList{"version"} << missing << "version";
        QTest::newRow("no tags") << QVariantList{"tags"} << missing << "tags";
        // Places are named as keys joined by dots with bracketed indices counted from zero, such
        // as prompts[0].versions.
        QTest::newRow("no versions") << QVariantList{"prompts", 0, "versions"} << missing << "prompts[0].versions";
        QTest::newRow("no tagIds") << QVariantList{"prompts", 0, "tagIds"} << missing << "prompts[0].tagIds";
        QTest::newRow("no colour") << QVariantList{"tags", 0, "colorHex"} << missing << "tags[0].colorHex";
        QTest::newRow("null title") << QVariantList{"prompts", 0, "title"} << QJsonValue() << "prompts[0].title";
        QTest::newRow("number for text") << QVariantList{"tags", 0, "name"} << QJsonValue(3) << "tags[0].name";
        QTest::newRow("text for list") << QVariantList{"prompts"} << QJsonValue("none") << "prompts";
        // The second list element is the number, so the place names index 1 of tagNames.
        QTest::newRow("list element not text")
            << QVariantList{"prompts", 0, "versions", 0, "tagNames"} << QJsonValue(QJsonArray{"a", 1})
            << "prompts[0].versions[0].tagNames[1]";
        QTest::newRow("record not an object") << QVariantList{"tags", 0} << QJsonValue("tag") << "tags[0]";
        QTest::newRow("date without zone") << QVariantList{"prompts", 0, "versions", 0, "createdAt"}
                                           << QJsonValue("2025-03-06T08:00:00") << "prompts[0].versions[0].createdAt";
        QTest::newRow("braced id") << QVariantList{"tags", 0, "id"}
                                   << QJsonValue("{6F9619FF-8B86-D011-B42D-00C04FC964FF}") << "tags[0].id";
        QTest::newRow("short id in tagIds")
            << QVariantList{"prompts", 0, "tagIds", 0} << QJsonValue("6F9619FF-8B86-D011") << "prompts[0].tagIds[0]";
        QTest::newRow("short promptId") << QVariantList{"prompts", 0, "versions", 0, "promptId"} << QJsonValue("1")
                                        << "prompts[0].versions[0].promptId";
    }

    void anyFaultFailsTheWholeRead() {
        QFETCH(QVariantList, path);
        QFETCH(QJsonValue, replacement);
        QFETCH(QString, named);
        // Each row breaks one member of an otherwise valid sample, so a refusal can come only from
        // that change.
        const auto result = decodeBackup(bytes(changed(sampleBackup(), path, replacement).toObject()));
        const auto* error = std::get_if<BackupReadError>(&result);
        QVERIFY(error);
        // The reason names the place in the file.
        QVERIFY2(error->description.contains(u'“' + named + u'”'), qPrintable(error->description));
    }

    void theJsonIsReadStrictly_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // empty: read
        // QByteArray::replace changes every occurrence. Cutting short the tag's id below therefore
        // also cuts short the id in the prompt's tagIds, leaving two broken places, and the tag's
        // must be the one reported.
        const QByteArray sample = bytes(sampleBackup());
        // A leading UTF-8 byte order mark is skipped, not refused.
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + sample << QString();
        // Only a repeated key the reader knows is refused, with the place where it repeats. A
        // repeated unknown key, in the next row, is ignored along with the key itself.
        QTest::newRow("key given twice") << QByteArray(sample).replace("\"title\": \"Review\"",
                                                                       "\"title\": \"Review\", \"title\": \"Again\"")
                                         << "“prompts[0].title” is given twice";
        QTest::newRow("unknown key twice")
            << QByteArray(sample).replace("\"version\":", "\"x\": 1, \"x\": 2, \"version\":") << QString();
        // A raw tab inside a JSON string is not allowed; it has to be written as an escape.
        QTest::newRow("control character in a text")
            << QByteArray(sample).replace("old body", "old\tbody") << "not valid JSON";
        // Escapes are checked once decoded: a lone high or lone low surrogate is refused, while a
        // high followed by a low reads as one character.
        QTest::newRow("lone surrogate escape")
            << QByteArray(sample).replace("old body", "old\\ud800body") << "not valid JSON";
        QTest::newRow("lone second half escape")
            << QByteArray(sample).replace("old body", "old\\udc00body") << "not valid JSON";
        QTest::newRow("surrogate pair escape")
            << QByteArray(sample).replace("old body", "old\\ud83e\\udd8abody") << QString();
        // Qt's writer puts the prompts before the tags: a fault of the tags is still named first.
        QTest::newRow("tags named first")
            << QByteArray(sample).replace("\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"", "\"6F9619FF\"") << "“tags[0].id”";
    }

    void theJsonIsReadStrictly() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const auto result = decodeBackup(contents);
        // An empty reason means the contents must decode; any other reason must appear in the
        // error's description.
        if (reason.isEmpty()) {
            QVERIFY(std::holds_alternative<ExportedData>(result));
            return;
        }
        const auto* error = std::get_if<BackupReadError>(&result);
        QVERIFY(error);
        QVERIFY2(error->description.contains(reason), qPrintable(error->description));
    }

    void aFileThatIsNotABackupObjectIsRefused_data() {
        QTest::addColumn<QByteArray>("contents");
        // Every row fails before any record is read: no bytes, text that is not JSON, a document
        // missing its last 20 bytes, a top level that is not an object, and an object without the
        // required members.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("version: 1.0");
        QTest::newRow("cut short") << bytes(sampleBackup()).chopped(20);
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("a text") << QByteArray("\"backup\"");
        QTest::newRow("an empty object") << QByteArray("{}");
    }

    void aFileThatIsNotABackupObjectIsRefused() {
        QFETCH(QByteArray, contents);
        const auto result = decodeBackup(contents);
        QVERIFY(std::holds_alternative<BackupReadError>(result));
        // Every refusal carries a description, even when there is no place in the file to name.
        QVERIFY(!std::get<BackupReadError>(result).description.isEmpty());
    }
};

CORVANTHINE_TEST_MAIN(TestBackupFormat)
#include "test_backup_format.moc"
