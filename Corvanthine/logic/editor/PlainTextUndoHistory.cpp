/*
 * Keeps undo and redo as lists of Step edits of plain text, each a position with the text removed
 * and the text inserted there. recordEdit derives a step from two texts with stepBetween and,
 * unless the edit stands alone, lets joinLastStep merge it into the open last step. undo and redo
 * move steps between the two lists, check that the current text still matches before replacing,
 * and close the last step.
 */
#include "logic/editor/PlainTextUndoHistory.h"

#include <algorithm>

PlainTextUndoHistory::Step PlainTextUndoHistory::stepBetween(const QString& before, const QString& after,
                                                             qsizetype caretAfter) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;

    // A pure insertion or deletion may fit at several offsets ("a" typed next to "a"); of those, take
    // the one the caret points at.
    if (prefix + suffix >= shorter && before.size() != after.size()) {
        const qsizetype length = std::abs(after.size() - before.size());
        const qsizetype lowest = shorter - suffix;
        const qsizetype wanted = after.size() > before.size() ? caretAfter - length : caretAfter;
        const qsizetype position = std::clamp(wanted, lowest, prefix);
        if (after.size() > before.size())
            return {position, {}, after.mid(position, length)};
        return {position, before.mid(position, length), {}};
    }
    // Limited so that no character counts in both prefix and suffix, which would give the removed
    // or inserted text a negative length.
    suffix = std::min(suffix, shorter - prefix);
    return {prefix, before.mid(prefix, before.size() - prefix - suffix),
            after.mid(prefix, after.size() - prefix - suffix)};
}

bool PlainTextUndoHistory::joinLastStep(const Step& step) {
    if (!m_lastStepOpen || m_undo.isEmpty())
        return false;
    Step& last = m_undo.last();
    // Typing: an insertion that starts where the last inserted run ends extends that run.
    if (step.removed.isEmpty() && !last.inserted.isEmpty() && step.position == last.position + last.inserted.size()) {
        last.inserted += step.inserted;
        return true;
    }
    if (step.inserted.isEmpty() && last.inserted.isEmpty()) {
        if (step.position + step.removed.size() == last.position) { // Backspace
            // Removing "c" at 2 and then "b" at 1 leaves one step at 1 that removed "bc".
            last.position = step.position;
            last.removed.prepend(step.removed);
            return true;
        }
        if (step.position == last.position) { // Delete
            last.removed += step.removed;
            return true;
        }
    }
    return false;
}

void PlainTextUndoHistory::recordEdit(const QString& before, const QString& after, qsizetype caretAfter,
                                      bool standsAlone) {
    if (before == after)
        return;
    const Step step = stepBetween(before, after, caretAfter);
    // Any new edit drops the redo steps, since they no longer fit the text.
    m_redo.clear();
    if (standsAlone || !joinLastStep(step))
        m_undo.append(step);
    // A step that stands alone also stays closed, so the next edit starts a new step.
    m_lastStepOpen = !standsAlone;
}

std::optional<PlainTextUndoHistory::Restored> PlainTextUndoHistory::undo(const QString& current) {
    if (m_undo.isEmpty())
        return std::nullopt;
    const Step step = m_undo.takeLast();
    // The step's inserted text must sit at its position in current; if it does not, the history no
    // longer describes this text and is dropped.
    if (QStringView(current).mid(step.position, step.inserted.size()) != step.inserted) {
        clear();
        return std::nullopt;
    }
    m_redo.append(step);
    // Closed so that typing after an undo or redo starts a step of its own.
    m_lastStepOpen = false;
    QString text = current;
    text.replace(step.position, step.inserted.size(), step.removed);
    // The caret goes after the restored removed text.
    return Restored{text, step.position + step.removed.size()};
}

std::optional<PlainTextUndoHistory::Restored> PlainTextUndoHistory::redo(const QString& current) {
    if (m_redo.isEmpty())
        return std::nullopt;
    const Step step = m_redo.takeLast();
    if (QStringView(current).mid(step.position, step.removed.size()) != step.removed) {
        clear();
        return std::nullopt;
    }
    m_undo.append(step);
    m_lastStepOpen = false;
    QString text = current;
    text.replace(step.position, step.removed.size(), step.inserted);
    return Restored{text, step.position + step.inserted.size()};
}

void PlainTextUndoHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_lastStepOpen = false;
}
