#pragma once

#include "logic/history/VersionHistory.h"

#include <QWidget>

class SlicedTextEdit;

// What the read-only preview of a version, or of the current prompt, shows.
struct PreviewContent {
    QString title;
    QString bodyText;
    QList<VersionHistory::StoredTag> tags; // in the order they are shown; "No tags" when empty
    bool hasChanges = false;               // the version's text differs from the current prompt's
};

// The read-only preview: title, body, tag chips, and a marker when the version differs from the
// current prompt. Title and body are selectable; a long body is written in slices (SlicedTextEdit).
class PreviewContentView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewContentView(const PreviewContent& content, QWidget* parent = nullptr);

    const PreviewContent& content() const { return m_content; }
    // The whole body is written.
    bool isComplete() const;

private:
    QWidget* buildTags();
    QWidget* buildDifferenceMarker();

    PreviewContent m_content;
    SlicedTextEdit* m_body = nullptr;
};
