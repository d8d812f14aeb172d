#include "ui/history/DiffTextAccessible.h"

#include "ui/history/DiffTextEdit.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

QAccessibleInterface* diffTextFactory(const QString&, QObject* object) {
    auto* edit = qobject_cast<DiffTextEdit*>(object);
    return edit ? new DiffTextAccessible(edit) : nullptr;
}

} // namespace

void DiffTextAccessible::install() {
    QAccessible::installFactory(diffTextFactory);
}

DiffTextAccessible::DiffTextAccessible(DiffTextEdit* edit)
    : TextDocumentAccessible(edit)
    , m_reading(edit->lines()) {}

int DiffTextAccessible::plainOffset(int documentPosition) const {
    return int(m_reading.readOffset(documentPosition));
}

int DiffTextAccessible::documentPosition(int plainOffset) const {
    // The lines are written a slice at a time: a line not written yet has no place in the document.
    return std::min(int(m_reading.shownPosition(plainOffset)), document()->characterCount() - 1);
}

AccessibleTextBoundaries::ShownLineAt DiffTextAccessible::shownLines() const {
    return [this](int offset) { return lineAround(offset); };
}

AccessibleTextBoundaries::Range DiffTextAccessible::lineAround(int offset) const {
    // A line not written yet has no place in the document: no shown line is known there.
    const int position = int(m_reading.shownPosition(offset));
    if (position >= document()->characterCount())
        return {};
    const QTextBlock block = document()->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    const AccessibleTextBoundaries::Range line = shownLine(block, position);
    // The first shown line starts with the word that tells the change, read after the line feed before it;
    // the last ends with the line's own line feed, which every line has, the last one written included.
    const int start = line.start > block.position() ? plainOffset(line.start)
                      : block.position() == 0       ? 0
                                                    : plainOffset(block.position() - 1) + 1;
    return {start, plainOffset(line.end) + (line.end >= blockEnd ? 1 : 0)};
}
