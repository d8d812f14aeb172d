#pragma once

#include "ui/kit/Card.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

// The small views that draw an analysis: the score with its verdict, the strengths, the
// recommendations with their priority badges. They take plain values, not the analysis itself;
// an item lacking a key leaves out what that key would show.

// One strength ("name", "description") or recommendation (and "priority").
using AnalysisItem = QMap<QString, QString>;

// Grey w of the analysis views: the white level w on a light window. On a dark window the level is
// mirrored (1 - w), so that what reads darker (stronger) on light reads lighter (stronger) on dark.
QColor analysisGrey(const QPalette& palette, double whiteLevel);
// The same grey as a palette colour, read from the palette of the widget it is drawn on.
PaletteColor paletteAnalysisGrey(double whiteLevel);

// The rating in large digits over "/ max", a divider, and the verdict over "Quality Score", on a
// tint of the verdict's grey.
class PromptQualityScore : public QWidget {
public:
    PromptQualityScore(qint64 rating, qint64 maxRating, QWidget* parent = nullptr);

    double greyLevel() const { return m_greyLevel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_greyLevel;
};

// One row per strength: a check mark, the name over the description.
class PromptStrengths : public QWidget {
public:
    explicit PromptStrengths(const QList<AnalysisItem>& strengths, QWidget* parent = nullptr);
};

// One row per recommendation: a dot in the priority's grey, the name and the priority badge over
// the description.
class PromptRecommendations : public QWidget {
public:
    explicit PromptRecommendations(const QList<AnalysisItem>& recommendations, QWidget* parent = nullptr);
};

// The priority, capitalised word by word, in small white type on the priority's grey.
class PriorityBadge : public QWidget {
public:
    explicit PriorityBadge(const QString& priority, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_greyLevel;
};
