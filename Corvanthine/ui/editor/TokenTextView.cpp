#include "ui/editor/TokenTextView.h"

#include "ui/editor/TokenTextAccessible.h"
#include "ui/kit/SemanticStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextObjectInterface>
#include <cmath>

namespace {

// A token is one U+FFFC character whose format carries the placeholder; a line break other than "\n"
// is remembered on the paragraph it starts, so "\r\n" and the like read back as written.
constexpr int tokenObjectType = QTextFormat::UserObject + 1;
constexpr int tokenNameProperty = QTextFormat::UserProperty + 1;
constexpr int tokenPlaceholderProperty = QTextFormat::UserProperty + 2;
constexpr int lineBreakProperty = QTextFormat::UserProperty + 3;

constexpr qreal tokenPadding = 8;
constexpr qreal pillInset = 1; // above and below the pill, so tokens on neighbouring lines never touch
constexpr qreal dotSize = 6;
constexpr qreal dotSpacing = 6;

bool isReturnKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isShiftOnly(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// Sizes, drawing and colours of the tokens; it reads the view's palette as it paints, so a token
// follows the appearance like the text around it.
class VariableTokenCell : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit VariableTokenCell(TokenTextView* view)
        : QObject(view)
        , m_view(view) {}

    // As high as a line of the body's text: aligned to the line's top, the token fills the line from the
    // text's ascent to its descent and never makes the line taller.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const qreal nameWidth = QFontMetricsF(m_view->tokenNameFont()).horizontalAdvance(nameOf(format));
        return {std::ceil(nameWidth) + 2 * tokenPadding + dotSize + dotSpacing, m_view->tokenHeight()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override {
        const QPalette& palette = m_view->palette();
        const QColor accent = toneColor(palette, Tone::Accent);
        const QRectF pill = rect.adjusted(0, pillInset, 0, -pillInset);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter->fillPath(capsule, withOpacity(accent, 0.12));
        // Half a pixel in, so the one-pixel outline falls on whole pixels instead of blurring over two.
        const QRectF outline = pill.adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath ring;
        ring.addRoundedRect(outline, outline.height() / 2, outline.height() / 2);
        painter->strokePath(ring, QPen(withOpacity(accent, 0.18), 1));

        const QRectF dot(pill.left() + tokenPadding, pill.center().y() - dotSize / 2, dotSize, dotSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawEllipse(dot);

        // The name stands on the baseline of the text around the token.
        painter->setFont(m_view->tokenNameFont());
        painter->setPen(toneColor(palette, Tone::Primary));
        const qreal baseline = rect.top() + QFontMetricsF(m_view->font()).ascent();
        painter->drawText(QPointF(dot.right() + dotSpacing, baseline), nameOf(format));
        painter->restore();
    }

private:
    static QString nameOf(const QTextFormat& format) { return format.stringProperty(tokenNameProperty); }

    TokenTextView* m_view;
};

// The font of a token's name: 12 where the desktop's body text is 13, medium weight.
QFont nameFontFor(const QFont& systemFont) {
    QFont font = systemFont;
    if (systemFont.pointSizeF() > 0)
        font.setPointSizeF(systemFont.pointSizeF() * 12.0 / 13.0);
    else
        font.setPixelSize(qMax(1, qRound(systemFont.pixelSize() * 12.0 / 13.0)));
    font.setWeight(QFont::Medium);
    // Complete as it stands: a painter would otherwise fill the unset family from the view's own
    // monospaced font, and the name would no longer fit the width it was measured at.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

// The body text: the monospaced system font at the size of the desktop's body text, regular weight.
QFont bodyFontFor(const QFont& systemFont) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (systemFont.pointSizeF() > 0)
        font.setPointSizeF(systemFont.pointSizeF());
    else
        font.setPixelSize(systemFont.pixelSize());
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

TokenTextView::TokenTextView(QWidget* parent)
    : QTextEdit(parent)
    , m_tokenNameFont(nameFontFor(font())) {
    TokenTextAccessible::install();
    setFont(bodyFontFor(font()));
    setAcceptRichText(false);
    // QTextDocument's own undo would also replay the token rebuilding step by step; the view keeps its
    // own history of plain-text edits instead.
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDocumentMargin(8);
    // Clear: the editor draws the text background behind the view.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    document()->documentLayout()->registerHandler(tokenObjectType, new VariableTokenCell(this));

    connect(this, &QTextEdit::textChanged, this, &TokenTextView::documentEdited);
    // Text typed right after a token would otherwise take the token's format (without its object type).
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
        if (format.hasProperty(tokenNameProperty) && !textCursor().hasSelection())
            setCurrentCharFormat(QTextCharFormat());
    });
}

qreal TokenTextView::tokenHeight() const {
    return QFontMetricsF(font()).height();
}

void TokenTextView::setPlainText(const QString& text) {
    if (text == m_layout.plainText())
        return;
    TokenizedText wanted = TokenizedText::fromPlainText(text);
    replaceDifference(readDocument(), wanted);
    m_layout = std::move(wanted);
    m_history.clear();
    m_nextEditStandsAlone = false;
    placeCaret(0, 0);
}

void TokenTextView::undo() {
    restore(m_history.undo(m_layout.plainText()));
}

void TokenTextView::redo() {
    restore(m_history.redo(m_layout.plainText()));
}

void TokenTextView::restore(const std::optional<PlainTextUndoHistory::Restored>& restored) {
    if (!restored)
        return;
    TokenizedText wanted = TokenizedText::fromPlainText(restored->text);
    replaceDifference(readDocument(), wanted);
    m_layout = std::move(wanted);
    placeCaret(restored->caret, restored->caret);
    ensureCursorVisible();
    Q_EMIT plainTextChanged(m_layout.plainText());
}

TokenizedText TokenTextView::readDocument() const {
    TokenizedText layout;
    const QTextBlock first = document()->begin();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block != first) {
            const QVariant separator = block.blockFormat().property(lineBreakProperty);
            layout.appendLineBreak(separator.isValid() ? separator.toString() : QStringLiteral("\n"));
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != tokenObjectType) {
                layout.appendText(text);
                continue;
            }
            // Equal tokens side by side share one fragment.
            const QString name = format.stringProperty(tokenNameProperty);
            const QString placeholder = format.stringProperty(tokenPlaceholderProperty);
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i) == QChar::ObjectReplacementCharacter)
                    layout.appendToken(name, placeholder);
                else
                    layout.appendText(QStringView(text).mid(i, 1));
            }
        }
    }
    return layout;
}

void TokenTextView::documentEdited() {
    if (m_isProgrammaticChange)
        return;
    const bool standsAlone = std::exchange(m_nextEditStandsAlone, false);
    const TokenizedText current = readDocument();
    const bool changed = current.plainText() != m_layout.plainText();

    // The caret is noted as a plain offset: when a placeholder before it turns into a token, or a token
    // falls back to text, it stays where the user was typing.
    const QTextCursor cursor = textCursor();
    const qsizetype anchor = current.plainOffset(cursor.anchor());
    const qsizetype position = current.plainOffset(cursor.position());
    if (changed)
        m_history.recordEdit(m_layout.plainText(), current.plainText(), position, standsAlone);

    m_layout = TokenizedText::fromPlainText(current.plainText());
    if (replaceDifference(current, m_layout))
        placeCaret(anchor, position);
    if (changed)
        Q_EMIT plainTextChanged(m_layout.plainText());
}

bool TokenTextView::replaceDifference(const TokenizedText& current, const TokenizedText& wanted) {
    const TokenizedText::Change change = current.changeTo(wanted);
    if (change.isEmpty())
        return false;
    const QScopedValueRollback<bool> programmatic(m_isProgrammaticChange, true);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(int(change.position));
    cursor.setPosition(int(change.position + change.removedLength), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    insertPieces(cursor, wanted, wanted.piecesBetween(change.position, change.position + change.insertedLength));
    cursor.endEditBlock();
    return true;
}

void TokenTextView::insertPieces(QTextCursor& cursor, const TokenizedText& layout,
                                 const QList<TokenizedText::Piece>& pieces) {
    for (const TokenizedText::Piece& piece : pieces) {
        const QString text = layout.plainTextOf(piece).toString();
        switch (piece.kind) {
        case TokenizedText::PieceKind::Text:
            cursor.insertText(text, QTextCharFormat());
            break;
        case TokenizedText::PieceKind::Token: {
            QTextCharFormat token;
            token.setObjectType(tokenObjectType);
            token.setProperty(tokenNameProperty, piece.name);
            token.setProperty(tokenPlaceholderProperty, text);
            token.setVerticalAlignment(QTextCharFormat::AlignTop);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), token);
            break;
        }
        case TokenizedText::PieceKind::LineBreak: {
            QTextBlockFormat paragraph;
            if (text != u"\n")
                paragraph.setProperty(lineBreakProperty, text);
            cursor.insertBlock(paragraph, QTextCharFormat());
            break;
        }
        }
    }
}

void TokenTextView::placeCaret(qsizetype plainAnchor, qsizetype plainPosition) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(m_layout.documentPosition(plainAnchor)));
    cursor.setPosition(int(m_layout.documentPosition(plainPosition)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool TokenTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

QMimeData* TokenTextView::createMimeDataFromSelection() const {
    // Read from the document itself: the selection may be asked for while an edit is under way.
    const TokenizedText layout = readDocument();
    const QTextCursor cursor = textCursor();
    const qsizetype from = layout.plainOffset(cursor.selectionStart());
    const qsizetype to = layout.plainOffset(cursor.selectionEnd());
    auto* data = new QMimeData;
    data->setText(layout.plainText().mid(from, to - from));
    return data;
}

void TokenTextView::insertFromMimeData(const QMimeData* source) {
    // Plain text only: rich text could bring images and make the document load files they refer to,
    // and an object character of another program would stay in the body as an invisible U+FFFC.
    if (canInsertFromMimeData(source))
        pastePlainText(source->text());
}

void TokenTextView::replacePlainText(qsizetype from, qsizetype to, const QString& text) {
    if (isReadOnly())
        return;
    const TokenizedText layout = readDocument();
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(layout.documentPosition(from)));
    cursor.setPosition(int(layout.documentPosition(to)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    pastePlainText(text);
}

void TokenTextView::pastePlainText(QString text) {
    text.remove(QChar::ObjectReplacementCharacter);
    QTextCursor cursor = textCursor();
    if (text.isEmpty() && !cursor.hasSelection())
        return;
    m_nextEditStandsAlone = true;
    const TokenizedText pasted = TokenizedText::fromPlainText(text);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertPieces(cursor, pasted, pasted.pieces());
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool TokenTextView::event(QEvent* event) {
    // Return belongs to the window (the editor's default button, or a shortcut on it).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isReturnKey(key) && !isShiftOnly(key)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TokenTextView::keyPressEvent(QKeyEvent* event) {
    // Tab types a tab into the body; with Ctrl held it moves the focus on (or, with Shift, back), as
    // QTextEdit itself would not.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redo();
        event->accept();
        return;
    }
    if (isReturnKey(event)) {
        if (!isShiftOnly(event)) {
            event->ignore();
            return;
        }
        // A new paragraph, read back as "\n" (QTextEdit's own Shift+Return would insert U+2028).
        m_nextEditStandsAlone = true;
        QTextCursor cursor = textCursor();
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TokenTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    // The menu's Undo and Redo would ask the document, whose own history is off.
    const auto rewire = [this](QAction* action, bool enabled, void (TokenTextView::*step)()) {
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, step);
        action->setEnabled(enabled);
    };
    for (QAction* action : menu->actions()) {
        if (action->objectName() == u"edit-undo")
            rewire(action, isUndoAvailable(), &TokenTextView::undo);
        else if (action->objectName() == u"edit-redo")
            rewire(action, isRedoAvailable(), &TokenTextView::redo);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

#include "TokenTextView.moc"
