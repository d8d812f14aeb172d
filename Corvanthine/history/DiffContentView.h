#pragma once

#include "LineDiff.h"

#include <QWidget>

// The comparison of a selected version (old) with the current prompt (new): the title as a whole,
// the body line by line, and a legend of the two colours.
class DiffContentView : public QWidget {
    Q_OBJECT

public:
    explicit DiffContentView(const DiffContent& content, QWidget* parent = nullptr);

    const DiffContent& content() const { return m_content; }

private:
    QWidget* buildTitleSection();
    QWidget* buildBodySection();
    QWidget* buildLegend();

    DiffContent m_content;
};
