/*
 * Streams a backup file's JSON through RapidJSON's event reader and turns it into records,
 * checking each value as it arrives. DeviceReadStream feeds the device's bytes a buffer at a time.
 * RecordReader keeps a stack of Frames for the open objects and arrays, fills one tag, prompt or
 * version at a time, and hands each finished tag or prompt to the sink. A bad value is noted,
 * keeping the one in the earliest section, and passed over so the rest of the file is still
 * checked for well-formedness; from then on no record reaches the sink. readBackup reports a
 * device error first, then a stop, then a parse error, then the noted fault.
 */
#include "logic/backup/BackupReader.h"

#include "logic/backup/BackupValues.h"
#include "logic/store/RapidJsonUtf16.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <span>
#include <vector>

namespace {

// The device's bytes for RapidJSON, a buffer at a time; a leading byte order mark is passed over.
class DeviceReadStream {
public:
    using Ch = char;

    // The first buffer is filled here so the byte order mark can be seen; it is passed over only
    // when that first read yields at least three bytes.
    explicit DeviceReadStream(QIODevice& device)
        : m_device(device)
        , m_buffer(bufferSize, Qt::Uninitialized) {
        refill();
        if (m_end - m_current >= 3 && QByteArrayView(m_current, 3) == "\xEF\xBB\xBF")
            m_current += 3;
    }

    // RapidJSON takes '\0' as the end of input, so an empty buffer after the last read ends the
    // parse.
    Ch Peek() const { return m_current != m_end ? *m_current : '\0'; }
    Ch Take() {
        const Ch c = Peek();
        // The buffer is refilled as soon as its last byte is taken, so Peek always sees the next
        // byte or the end; once a read gives nothing, m_current equals m_end and Take neither
        // advances nor refills.
        if (m_current != m_end && ++m_current == m_end)
            refill();
        return c;
    }
    // Bytes of earlier buffers plus the offset in this one: after two full buffers and 10 bytes of
    // the third, 65536 * 2 + 10 = 131082.
    size_t Tell() const { return size_t(m_consumedBefore + (m_current - m_buffer.constData())); }

    // RapidJSON's stream concept; a reader never writes.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

    const std::optional<QString>& readError() const { return m_readError; }

private:
    static constexpr qsizetype bufferSize = 1 << 16;

    void refill() {
        m_consumedBefore += m_end - m_buffer.constData();
        // After a failed read no further read is tried; a negative result keeps the device's error
        // text and leaves the buffer empty, so the parser sees a truncated file and readBackup
        // reports the read error instead.
        const qint64 read = m_readError ? 0 : m_device.read(m_buffer.data(), bufferSize);
        if (read < 0)
            m_readError = m_device.errorString();
        m_current = m_buffer.constData();
        m_end = m_current + std::max<qint64>(read, 0);
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    const char* m_current = nullptr;
    const char* m_end = nullptr;
    qint64 m_consumedBefore = 0;
    std::optional<QString> m_readError;
};

// The fields of each record, in the order a missing one is named.
enum class Field {
    // The order is the ranking of faults: section() returns these numbers, so a bad "version" (0)
    // is named before any fault in "tags" (2) or "prompts" (3), even when it comes later in the
    // file.
    Version,
    ExportedAt,
    Tags,
    Prompts,
    Id,
    PromptId,
    Name,
    ColorHex,
    Title,
    Body,
    CreatedAt,
    UpdatedAt,
    TagIds,
    Versions,
    TagNames,
    TagColors,
    Unknown,
};

struct FieldKey {
    Field field;
    const char* key;
};

// A field's place in its table is its bit in Frame::seen, and requireEveryField names the first
// missing key in this order.
constexpr FieldKey rootFields[] = {
    {Field::Version, "version"}, {Field::ExportedAt, "exportedAt"}, {Field::Tags, "tags"}, {Field::Prompts, "prompts"}};
constexpr FieldKey tagFields[] = {{Field::Id, "id"},
                                  {Field::Name, "name"},
                                  {Field::ColorHex, "colorHex"},
                                  {Field::CreatedAt, "createdAt"},
                                  {Field::UpdatedAt, "updatedAt"}};
constexpr FieldKey promptFields[] = {{Field::Id, "id"},
                                     {Field::Title, "title"},
                                     {Field::Body, "body"},
                                     {Field::CreatedAt, "createdAt"},
                                     {Field::UpdatedAt, "updatedAt"},
                                     {Field::TagIds, "tagIds"},
                                     {Field::Versions, "versions"}};
constexpr FieldKey versionFields[] = {{Field::Id, "id"},
                                      {Field::PromptId, "promptId"},
                                      {Field::Title, "title"},
                                      {Field::Body, "body"},
                                      {Field::TagNames, "tagNames"},
                                      {Field::TagColors, "tagColors"},
                                      {Field::CreatedAt, "createdAt"}};

// TextList holds a version's tagNames or tagColors; Skipped is an unknown member's value or a
// faulty object or array, read over without checks.
enum class Shape { Root, TagList, Tag, PromptList, Prompt, IdList, VersionList, Version, TextList, Skipped };

// One open object or array of the file.
struct Frame {
    Shape shape;
    const char* key = nullptr; // the member that holds it, for a list
    qsizetype index = 0;       // a list's elements so far
    unsigned seen = 0;         // a record's fields read so far, one bit per field
    int depth = 0;             // for a value that is passed over: the objects and arrays open in it
};

// Thrown inside the reader only: a fault of the file, after which the reading goes on (checking
// only) in case a fault that is named first comes later, or JSON that is not well-formed.
struct ReadFailure {
    // The rank from section(); a lower one replaces the noted fault, an equal one does not.
    QString description;
    int section = 0;
};

// Thrown inside the reader only, to stop at once: the sink asked to, or the file holds no backup.
struct StopReading {
    QString description;
};

// Builds the records from RapidJSON's events, checking each value as it comes.
class RecordReader {
public:
    using Ch = char16_t;

    // The stream is kept only so the lone-surrogate message can give the position reached.
    RecordReader(BackupRecordSink& sink, const DeviceReadStream& stream)
        : m_sink(sink)
        , m_stream(stream) {}

    const BackupFileSummary& summary() const { return m_summary; }
    // Why the reading stopped early.
    const std::optional<QString>& stop() const { return m_stop; }
    // The fault named first: one of the file's own fields (in their order), then of its tags, then of
    // its prompts; the first in the file within each.
    std::optional<QString> fault() const {
        return m_fault ? std::optional<QString>(m_fault->description) : std::nullopt;
    }

    // Null is kept apart so failType can say a value is null rather than of the wrong type; every
    // number and boolean is Other, refused wherever a text, list or object is required and ignored
    // under an unknown key.
    bool Null() { return value(Kind::Null); }
    bool Bool(bool) { return value(Kind::Other); }
    bool Int(int) { return value(Kind::Other); }
    bool Uint(unsigned) { return value(Kind::Other); }
    bool Int64(int64_t) { return value(Kind::Other); }
    bool Uint64(uint64_t) { return value(Kind::Other); }
    bool Double(double) { return value(Kind::Other); }
    bool RawNumber(const Ch*, rapidjson::SizeType, bool) { return value(Kind::Other); }
    bool String(const Ch* text, rapidjson::SizeType length, bool) {
        m_text = QStringView(text, qsizetype(length));
        if (holdsLoneSecondHalf(m_text)) {
            // Refused as RapidJSON refuses a first half alone.
            m_stop = QStringLiteral("The file is not valid JSON: The surrogate pair in string is invalid in the text "
                                    "ending at character %1.")
                         .arg(m_stream.Tell());
            // Returning false ends RapidJSON's parse; readBackup reports m_stop ahead of the parse
            // error this causes.
            return false;
        }
        return value(Kind::Text);
    }
    bool StartObject() { return value(Kind::Object); }
    bool StartArray() { return value(Kind::Array); }
    bool Key(const Ch* text, rapidjson::SizeType length, bool) {
        // A key given twice faults here, but m_field is already set, so the following value is
        // still read into the record; the fault alone refuses the file.
        return guarded(Kind::Other, [&] { key(text, length); });
    }
    bool EndObject(rapidjson::SizeType) {
        // The end of a record checks its required fields inside end(), which runs its own guarded
        // step.
        return guarded(Kind::Other, [&] { end(); });
    }
    bool EndArray(rapidjson::SizeType) {
        return guarded(Kind::Other, [&] { end(); });
    }

private:
    enum class Kind { Null, Text, Object, Array, Other };

    // Runs one step for a value of `kind`; a fault is noted and the faulty value passed over.
    template <typename Step> bool guarded(Kind kind, Step&& step) {
        try {
            step();
            return true;
        } catch (const ReadFailure& failure) {
            // Keeping only a strictly lower section means that within one section the first fault
            // in the file stays.
            if (!m_fault || failure.section < m_fault->section)
                m_fault = failure;
            if (kind == Kind::Object || kind == Kind::Array)
                m_frames.push_back({Shape::Skipped, nullptr, 0, 0, 1});
            return true;
        } catch (const StopReading& stop) {
            m_stop = stop.description;
            // False makes RapidJSON stop at once.
            return false;
        }
    }

    bool value(Kind kind) {
        return guarded(kind, [&] { take(kind); });
    }

    Frame& top() { return m_frames.back(); }

    // The second half of a surrogate pair without the first, which only a "\u" escape can give.
    static bool holdsLoneSecondHalf(QStringView text) {
        const char16_t* const units = text.utf16();
        bool anySecondHalf = false;
        for (qsizetype i = 0; i < text.size(); ++i)
            anySecondHalf |= (units[i] & 0xFC00) == 0xDC00;
        if (!anySecondHalf)
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (QChar::isLowSurrogate(units[i]) && (i == 0 || !QChar::isHighSurrogate(units[i - 1])))
                return true;
        }
        return false;
    }

    void take(Kind kind) {
        // An empty stack means the document's top-level value, which must open an object; anything
        // else stops the read at once.
        if (m_frames.empty()) {
            if (kind != Kind::Object)
                throw StopReading{
                    QStringLiteral("The file does not hold a backup: its contents are not a JSON object.")};
            m_frames.push_back({Shape::Root});
            return;
        }
        Frame& frame = top();
        switch (frame.shape) {
        case Shape::Skipped:
            // Nested opens are counted so the matching end, and not an inner one, pops the skipped
            // frame.
            if (kind == Kind::Object || kind == Kind::Array)
                ++frame.depth;
            return;
        case Shape::TagList:
        case Shape::PromptList:
        case Shape::VersionList:
            element(kind, frame.shape == Shape::TagList      ? Shape::Tag
                          : frame.shape == Shape::PromptList ? Shape::Prompt
                                                             : Shape::Version);
            return;
        case Shape::IdList:
            // A faulty identifier throws before it is appended, so the list keeps only good ones.
            m_prompt.tagIds.append(asId(kind));
            ++frame.index;
            return;
        case Shape::TextList:
            (m_inVersionColors ? m_version.tagColors : m_version.tagNames).append(asListedText(kind));
            ++frame.index;
            return;
        default:
            // The remaining shapes are records, whose values belong to the field named by the last
            // key.
            field(kind);
        }
    }

    // An element of a list of records: an object, which opens the record.
    void element(Kind kind, Shape record) {
        // failType throws, so no record frame is pushed for a non-object element.
        if (kind != Kind::Object)
            failType(kind, QStringLiteral("an object"));
        m_frames.push_back({record});
        if (record == Shape::Tag)
            m_tag = ExportedTag();
        else if (record == Shape::Prompt)
            m_prompt = ExportedPrompt();
        else
            m_version = ExportedPromptVersion();
    }

    // The value of the member `m_field` of the record on top.
    void field(Kind kind) {
        switch (m_field) {
        case Field::Unknown:
            // An unknown key's scalar is dropped here; an object or array under it is passed over
            // whole.
            if (kind == Kind::Object || kind == Kind::Array)
                m_frames.push_back({Shape::Skipped, nullptr, 0, 0, 1});
            return;
        case Field::Version:
            m_summary.version = asText(kind);
            return;
        case Field::ExportedAt:
            m_summary.exportedAt = asDate(kind);
            return;
        case Field::Tags:
            openList(kind, Shape::TagList, "tags");
            return;
        case Field::Prompts:
            openList(kind, Shape::PromptList, "prompts");
            return;
        case Field::TagIds:
            openList(kind, Shape::IdList, "tagIds");
            return;
        case Field::Versions:
            openList(kind, Shape::VersionList, "versions");
            return;
        case Field::TagNames:
        case Field::TagColors:
            m_inVersionColors = m_field == Field::TagColors;
            openList(kind, Shape::TextList, m_inVersionColors ? "tagColors" : "tagNames");
            return;
        case Field::Id:
        case Field::PromptId: {
            const QUuid id = asId(kind);
            // PromptId is only in versionFields, so in a tag or prompt the field can only be Id.
            if (top().shape == Shape::Tag)
                m_tag.id = id;
            else if (top().shape == Shape::Prompt)
                m_prompt.id = id;
            else if (m_field == Field::Id)
                m_version.id = id;
            else
                m_version.promptId = id;
            return;
        }
        case Field::CreatedAt:
        case Field::UpdatedAt: {
            const QDateTime date = asDate(kind);
            const bool created = m_field == Field::CreatedAt;
            if (top().shape == Shape::Tag)
                (created ? m_tag.createdAt : m_tag.updatedAt) = date;
            else if (top().shape == Shape::Prompt)
                (created ? m_prompt.createdAt : m_prompt.updatedAt) = date;
            else
                m_version.createdAt = date;
            return;
        }
        case Field::Name:
            m_tag.name = asText(kind);
            return;
        case Field::ColorHex:
            m_tag.colorHex = asText(kind);
            return;
        case Field::Title:
        case Field::Body: {
            QString text = asText(kind);
            // Only prompts and versions have title and body, so anything but a prompt here is a
            // version.
            QString& target = top().shape == Shape::Prompt
                                  ? (m_field == Field::Title ? m_prompt.title : m_prompt.body)
                                  : (m_field == Field::Title ? m_version.title : m_version.body);
            target = std::move(text);
            return;
        }
        }
    }

    void openList(Kind kind, Shape list, const char* key) {
        if (kind != Kind::Array)
            failType(kind, QStringLiteral("a list"));
        // The key is kept for path(), which prints it with the list's index.
        m_frames.push_back({list, key});
    }

    std::span<const FieldKey> fieldsOf(Shape shape) const {
        switch (shape) {
        case Shape::Root:
            return rootFields;
        case Shape::Tag:
            return tagFields;
        case Shape::Prompt:
            return promptFields;
        // Only record shapes reach here, as keys come only inside objects; Version is the default.
        default:
            return versionFields;
        }
    }

    void key(const Ch* text, rapidjson::SizeType length) {
        Frame& frame = top();
        // Keys inside a skipped value are not checked.
        if (frame.shape == Shape::Skipped)
            return;
        const QStringView name(text, qsizetype(length));
        // Reset first so an unmatched key's value is treated as unknown and ignored.
        m_field = Field::Unknown;
        const std::span<const FieldKey> fields = fieldsOf(frame.shape);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (name == QLatin1String(fields[i].key)) {
                m_field = fields[i].field;
                m_fieldKey = fields[i].key;
                // With tagFields, "name" is at index 1 and sets bit 1u << 1 = 2; seeing bit 2
                // already set means the key came twice.
                if (frame.seen & (1u << i))
                    fail(QStringLiteral("“%1” is given twice."));
                frame.seen |= 1u << i;
                return;
            }
        }
    }

    void end() {
        // Copied, because the frame is popped before the record is handed on.
        Frame frame = top();
        if (frame.shape == Shape::Skipped) {
            // Depth falls to 0 at the end of the skipped value itself.
            if (--top().depth == 0)
                m_frames.pop_back();
            return;
        }
        const bool record = frame.shape == Shape::Root || frame.shape == Shape::Tag || frame.shape == Shape::Prompt ||
                            frame.shape == Shape::Version;
        if (record) {
            // Checked while the record is still open, so the place of a missing key names it.
            guarded(Kind::Other, [&] { requireEveryField(frame); });
        }
        m_frames.pop_back();
        if (frame.shape == Shape::Tag)
            hand(m_fault ? std::nullopt : m_sink.takeTag(std::move(m_tag)), m_summary.tagCount);
        else if (frame.shape == Shape::Prompt)
            hand(m_fault ? std::nullopt : m_sink.takePrompt(std::move(m_prompt)), m_summary.promptCount);
        else if (frame.shape == Shape::Version)
            m_prompt.versions.append(std::move(m_version));
        if (record && frame.shape != Shape::Root)
            ++top().index;
    }

    // Once the file has a fault, nothing more goes to the sink: the whole read is refused.
    void hand(std::optional<QString> stop, qsizetype& count) {
        // The sink's reason becomes a StopReading, which guarded turns into ending the parse.
        if (stop)
            throw StopReading{*stop};
        ++count;
    }

    void requireEveryField(const Frame& frame) {
        const std::span<const FieldKey> fields = fieldsOf(frame.shape);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The first missing field throws, so only one is named per record.
            if (!(frame.seen & (1u << i))) {
                m_fieldKey = fields[i].key;
                m_field = fields[i].field;
                fail(QStringLiteral("“%1” is missing."));
            }
        }
    }

    // Which part of the file the value being read is in, in the order faults are named.
    int section() const {
        // The outermost list decides: anything inside "tags" ranks as Tags. At the root, m_field
        // is the member read, or the missing one that requireEveryField just set, so a missing
        // "prompts" ranks 3.
        for (const Frame& frame : m_frames) {
            if (frame.shape == Shape::TagList)
                return int(Field::Tags);
            if (frame.shape == Shape::PromptList)
                return int(Field::Prompts);
        }
        return int(m_field);
    }

    QString asText(Kind kind) {
        if (kind != Kind::Text)
            failType(kind, QStringLiteral("a text"));
        // m_text is valid only during the String call, so the text is copied.
        return m_text.toString();
    }

    // The same few tag names and colours fill the lists of every version: each is made once and
    // shared (a few hundred at most are kept).
    QString asListedText(Kind kind) {
        if (kind != Kind::Text)
            failType(kind, QStringLiteral("a text"));
        // Keyed by hash with the text compared, so a colliding different text is copied rather
        // than mixed up; after 512 entries new texts are copied each time.
        const size_t hash = qHash(m_text);
        const auto known = m_listedTexts.constFind(hash);
        if (known != m_listedTexts.constEnd() && *known == m_text)
            return *known;
        QString text = m_text.toString();
        if (m_listedTexts.size() < listedTextsKept)
            m_listedTexts.insert(hash, text);
        return text;
    }

    QUuid asId(Kind kind) {
        if (kind != Kind::Text)
            failType(kind, QStringLiteral("a text"));
        const std::optional<QUuid> id = parseBackupId(m_text);
        if (!id)
            fail(QStringLiteral("“%1” is not an identifier of 32 hexadecimal digits in groups of 8-4-4-4-12."));
        return *id;
    }

    QDateTime asDate(Kind kind) {
        if (kind != Kind::Text)
            failType(kind, QStringLiteral("a text"));
        const std::optional<QDateTime> date = parseBackupDate(m_text);
        if (!date)
            fail(QStringLiteral("“%1” is not a date with a time zone, such as 2025-03-07T09:41:05Z."));
        return *date;
    }

    [[noreturn]] void failType(Kind kind, const QString& expected) {
        // "%1" is put back in place of itself so fail can fill in the path: expecting "a list"
        // gives "“%1” is not a list.", then "“tags” is not a list."
        if (kind == Kind::Null)
            fail(QStringLiteral("“%1” is null where %2 is expected.").arg(QStringLiteral("%1"), expected));
        fail(QStringLiteral("“%1” is not %2.").arg(QStringLiteral("%1"), expected));
    }

    // `message` names the place of the value being read with %1.
    [[noreturn]] void fail(const QString& message) { throw ReadFailure{message.arg(path()), section()}; }

    // Where the value being read is: the lists it is in, each with its element, then its key.
    QString path() const {
        QString path;
        // With the frames Root, prompts list at 2, Prompt, versions list at 0 and Version, and the
        // key createdAt, this gives "prompts[2].versions[0].createdAt"; a non-object element of
        // tags at 3 gives "tags[3]", with no key.
        for (const Frame& frame : m_frames) {
            if (!frame.key)
                continue;
            if (!path.isEmpty())
                path += u'.';
            path += QLatin1String(frame.key) + u'[' + QString::number(frame.index) + u']';
        }
        const Shape shape = m_frames.empty() ? Shape::Root : m_frames.back().shape;
        const bool inRecord =
            shape == Shape::Root || shape == Shape::Tag || shape == Shape::Prompt || shape == Shape::Version;
        if (inRecord) {
            if (!path.isEmpty())
                path += u'.';
            path += QLatin1String(m_fieldKey);
        }
        // With nothing open, as when the top-level value is not an object, the place is "the
        // file".
        return path.isEmpty() ? QStringLiteral("the file") : path;
    }

    BackupRecordSink& m_sink;
    const DeviceReadStream& m_stream;
    std::vector<Frame> m_frames;
    BackupFileSummary m_summary;
    ExportedTag m_tag;
    // One of each suffices: a version nests only in a prompt, and a prompt's record stays open
    // while its versions fill.
    ExportedPrompt m_prompt;
    ExportedPromptVersion m_version;
    Field m_field = Field::Unknown;
    const char* m_fieldKey = "";
    bool m_inVersionColors = false;
    // Points into RapidJSON's buffer and is valid only during the current String call.
    QStringView m_text;
    static constexpr qsizetype listedTextsKept = 512;
    QHash<size_t, QString> m_listedTexts;
    std::optional<ReadFailure> m_fault;
    std::optional<QString> m_stop;
};

// Keeps every record, for a file read whole.
class CollectingSink : public BackupRecordSink {
public:
    // Never asks to stop, so a well-formed file is collected whole.
    std::optional<QString> takeTag(ExportedTag&& tag) override {
        data.tags.append(std::move(tag));
        return std::nullopt;
    }
    std::optional<QString> takePrompt(ExportedPrompt&& prompt) override {
        data.prompts.append(std::move(prompt));
        return std::nullopt;
    }

    ExportedData data;
};

} // namespace

std::variant<BackupFileSummary, BackupReadError> readBackup(QIODevice& device, BackupRecordSink& sink,
                                                            const QString& fileName) {
    DeviceReadStream stream(device);
    RecordReader records(sink, stream);
    // The file is read as UTF-8 and its texts come out as UTF-16 for RecordReader.
    rapidjson::GenericReader<rapidjson::UTF8<>, RapidJsonUtf16> reader;
    const rapidjson::ParseResult parsed =
        reader.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(stream, records);
    // Checked first: a failed read looks like a truncated file to the parser.
    if (stream.readError())
        return BackupReadError{
            QStringLiteral("The file “%1” could not be read: %2").arg(fileName, *stream.readError())};
    // Checked before the parse error, which a handler's stop also causes.
    if (records.stop())
        return BackupReadError{*records.stop()};
    if (parsed.IsError()) {
        QString reason = QString::fromUtf8(rapidjson::GetParseError_En(parsed.Code()));
        // The sentence supplies its own full stop.
        if (reason.endsWith(u'.'))
            reason.chop(1);
        return BackupReadError{
            QStringLiteral("The file is not valid JSON: %1 at character %2.").arg(reason).arg(parsed.Offset())};
    }
    // A fault is reported only when the JSON itself is well-formed.
    if (const auto fault = records.fault())
        return BackupReadError{*fault};
    return records.summary();
}

std::variant<ExportedData, BackupReadError> decodeBackup(const QByteArray& bytes) {
    // Copied because QBuffer takes a non-const QByteArray.
    QByteArray contents = bytes;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::ReadOnly);
    CollectingSink sink;
    auto read = readBackup(buffer, sink, QString());
    if (auto* error = std::get_if<BackupReadError>(&read))
        return *error;
    const auto& summary = std::get<BackupFileSummary>(read);
    // The version and export date reach the caller through the summary, not the sink.
    sink.data.version = summary.version;
    sink.data.exportedAt = summary.exportedAt;
    return std::move(sink.data);
}
