#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoreError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class ModelContext;
class UserDefaults;

// What became of a save or a delete asked of the prompt editor.
struct PromptEditorWriteResult {
    enum class Status {
        Ignored,   // nothing to do: a blank title or body, or no prompt to delete
        Succeeded, // the store holds the change
        Failed     // the store refused it; `error` says why
    };
    Status status = Status::Ignored;
    std::optional<StoreError> error;
};

// The state of the prompt editor sheet and its save road, apart from drawing it: the title, body and
// tag selection being edited, the prompt they belong to (none while a new prompt is created), and the
// save and delete of that prompt. Nothing reaches the record before save(); a save of a changed title
// or body first keeps the stored state as a version.
class PromptEditorViewModel : public QObject {
    Q_OBJECT

public:
    // `initialPrompt` null: a new prompt is being created. Otherwise its title, body and tags are loaded.
    PromptEditorViewModel(ModelContext& context, UserDefaults& defaults, PromptPtr initialPrompt,
                          QObject* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    const QString& body() const { return m_body; }
    void setBody(const QString& body);

    // The ticked tags, in the order they were ticked. Membership is the record itself.
    const QList<TagPtr>& selectedTags() const { return m_selectedTags; }
    void setSelectedTags(const QList<TagPtr>& tags);
    bool isSelected(const TagPtr& tag) const { return m_selectedTags.contains(tag); }

    // The prompt being edited; null while a new one is being created.
    const PromptPtr& editingPrompt() const { return m_editingPrompt; }
    bool isCreating() const { return !m_editingPrompt; }

    // Every live tag of the library, by name as a person sorts them; the tags the selector offers.
    QList<TagPtr> allTags() const;

    // A title and a body that are not blank once white space and line breaks are trimmed.
    bool canSave() const;
    // A body that is not blank.
    bool canCopy() const;
    // An edited prompt with stored versions.
    bool hasVersions() const;
    // What the editor holds differs from what is stored: the title or body as typed (not trimmed), or
    // the set of ticked tags that still exist. For a new prompt, anything typed or ticked.
    bool hasUnsavedChanges() const;

    // Copies the edited prompt's title, body and tags into the editor, dropping what was typed.
    void loadPrompt();

    // Trims title and body and writes them with the selected tags that still exist, in name order.
    // Editing: when the trimmed title or body differs from the stored text, the stored state is first
    // kept as a version (at most "versionHistoryLimit" are kept); updatedAt is stamped on every save.
    // Creating: inserts a new prompt. A failed save is logged and undoes exactly its own changes to the
    // records (other pending changes stay); what was typed stays in the editor for a retry or Cancel.
    PromptEditorWriteResult save();
    // Deletes the edited prompt with its versions and saves. When the save fails, the failure is logged
    // and the delete alone is undone, so the prompt is there again as it was.
    PromptEditorWriteResult deletePrompt();

    // The placeholders the fill-in sheet asks for before Copy, or none when the body is copied as it
    // is (no placeholders, or "enableVariableSubstitution" off).
    QStringList variablesToFill() const;
    // The confirmation of a copy, naming the title as typed.
    QString copiedMessage() const;

Q_SIGNALS:
    // The title, body, selection, mode or the prompt's versions changed.
    void changed();
    // The library's tags may have changed (one was added, renamed or deleted).
    void tagsChanged();
    // A new prompt was created and stored.
    void promptCreated(const PromptPtr& prompt);

private:
    QList<TagPtr> resolvedTags() const;

    ModelContext& m_context;
    UserDefaults& m_defaults;
    PromptPtr m_initialPrompt;
    PromptPtr m_editingPrompt;
    QString m_title;
    QString m_body;
    QList<TagPtr> m_selectedTags;
};
