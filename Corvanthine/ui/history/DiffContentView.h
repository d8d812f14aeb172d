#pragma once

#include "logic/history/LineDiff.h"

#include <QWidget>
#include <optional>

// The comparison of a selected version (old) with the current prompt (new): the title as a whole,
// the body line by line, and a legend of the two colours.
class DiffContentView : public QWidget {
    Q_OBJECT

public:
    // Compares the bodies' lines at once.
    explicit DiffContentView(const DiffContent& content, QWidget* parent = nullptr);
    // Shows the bodies' comparison worked out already (LineDiff::attributedLineDiff).
    DiffContentView(const DiffContent& content, QList<DiffLine> bodyLines, QWidget* parent = nullptr);

    const DiffContent& content() const { return m_content; }

private:
    DiffContentView(const DiffContent& content, std::optional<QList<DiffLine>> bodyLines, QWidget* parent);
    QWidget* buildTitleSection();
    QWidget* buildBodySection();
    QWidget* buildLegend();

    DiffContent m_content;
    std::optional<QList<DiffLine>> m_bodyLines;
};
