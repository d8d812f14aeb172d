/*
 * Maps the view model's filtered prompts onto list rows, with up to two header rows interleaved,
 * answers the roles the list draws from, and mirrors the view model's selection. All row
 * arithmetic derives from count() and pinnedCount() as they are at the time of the call. The model
 * resets on rowsChanged, and when the selection moves it refreshes SelectedRole on just the two
 * affected rows.
 */
#include "logic/quickaccess/QuickAccessListModel.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptRowDescription.h"
#include "logic/prompts/Tag.h"
#include "logic/quickaccess/QuickAccessViewModel.h"

#include <QVariantMap>

namespace {

// Caps the tags named in the accessible description and those in TagsRole alike; HasTagsRole still
// looks at all of them.
constexpr int shownTagCount = 3;

} // namespace

QuickAccessListModel::QuickAccessListModel(QuickAccessViewModel& viewModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewModel(viewModel)
    , m_selectedIndex(viewModel.selectedIndex()) {
    connect(&viewModel, &QuickAccessViewModel::rowsChanged, this, [this] {
        // The selection copy is refreshed between the start and the end of the reset, so views
        // rereading SelectedRole afterwards see the new index.
        beginResetModel();
        m_selectedIndex = m_viewModel.selectedIndex();
        endResetModel();
    });
    connect(&viewModel, &QuickAccessViewModel::selectedIndexChanged, this, [this](int selected) {
        // The old row must be found before m_selectedIndex changes; an index outside the rows maps
        // to -1 and is skipped.
        const int previousRow = rowOfPromptIndex(m_selectedIndex);
        m_selectedIndex = selected;
        for (const int row : {previousRow, rowOfPromptIndex(selected)}) {
            if (row >= 0)
                Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
        }
    });
}

bool QuickAccessListModel::hasPinnedHeader() const {
    return m_viewModel.pinnedCount() > 0;
}

bool QuickAccessListModel::hasAllPromptsHeader() const {
    return hasPinnedHeader() && m_viewModel.count() > m_viewModel.pinnedCount();
}

int QuickAccessListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Example: 5 prompts with 2 pinned give 5 + 1 + 1 = 7 rows; with all 5 pinned only the pinned
    // header is added, giving 6 rows.
    return m_viewModel.count() + (hasPinnedHeader() ? 1 : 0) + (hasAllPromptsHeader() ? 1 : 0);
}

QuickAccessListModel::RowKind QuickAccessListModel::kindOfRow(int row) const {
    if (hasPinnedHeader() && row == 0)
        return RowKind::PinnedHeader;
    // The second header sits right after the pinned rows: with 2 pinned it is row 3.
    if (hasAllPromptsHeader() && row == m_viewModel.pinnedCount() + 1)
        return RowKind::AllPromptsHeader;
    return RowKind::Prompt;
}

int QuickAccessListModel::headerRow(RowKind header) const {
    if (header == RowKind::PinnedHeader)
        return hasPinnedHeader() ? 0 : -1;
    if (header == RowKind::AllPromptsHeader)
        return hasAllPromptsHeader() ? m_viewModel.pinnedCount() + 1 : -1;
    return -1;
}

int QuickAccessListModel::promptIndexOfRow(int row) const {
    if (row < 0 || row >= rowCount() || kindOfRow(row) != RowKind::Prompt)
        return -1;
    if (!hasPinnedHeader())
        return row;
    // With 2 pinned, rows 1 and 2 give indices 0 and 1 (one header above them) and row 4 gives 2
    // (two headers above); row 3 has already returned -1.
    return row <= m_viewModel.pinnedCount() ? row - 1 : row - 2;
}

int QuickAccessListModel::rowOfPromptIndex(int promptIndex) const {
    if (promptIndex < 0 || promptIndex >= m_viewModel.count())
        return -1;
    if (!hasPinnedHeader())
        return promptIndex;
    // The inverse of promptIndexOfRow: with 2 pinned, index 1 goes to row 2 and index 2 to row 4.
    return promptIndex < m_viewModel.pinnedCount() ? promptIndex + 1 : promptIndex + 2;
}

Qt::ItemFlags QuickAccessListModel::flags(const QModelIndex& index) const {
    // Selection is the view model's; the list's own stays out of it.
    return index.isValid() && kindOfRow(index.row()) == RowKind::Prompt ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant QuickAccessListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowKind kind = kindOfRow(index.row());
    // KindRole is answered for every row, headers included.
    if (role == KindRole)
        return int(kind);
    if (kind != RowKind::Prompt) {
        if (role == Qt::DisplayRole)
            return kind == RowKind::PinnedHeader ? QStringLiteral("PINNED") : QStringLiteral("ALL PROMPTS");
        if (role == PromptIndexRole)
            return -1;
        return {};
    }

    // PromptIndexRole and SelectedRole need no prompt, so they are answered before promptAt is
    // called.
    const int promptIndex = promptIndexOfRow(index.row());
    switch (role) {
    case PromptIndexRole:
        return promptIndex;
    case SelectedRole:
        return promptIndex == m_selectedIndex;
    default:
        break;
    }
    const PromptPtr prompt = m_viewModel.promptAt(promptIndex);
    // promptAt gives null for an index outside the rows.
    if (!prompt)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return prompt->title().isEmpty() ? QStringLiteral("Untitled") : prompt->title();
    case Qt::AccessibleDescriptionRole: {
        QStringList tagNames;
        // Names the first three tags in the prompt's own order, the same three that TagsRole
        // shows.
        for (const TagPtr& tag : prompt->tags()) {
            if (tagNames.size() == shownTagCount)
                break;
            tagNames.append(tag->name());
        }
        return promptRowDescription(prompt->isPinned(), tagNames, prompt->bodyBytes());
    }
    case BodyRole:
        return prompt->body();
    case HasTagsRole:
        return !prompt->tags().isEmpty();
    case TagsRole: {
        QVariantList tags;
        for (const TagPtr& tag : prompt->tags()) {
            if (tags.size() == shownTagCount)
                break;
            tags.append(
                QVariantMap{{QStringLiteral("name"), tag->name()}, {QStringLiteral("colorHex"), tag->colorHex()}});
        }
        return tags;
    }
    default:
        return {};
    }
}
