/*
 * Registers a QAccessible factory that gives each TokenTextView this interface, whose overrides
 * answer through the view's readDocument() mapping between document positions and plain-text
 * offsets.
 */
#include "ui/editor/TokenTextAccessible.h"

#include "ui/editor/TokenTextView.h"

namespace {

QAccessibleInterface* tokenTextFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<TokenTextView*>(object);
    // Returns null for any other object, so that object gets the interface of some other factory
    // instead.
    return view ? new TokenTextAccessible(view) : nullptr;
}

} // namespace

void TokenTextAccessible::install() {
    QAccessible::installFactory(tokenTextFactory);
}

TokenTextAccessible::TokenTextAccessible(TokenTextView* view)
    : TextDocumentAccessible(view) {}

TokenTextView* TokenTextAccessible::view() const {
    // The cast holds because the factory only builds this interface for a TokenTextView.
    return static_cast<TokenTextView*>(widget());
}

QString TokenTextAccessible::plainText() const {
    return view()->readDocument().plainText();
}

int TokenTextAccessible::plainOffset(int documentPosition) const {
    return int(view()->readDocument().plainOffset(documentPosition));
}

int TokenTextAccessible::documentPosition(int plainOffset) const {
    return int(view()->readDocument().documentPosition(plainOffset));
}

void TokenTextAccessible::replacePlainText(int start, int end, const QString& text) {
    // Goes through the view, so the edit takes the same path as a paste.
    view()->replacePlainText(start, end, text);
}
