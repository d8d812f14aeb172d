#pragma once

#include <QAbstractListModel>

class PromptListViewModel;
struct PromptRowData;

// The rows of the library window's prompt list, one per prompt the view model shows. Everything a
// row shows was read when the library last changed, so data() only looks it up; a filter that
// shows other rows resets the model (one that keeps the rows leaves it be), and a change of a
// row's selected or copied look updates that row alone.
class PromptListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // QUuid
        BodyRole,
        PinnedRole,
        TagNamesRole,  // the names of the chips shown, at most four
        TagColorsRole, // their colours, in the same order
        SelectedRole,
        CopiedRole,
    };

    explicit PromptListModel(PromptListViewModel& viewModel, QObject* parent = nullptr);

    // The list lays out every row on each search: an index is made without asking the row count
    // and column count through the model's virtual functions.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    PromptListViewModel& viewModel() const { return m_viewModel; }
    // The row's data, for drawing; null for an index outside the rows.
    const PromptRowData* rowData(const QModelIndex& index) const;

private:
    PromptListViewModel& m_viewModel;
    quint64 m_rowsRevision; // of the rows the model holds
};
