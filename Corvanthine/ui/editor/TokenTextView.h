#pragma once

#include "logic/editor/PlainTextUndoHistory.h"
#include "logic/editor/TokenizedText.h"

#include <QTextEdit>

class QTextCursor;

// The prompt body's editor: plain text in which every placeholder ({{name}}, {name}) shows as a
// rounded token with a dot and the placeholder's name, which the caret, the selection and Backspace
// treat as one character. What goes in and comes out is always the plain body, placeholders written as
// typed ("{{ name }}" keeps its blanks); copying and dragging give that plain text, and pasting or
// dropping takes plain text only.
//
// Return (without Shift) is left to the window, so the editor's default button gets it; Shift+Return
// starts a new line. Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back. Undo and redo step
// through plain-text edits, so a token always comes back whole.
class TokenTextView : public QTextEdit {
    Q_OBJECT

public:
    explicit TokenTextView(QWidget* parent = nullptr);

    // The body as plain text, tokens written back as their placeholders.
    QString plainText() const { return m_layout.plainText(); }
    // Shows another body (a prompt loaded, a version restored). Nothing happens when it is the body
    // already shown, so the view's own edits echoed back change nothing; otherwise the caret goes to
    // the start, the undo history is dropped and no plainTextChanged is emitted.
    void setPlainText(const QString& text);

    // Replaces the plain text's [from, to) with `text`, as a paste of it there would; a bound inside a
    // placeholder counts as behind it.
    void replacePlainText(qsizetype from, qsizetype to, const QString& text);
    // The document as it stands, tokens and line breaks mapped to the plain text; read afresh, as it
    // may be asked for (by a screen reader) in the middle of an edit.
    TokenizedText readDocument() const;

    // These replace QTextEdit's own, which know nothing of tokens.
    void undo();
    void redo();
    bool isUndoAvailable() const { return m_history.canUndo(); }
    bool isRedoAvailable() const { return m_history.canRedo(); }

    // The font of a token's name; the token is 28 wider than the name drawn in it.
    QFont tokenNameFont() const { return m_tokenNameFont; }
    // A token is as high as a line of text (the body font's ascent and descent), with its name on the
    // text's baseline, so lines with tokens are as high as the others.
    qreal tokenHeight() const;

Q_SIGNALS:
    // After every edit by the user (typing, deleting, pasting, dropping, undo, redo) that changed the body.
    void plainTextChanged(const QString& text);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void documentEdited();
    // The pasted text in place of the selection.
    void pastePlainText(QString text);
    // Makes the document show `wanted`, touching only the range where it differs from `current`.
    bool replaceDifference(const TokenizedText& current, const TokenizedText& wanted);
    void insertPieces(QTextCursor& cursor, const TokenizedText& layout, const QList<TokenizedText::Piece>& pieces);
    void placeCaret(qsizetype plainAnchor, qsizetype plainPosition);
    void restore(const std::optional<PlainTextUndoHistory::Restored>& restored);

    TokenizedText m_layout;
    PlainTextUndoHistory m_history;
    QFont m_tokenNameFont;
    bool m_isProgrammaticChange = false;
    bool m_nextEditStandsAlone = false;
};
