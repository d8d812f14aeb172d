/*
 * Shows the view model's visible rows to Qt item views as a flat list with one column. data()
 * answers each role from the row record the view model already built. Only the selected and copied
 * state is asked for live, by prompt id. On rowsChanged the model resets only when the view
 * model's rows revision has moved. On rowStateChanged it emits dataChanged for the selected and
 * copied roles of each matching row.
 */
#include "logic/library/PromptListModel.h"

#include "logic/library/PromptListViewModel.h"
#include "logic/prompts/PromptRowDescription.h"

#include <QColor>
#include <QVariantList>

// The revision is taken here, so the first rowsChanged after construction resets only if the rows
// have really changed since.
PromptListModel::PromptListModel(PromptListViewModel& viewModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewModel(viewModel)
    , m_rowsRevision(viewModel.rowsRevision()) {
    connect(&viewModel, &PromptListViewModel::rowsChanged, this, [this] {
        // The same rows: the list keeps its layout and draws nothing again.
        if (m_viewModel.rowsRevision() == m_rowsRevision)
            return;
        // Views read the count and data again after endResetModel, so the stored revision is
        // updated between begin and end.
        beginResetModel();
        m_rowsRevision = m_viewModel.rowsRevision();
        endResetModel();
    });
    connect(&viewModel, &PromptListViewModel::rowStateChanged, this, [this](const QUuid& id) {
        // Ids are compared, not records: every row of a prompt with this id changes its look.
        for (int row = 0; row < m_viewModel.count(); ++row) {
            // Scans every shown row, so the cost grows with the number of rows shown.
            if (m_viewModel.rowAt(row).id == id)
                Q_EMIT dataChanged(index(row), index(row), {SelectedRole, CopiedRole});
        }
    });
}

QModelIndex PromptListModel::index(int row, int column, const QModelIndex& parent) const {
    // Only top-level indexes in column 0 with a row in range are valid: with 5 rows, row 5 gives
    // an invalid index.
    if (parent.isValid() || column != 0 || row < 0 || row >= m_viewModel.count())
        return {};
    return createIndex(row, column);
}

int PromptListModel::rowCount(const QModelIndex& parent) const {
    // Any parent item has zero children, which keeps the list flat.
    return parent.isValid() ? 0 : m_viewModel.count();
}

Qt::ItemFlags PromptListModel::flags(const QModelIndex& index) const {
    // The selection is the view model's; the list's own stays out of it.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

const PromptRowData* PromptListModel::rowData(const QModelIndex& index) const {
    // Rejects indexes from another model, and indexes held across a reset whose row is now past
    // the end.
    if (!index.isValid() || index.model() != this || index.row() >= m_viewModel.count())
        return nullptr;
    return &m_viewModel.rowAt(index.row());
}

QVariant PromptListModel::data(const QModelIndex& index, int role) const {
    const PromptRowData* row = rowData(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->title;
    // The description uses only the shown chips, at most shownTagCount of them, not every tag of
    // the prompt.
    case Qt::AccessibleDescriptionRole: {
        QStringList tagNames;
        for (const PromptRowData::Chip& chip : row->chips)
            tagNames.append(chip.name);
        return promptRowDescription(row->isPinned, tagNames, row->body);
    }
    case IdRole:
        return row->id;
    case BodyRole:
        // The stored body is turned into text on each call.
        return row->body.toText();
    case PinnedRole:
        return row->isPinned;
    case TagNamesRole: {
        QStringList names;
        for (const PromptRowData::Chip& chip : row->chips)
            names.append(chip.name);
        return names;
    }
    case TagColorsRole: {
        // Colours follow the chip order, so entry i belongs to name i of TagNamesRole.
        QVariantList colors;
        for (const PromptRowData::Chip& chip : row->chips)
            colors.append(chip.color);
        return colors;
    }
    case SelectedRole:
        // Asked live rather than read from the row record, so the dataChanged sent on
        // rowStateChanged brings the new value.
        return m_viewModel.isSelected(row->id);
    case CopiedRole:
        return m_viewModel.isCopied(row->id);
    default:
        return {};
    }
}
