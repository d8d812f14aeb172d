/*
 * Backs the tag editor. The constructor seeds the colour from the tag handed in, or the default
 * for a new tag. load() copies that tag's name and colour and marks it as the tag being edited,
 * and the setters change the pending values. saveTag() writes those values into the edited tag or
 * a new one, then saves the store through the shared ModelContext. hasUnsavedChanges() compares
 * against the loaded tag, or against a blank name and the default colour.
 */
#include "logic/library/TagEditorModel.h"

#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/prompts/Tag.h"
#include "logic/prompts/TagColorPalette.h"
#include "logic/store/ModelContext.h"

TagEditorModel::TagEditorModel(ModelContext& context, TagPtr initialTag, OnSave onSave)
    : m_context(context)
    , m_initialTag(std::move(initialTag))
    , m_onSave(std::move(onSave))
    , m_colorHex(m_initialTag ? m_initialTag->colorHex() : defaultTagColorHex) {}

void TagEditorModel::load() {
    if (!m_initialTag)
        return;
    m_name = m_initialTag->name();
    m_colorHex = m_initialTag->colorHex();
    m_editingTag = m_initialTag;
}

bool TagEditorModel::hasUnsavedChanges() const {
    if (m_editingTag)
        return m_name != m_editingTag->name() || m_colorHex != m_editingTag->colorHex();
    if (m_initialTag)
        return false; // not loaded yet: nothing was typed
    // The name is compared untrimmed, so typing only spaces already counts as a change for a new
    // tag.
    return !m_name.isEmpty() || m_colorHex != defaultTagColorHex;
}

QString TagEditorModel::trimmedName() const {
    // QString::trimmed() takes the Unicode white space and line breaks from both ends.
    return m_name.trimmed();
}

std::optional<StoreError> TagEditorModel::saveTag() {
    const QString name = trimmedName();
    if (m_editingTag) {
        Logger::data().info(QStringLiteral("Updating tag: '%1'"), {LogArgument::publicText(name)});
        m_editingTag->update(name, m_colorHex);
    } else {
        Logger::data().info(QStringLiteral("Creating new tag: '%1'"), {LogArgument::publicText(name)});
        // An earlier failed save left this tag inserted and already reported, so it is reused
        // rather than inserted again and m_onSave is not called twice.
        if (m_createdTag) {
            m_createdTag->setName(name);
            m_createdTag->setColorHex(m_colorHex);
        } else {
            m_createdTag = std::make_shared<Tag>(name, m_colorHex);
            m_context.insert(m_createdTag);
            if (m_onSave)
                m_onSave(m_createdTag);
        }
    }

    if (auto error = m_context.save()) {
        logDataError(QStringLiteral("saving tag"), error->description);
        return error;
    }
    Logger::data().info(QStringLiteral("Tag saved successfully"));
    // This is cleared only on success. m_editingTag stays null, so saving this editor again
    // creates another tag.
    m_createdTag.reset();
    return std::nullopt;
}
