#include "ui/history/DiffTextAccessible.h"

#include "ui/history/DiffTextEdit.h"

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
