#pragma once

#include "logic/history/DiffReading.h"
#include "ui/accessibility/TextDocumentAccessible.h"

class DiffTextEdit;

// A comparison's lines as a screen reader reads them: as text, each removed line after "Removed: " and
// each added one after "Added: " (DiffReading), where the eye tells them by their colours. Offsets, the
// caret and selections count in that text; its lines are the comparison's lines, each read whole with
// the word that tells its change.
class DiffTextAccessible : public TextDocumentAccessible {
public:
    // Has every DiffTextEdit read so.
    static void install();

    explicit DiffTextAccessible(DiffTextEdit* edit);

protected:
    QString plainText() const override { return m_reading.text(); }
    AccessibleTextBoundaries::ShownLineAt shownLines() const override { return {}; }
    int plainOffset(int documentPosition) const override;
    int documentPosition(int plainOffset) const override;

private:
    DiffReading m_reading;
};
