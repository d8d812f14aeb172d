#pragma once

#include "logic/history/DiffReading.h"

#include <QAccessibleWidget>

class DiffTextEdit;

// A comparison's lines as a screen reader reads them: as text, read-only, each removed line after
// "Removed: " and each added one after "Added: " (DiffReading), where the eye tells them by their colours.
// Offsets, the caret and selections count in that text; its units are found by AccessibleTextBoundaries,
// lines being the comparison's lines.
class DiffTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // Has every DiffTextEdit read so.
    static void install();

    explicit DiffTextAccessible(DiffTextEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    DiffTextEdit* edit() const;
    int readOffset(int position) const { return int(m_reading.readOffset(position)); }
    int shownPosition(int offset) const { return int(m_reading.shownPosition(offset)); }
    // -2 stands for the caret's offset.
    int resolved(int offset) const;

    DiffReading m_reading;
};
