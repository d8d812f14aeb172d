#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoreError.h"

#include <QString>
#include <functional>
#include <optional>

class ModelContext;

// What the tag editor edits and how it saves: a new tag, or the tag handed in. Names are trimmed of
// white space and line breaks and need not be unique; the colour is kept exactly as chosen.
class TagEditorModel {
public:
    // Told of a newly created tag, after it was inserted and before the store is saved.
    using OnSave = std::function<void(const TagPtr&)>;

    TagEditorModel(ModelContext& context, TagPtr initialTag = {}, OnSave onSave = {});

    // Takes the name and colour of the tag handed in; the editor calls it when it is shown.
    void load();

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& colorHex() const { return m_colorHex; }
    void setColorHex(const QString& colorHex) { m_colorHex = colorHex; }
    // The tag being edited once loaded; null for a new tag.
    const TagPtr& editingTag() const { return m_editingTag; }

    QString trimmedName() const;
    // A blank name cannot be saved.
    bool canSave() const { return !trimmedName().isEmpty(); }
    // The name or colour differs from the loaded tag's; for a new tag, a name typed or another colour
    // chosen. Nothing before load().
    bool hasUnsavedChanges() const;

    // Updates the edited tag, or creates and inserts a new one, then saves the store. A failed save
    // is logged and returned; the change stays pending, and saving again retries it with the
    // same tag (a tag created by the failed attempt is not inserted a second time).
    std::optional<StoreError> saveTag();

private:
    ModelContext& m_context;
    TagPtr m_initialTag;
    OnSave m_onSave;
    QString m_name;
    QString m_colorHex;
    TagPtr m_editingTag;
    TagPtr m_createdTag; // the new tag of an earlier attempt whose save failed
};
