#pragma once

#include "logic/store/RecordPointers.h"
#include "ui/library/TagEditorView.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class ModelContext;
class QHBoxLayout;
class QScrollArea;
class ToastManager;

// A capsule-shaped chip of the tag selector: a tag's coloured dot and name, or the "Create Tag"
// chip with a plus. A tag chip is a toggle, checked while its tag is selected, and then filled a
// little more and outlined. A click, Space or an assistive tool's Toggle action flips it, and each of
// them emits selectedByUser once; setSelectedTag shows a selection without it.
class TagChip : public QAbstractButton {
    Q_OBJECT

public:
    // A chip for a tag.
    TagChip(TagPtr tag, QWidget* parent = nullptr);
    // A chip with a symbol and a text (the "Create Tag" chip).
    TagChip(const QString& symbol, const QString& text, QWidget* parent = nullptr);

    const TagPtr& tag() const { return m_tag; }
    bool isSelectedTag() const { return isChecked(); }
    void setSelectedTag(bool selected);
    // The capsule's fill and outline opacities of the primary colour.
    qreal fillOpacity() const;
    qreal strokeOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void selectedByUser(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TagPtr m_tag;
    QString m_symbol;
    bool m_settingQuietly = false;
};

// The "Tags" row at the bottom of the prompt editor: one chip per tag of the library, which a click,
// Space or a screen reader's Toggle action adds to or removes from the prompt's selection, or, while
// there is no tag at all, a "Create Tag" chip that opens the tag editor; the tag made there is
// selected at once. The selector only edits the selection it is given; the editor applies it to the
// prompt when it saves.
class TagSelectorView : public QWidget {
    Q_OBJECT

public:
    TagSelectorView(ModelContext& context, ToastManager& toasts, QWidget* parent = nullptr);

    // Every tag of the library, in the order to show them.
    void setTags(const QList<TagPtr>& tags);
    const QList<TagPtr>& tags() const { return m_tags; }

    // The selected tags. Membership is the record itself, never an equal-looking one.
    void setSelection(const QList<TagPtr>& selection);
    const QList<TagPtr>& selection() const { return m_selection; }
    bool isSelected(const TagPtr& tag) const { return m_selection.contains(tag); }
    // Removes a selected tag from the selection, or adds an unselected one.
    void toggleTag(const TagPtr& tag);

    // Opens the tag editor for a new tag over this selector's window.
    void presentTagEditor();
    TagEditorView* tagEditor() const { return m_tagEditor; }

    QList<TagChip*> tagChips() const;
    TagChip* createTagChip() const { return m_createChip; }

    static constexpr int rowHeight = 44;

Q_SIGNALS:
    void selectionChanged(const QList<TagPtr>& selection);

private:
    void rebuildChips();
    void refreshSelection();
    void setTagSelected(const TagPtr& tag, bool selected);
    void changeSelection(const QList<TagPtr>& selection);

    ModelContext& m_context;
    ToastManager& m_toasts;
    QList<TagPtr> m_tags;
    QList<TagPtr> m_selection;

    QWidget* m_emptyRow = nullptr;
    TagChip* m_createChip = nullptr;
    QScrollArea* m_chipScroll = nullptr;
    QHBoxLayout* m_chipLayout = nullptr;
    QList<TagChip*> m_chips;
    QPointer<TagEditorView> m_tagEditor;
};
