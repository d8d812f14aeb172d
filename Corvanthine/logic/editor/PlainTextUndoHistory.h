#pragma once

#include <QList>
#include <QString>
#include <optional>

// The undo and redo history of an editor whose document is rebuilt from its plain text, kept as edits
// of that plain text so stepping back can never leave the document half rebuilt. Typing and deleting
// that carry on where the previous step ended join that step, as in any text editor, so one undo
// takes back a typed run of text.
class PlainTextUndoHistory {
public:
    struct Restored {
        QString text;
        qsizetype caret = 0;
    };

    // Records the edit that turned `before` into `after`. `caretAfter`, the caret's plain offset after
    // the edit, tells where an edit stands when the texts alone leave it open (typing "a" next to "a").
    // An edit that `standsAlone` (a paste, a new line) is a step of its own that nothing joins.
    void recordEdit(const QString& before, const QString& after, qsizetype caretAfter, bool standsAlone = false);

    // The text before the last step, and where the caret goes; nothing when there is no step, or when
    // `current` is not the text the step left (then the history is dropped rather than applied wrongly).
    std::optional<Restored> undo(const QString& current);
    std::optional<Restored> redo(const QString& current);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void clear();

private:
    struct Step {
        qsizetype position = 0;
        QString removed;
        QString inserted;
    };

    static Step stepBetween(const QString& before, const QString& after, qsizetype caretAfter);
    bool joinLastStep(const Step& step);

    QList<Step> m_undo;
    QList<Step> m_redo;
    bool m_lastStepOpen = false;
};
