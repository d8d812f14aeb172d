#pragma once

#include <QAbstractListModel>

class QuickAccessViewModel;

// The rows of the quick-access list: the "PINNED" header and the pinned prompts when there are
// any, then the "ALL PROMPTS" header (only after pinned rows) and the other prompts. Row data is
// read from the view model as it is drawn, so a search over a large library costs no more here than
// the rows on screen.
class QuickAccessListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class RowKind { PinnedHeader, AllPromptsHeader, Prompt };
    enum Role {
        KindRole = Qt::UserRole + 1, // RowKind as int
        PromptIndexRole,             // index into the view model's prompts; -1 for a header
        BodyRole,
        TagsRole,    // the first three tags as a list of {name, colorHex} maps
        HasTagsRole, // cheaper than TagsRole where only the row's height matters
        SelectedRole,
    };

    explicit QuickAccessListModel(QuickAccessViewModel& viewModel, QObject* parent = nullptr);

    QuickAccessViewModel& viewModel() const { return m_viewModel; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    RowKind kindOfRow(int row) const;
    // The row of a header, or -1 while it is not shown.
    int headerRow(RowKind header) const;
    // The prompt index of a row (-1 for a header), and the row of a prompt index.
    int promptIndexOfRow(int row) const;
    int rowOfPromptIndex(int promptIndex) const;

private:
    bool hasPinnedHeader() const;
    bool hasAllPromptsHeader() const;

    QuickAccessViewModel& m_viewModel;
    int m_selectedIndex = 0;
};
