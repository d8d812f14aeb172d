#pragma once

#include "ui/accessibility/TextDocumentAccessible.h"

class TokenTextView;

// The prompt body as a screen reader reads it: its plain text, every token read as the placeholder it
// stands for ("Hello {{name}}, …"), where a text box's interface would read the document's object
// character. Offsets, the caret, selections and the lines shown count in that plain text; edits made
// through it go in as a paste would.
class TokenTextAccessible : public TextDocumentAccessible {
public:
    // Has every TokenTextView read so.
    static void install();

    explicit TokenTextAccessible(TokenTextView* view);

protected:
    QString plainText() const override;
    int plainOffset(int documentPosition) const override;
    int documentPosition(int plainOffset) const override;
    void replacePlainText(int start, int end, const QString& text) override;

private:
    TokenTextView* view() const;
};
