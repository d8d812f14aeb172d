/*
 * Reads the model's analysis JSON into a PromptAnalysis and writes one back out. fromJson parses
 * the text and hands the object to fromJsonObject, which reads the fields in a fixed order through
 * ObjectReader. All readers of one analysis share one error string, so the first problem found is
 * the one reported and each later read returns an empty default. The result is all or nothing: on
 * any failure no analysis comes back, and errorText, when given, holds the message. toJson writes
 * the same keys that fromJsonObject reads.
 */
#include "logic/analysis/PromptAnalysis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVariant>
#include <cmath>
#include <utility>

namespace {

// Reads the keys of one JSON object and remembers the first failure with the path of its key
// (e.g. "recommendations[1].priority"), so the caller can say exactly what the model got wrong.
class ObjectReader {
public:
    ObjectReader(QJsonObject object, QString path, QString& error)
        : m_object(std::move(object))
        , m_path(std::move(path))
        , m_error(error) {}

    // Returns an empty string both on failure and for a real empty value; only the shared error
    // tells the two apart.
    QString string(const QString& key) {
        const QJsonValue value = required(key);
        if (value.isUndefined())
            return {};
        if (!value.isString()) {
            fail(key, QStringLiteral("is not a string"));
            return {};
        }
        return value.toString();
    }

    qint64 integer(const QString& key) {
        const QJsonValue value = required(key);
        if (value.isUndefined())
            return 0;
        // Integer text that fits is kept as qint64 by the parser; anything else arrives as a double.
        const QVariant number = value.toVariant();
        // For example, 7 keeps its qint64 form and returns here, 7.0 passes the whole-number test
        // below, and 7.5 or 1e30 fail.
        if (value.isDouble() && number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        if (value.isDouble()) {
            const double real = value.toDouble();
            // -2^63 and 2^63 are exact doubles; 2^63 itself is already out of range.
            constexpr double limit = 9223372036854775808.0;
            if (std::isfinite(real) && std::trunc(real) == real && real >= -limit && real < limit)
                return static_cast<qint64>(real);
        }
        fail(key, QStringLiteral("is not a whole number within the signed 64-bit range"));
        return 0;
    }

    // Each element of the array under key, with its reader; stops at the first failure.
    template <typename Decode> auto objects(const QString& key, Decode decode) {
        // The list's element type is whatever decode returns, so one template serves both
        // strengths and recommendations.
        QList<decltype(decode(std::declval<ObjectReader&>()))> items;
        const QJsonValue value = required(key);
        if (value.isUndefined())
            return items;
        if (!value.isArray()) {
            fail(key, QStringLiteral("is not an array"));
            return items;
        }
        const QJsonArray array = value.toArray();
        // Each item reader writes to the same m_error, so a failure inside element 1 ends the loop
        // before element 2 is read.
        for (qsizetype index = 0; index < array.size() && m_error.isEmpty(); ++index) {
            const QString itemPath = pathOf(key) + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
            if (!array.at(index).isObject()) {
                // Set directly rather than through fail, since itemPath already holds the key and
                // the index, giving "strengths[2]" is not an object.
                m_error = QStringLiteral("\"%1\" is not an object").arg(itemPath);
                break;
            }
            ObjectReader item(array.at(index).toObject(), itemPath, m_error);
            items.append(decode(item));
        }
        return items;
    }

private:
    // The value under key, or undefined (with the failure noted) when it is missing or null.
    QJsonValue required(const QString& key) {
        // Once a failure is noted, every later lookup is skipped, so no later key can replace the
        // first message.
        if (!m_error.isEmpty())
            return QJsonValue(QJsonValue::Undefined);
        const QJsonValue value = m_object.value(key);
        // A missing key and a null key both fail, with different reasons, and both return
        // undefined, so callers test only one case.
        if (value.isUndefined()) {
            fail(key, QStringLiteral("is missing"));
            return value;
        }
        if (value.isNull()) {
            fail(key, QStringLiteral("is null"));
            return QJsonValue(QJsonValue::Undefined);
        }
        return value;
    }

    // At the top level the path is empty and the key stands alone ("summary"); inside an item it
    // is joined with a dot ("strengths[0].name").
    QString pathOf(const QString& key) const { return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key; }

    void fail(const QString& key, const QString& reason) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("\"%1\" %2").arg(pathOf(key), reason);
    }

    QJsonObject m_object;
    QString m_path;
    QString& m_error;
};

// errorText may be null when the caller only needs to know whether reading worked.
std::optional<PromptAnalysis> failed(const QString& error, QString* errorText) {
    if (errorText)
        *errorText = error;
    return std::nullopt;
}

} // namespace

std::optional<PromptAnalysis> PromptAnalysis::fromJson(const QByteArray& json, QString* errorText) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return failed(
            QStringLiteral("Invalid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()),
            errorText);
    }
    if (!document.isObject())
        return failed(QStringLiteral("The analysis is not a JSON object"), errorText);
    return fromJsonObject(document.object(), errorText);
}

std::optional<PromptAnalysis> PromptAnalysis::fromJsonObject(const QJsonObject& object, QString* errorText) {
    QString error;
    ObjectReader reader(object, QString(), error);
    PromptAnalysis analysis;
    // The reading order decides which failure is reported: with rating missing and summary a
    // number, the message is "rating" is missing. Keys not read here are ignored.
    analysis.rating = reader.integer(QStringLiteral("rating"));
    analysis.maxRating = reader.integer(QStringLiteral("maxRating"));
    analysis.summary = reader.string(QStringLiteral("summary"));
    analysis.strengths = reader.objects(QStringLiteral("strengths"), [](ObjectReader& item) {
        Strength strength;
        strength.name = item.string(QStringLiteral("name"));
        strength.description = item.string(QStringLiteral("description"));
        return strength;
    });
    analysis.recommendations = reader.objects(QStringLiteral("recommendations"), [](ObjectReader& item) {
        Recommendation recommendation;
        recommendation.name = item.string(QStringLiteral("name"));
        recommendation.description = item.string(QStringLiteral("description"));
        recommendation.priority = item.string(QStringLiteral("priority"));
        return recommendation;
    });
    // Fields already read are discarded with the analysis, so a caller never sees half a result.
    if (!error.isEmpty())
        return failed(error, errorText);
    return analysis;
}

QJsonObject PromptAnalysis::Strength::toJson() const {
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("description"), description}};
}

QJsonObject PromptAnalysis::Recommendation::toJson() const {
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("description"), description},
                       {QStringLiteral("priority"), priority}};
}

QJsonObject PromptAnalysis::toJson() const {
    QJsonArray strengthArray;
    for (const Strength& strength : strengths)
        strengthArray.append(strength.toJson());
    QJsonArray recommendationArray;
    for (const Recommendation& recommendation : recommendations)
        recommendationArray.append(recommendation.toJson());
    return QJsonObject{{QStringLiteral("rating"), rating},
                       {QStringLiteral("maxRating"), maxRating},
                       {QStringLiteral("summary"), summary},
                       {QStringLiteral("strengths"), strengthArray},
                       {QStringLiteral("recommendations"), recommendationArray}};
}
