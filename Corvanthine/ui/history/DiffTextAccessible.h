#pragma once

#include "logic/history/DiffReading.h"
#include "ui/accessibility/TextDocumentAccessible.h"

class DiffTextEdit;

// A comparison's lines as a screen reader reads them: as text, each removed line after "Removed: " and
// each added one after "Added: " (DiffReading), where the eye tells them by their colours. Offsets, the
// caret and selections count in that text. Its lines are those shown, wrapped at the box's width, as a
// text box's are, so the caret's Down goes one shown line at a time and says that line.
//
// The word that tells a change is heard once, at the start of the change's first shown line; the lines
// it wraps onto read its words alone. The word is part of the text, once per changed line, so that every
// answer's words are the text between its offsets: a screen reader places the caret, reads by words and
// shows braille from those offsets, which a word added to each shown line's answer alone would throw off
// by its length. A line not written yet (the box writes its lines a slice at a time) has no layout and is
// read whole, its word first.
class DiffTextAccessible : public TextDocumentAccessible {
public:
    // Has every DiffTextEdit read so.
    static void install();

    explicit DiffTextAccessible(DiffTextEdit* edit);

protected:
    QString plainText() const override { return m_reading.text(); }
    AccessibleTextBoundaries::ShownLineAt shownLines() const override;
    int plainOffset(int documentPosition) const override;
    int documentPosition(int plainOffset) const override;
    // The word that tells a change is read before the first character of its line, and has its place.
    int characterPosition(int offset) const override { return documentPosition(offset); }

private:
    // The shown line that holds the character at a read offset, with the word before it and its line feed;
    // none for a line not written yet.
    AccessibleTextBoundaries::Range lineAround(int offset) const;

    DiffReading m_reading;
};
