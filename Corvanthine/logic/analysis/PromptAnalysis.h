#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A language model's verdict on one prompt text. Only ever decoded from the model's answer and
// shown; never stored. Nothing is checked against the ranges the model was asked for: a rating
// above maxRating, empty lists or any priority text are kept as they came.
struct PromptAnalysis {
    struct Strength {
        QString name;
        QString description;

        QJsonObject toJson() const;
    };

    struct Recommendation {
        QString name;
        QString description;
        // As the model wrote it ("high", "HIGH", anything); readers compare it in lower case.
        QString priority;

        QJsonObject toJson() const;
    };

    qint64 rating = 0;
    qint64 maxRating = 0;
    QString summary;
    QList<Strength> strengths;
    QList<Recommendation> recommendations;

    // Every key is required; a missing key, a null or a value of the wrong type fails the whole
    // decoding, and errorText (when given) names the key that failed. Other keys are ignored.
    // rating and maxRating take whole numbers within the signed 64-bit range, also written with
    // a zero fraction (7.0).
    static std::optional<PromptAnalysis> fromJson(const QByteArray& json, QString* errorText = nullptr);
    static std::optional<PromptAnalysis> fromJsonObject(const QJsonObject& object, QString* errorText = nullptr);

    // The same keys. QJsonObject keeps its keys sorted, so the written text lists them by name.
    QJsonObject toJson() const;
};
