#include "logic/editor/PromptEditorViewModel.h"

#include "logic/history/PromptVersionManager.h"
#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/prompts/Placeholders.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/NaturalTextOrder.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ChangeScope.h"
#include "logic/store/ModelContext.h"

#include <algorithm>

PromptEditorViewModel::PromptEditorViewModel(ModelContext& context, UserDefaults& defaults, PromptPtr initialPrompt,
                                             QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_initialPrompt(std::move(initialPrompt)) {
    loadPrompt();
    connect(&m_context, &ModelContext::changed, this, [this] {
        Q_EMIT tagsChanged();
        // A restore in the history sheet adds a version.
        Q_EMIT changed();
    });
}

void PromptEditorViewModel::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void PromptEditorViewModel::setBody(const QString& body) {
    if (body == m_body)
        return;
    m_body = body;
    Q_EMIT changed();
}

void PromptEditorViewModel::setSelectedTags(const QList<TagPtr>& tags) {
    QList<TagPtr> unique;
    for (const TagPtr& tag : tags) {
        if (tag && !unique.contains(tag))
            unique.append(tag);
    }
    if (unique == m_selectedTags)
        return;
    m_selectedTags = unique;
    Q_EMIT changed();
}

QList<TagPtr> PromptEditorViewModel::allTags() const {
    return m_context.fetchTags({}, [](const Tag& a, const Tag& b) { return naturalTextLessThan(a.name(), b.name()); });
}

bool PromptEditorViewModel::canSave() const {
    return !m_title.trimmed().isEmpty() && !m_body.trimmed().isEmpty();
}

bool PromptEditorViewModel::canCopy() const {
    return !m_body.trimmed().isEmpty();
}

bool PromptEditorViewModel::hasVersions() const {
    return m_editingPrompt && !m_editingPrompt->versions().isEmpty();
}

bool PromptEditorViewModel::hasUnsavedChanges() const {
    const QList<TagPtr> selected = resolvedTags();
    if (!m_editingPrompt)
        return !m_title.isEmpty() || !m_body.isEmpty() || !selected.isEmpty();
    const QList<TagPtr> stored = m_editingPrompt->tags();
    const bool sameTags =
        selected.size() == stored.size() &&
        std::all_of(stored.begin(), stored.end(), [&selected](const TagPtr& tag) { return selected.contains(tag); });
    return m_title != m_editingPrompt->title() || m_body != m_editingPrompt->body() || !sameTags;
}

void PromptEditorViewModel::loadPrompt() {
    const PromptPtr prompt = m_initialPrompt ? m_initialPrompt : m_editingPrompt;
    if (!prompt)
        return;
    m_title = prompt->title();
    m_body = prompt->body();
    m_selectedTags = prompt->tags();
    m_editingPrompt = prompt;
    Q_EMIT changed();
}

QList<TagPtr> PromptEditorViewModel::resolvedTags() const {
    // A tag ticked here and deleted elsewhere meanwhile is no longer among the live tags.
    QList<TagPtr> tags = allTags();
    tags.removeIf([this](const TagPtr& tag) { return !m_selectedTags.contains(tag); });
    return tags;
}

PromptEditorWriteResult PromptEditorViewModel::save() {
    const QString title = m_title.trimmed();
    const QString body = m_body.trimmed();
    if (title.isEmpty() || body.isEmpty())
        return {};
    const QList<TagPtr> tags = resolvedTags();

    // A failed save undoes exactly what it did to the records; the typed text stays here for a retry,
    // and no other save (a tag created meanwhile, a later edit) can write the edit the user never saved.
    ChangeScope scope(m_context);
    PromptPtr created;
    if (!m_editingPrompt) {
        created = std::make_shared<Prompt>(title, body, tags);
        m_context.insert(created);
        Logger::data().info(QStringLiteral("New prompt created: '%1'"), {LogArgument::publicText(title)});
    } else {
        Prompt& prompt = *m_editingPrompt;
        const bool unchanged = prompt.title() == title && prompt.body() == body;
        // Before anything is modified, so the version holds the stored title, body and tags.
        if (!unchanged)
            PromptVersionManager().createVersion(prompt, m_context, versionHistoryLimit(m_defaults));
        prompt.update(title, body);
        prompt.updateTags(tags);
    }

    if (auto error = scope.saveOrRevert()) {
        logDataError(QStringLiteral("saving prompt"), error->description);
        return {PromptEditorWriteResult::Status::Failed, error};
    }
    Logger::data().info(QStringLiteral("Prompt saved successfully"));
    if (created)
        Q_EMIT promptCreated(created);
    return {PromptEditorWriteResult::Status::Succeeded, std::nullopt};
}

PromptEditorWriteResult PromptEditorViewModel::deletePrompt() {
    if (!m_editingPrompt)
        return {};
    Logger::data().info(QStringLiteral("Deleting prompt: '%1'"), {LogArgument::publicText(m_editingPrompt->title())});
    // A delete kept pending would hide the prompt everywhere while the editor still shows it, so a
    // failure brings back the prompt and its versions, and nothing else that is pending.
    ChangeScope scope(m_context);
    m_context.remove(m_editingPrompt);
    if (auto error = scope.saveOrRevert()) {
        logDataError(QStringLiteral("deleting prompt"), error->description);
        return {PromptEditorWriteResult::Status::Failed, error};
    }
    Logger::data().info(QStringLiteral("Prompt deleted successfully"));
    return {PromptEditorWriteResult::Status::Succeeded, std::nullopt};
}

QStringList PromptEditorViewModel::variablesToFill() const {
    if (!m_defaults.boolValue(SettingsKeys::enableVariableSubstitution, SettingsDefaults::enableVariableSubstitution))
        return {};
    return extractVariables(m_body);
}

QString PromptEditorViewModel::copiedMessage() const {
    return QStringLiteral("Copied \"") + m_title + QStringLiteral("\" to clipboard");
}
