#pragma once

#include "logic/store/RecordPointers.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>

class LineDiffJob;
class ModelContext;
class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SegmentedPicker;
class ToastManager;
class UserDefaults;
class VersionRow;

// The sheet of a prompt's stored versions: a list of them beside the current prompt, a preview of
// the chosen entry, its comparison with the current prompt, and the restore of a version after a
// confirmation. A screen reader reads the list as a list with the chosen entry selected, and the pane
// beside it as showing that entry. Over a parent it is window-modal and takes the parent's appearance;
// show it with open(). The lists are read from the records again whenever the store reports a change.
class VersionHistoryView : public QDialog {
    Q_OBJECT

public:
    enum class ViewMode { Preview, Diff };

    VersionHistoryView(PromptPtr prompt, ModelContext& context, UserDefaults& defaults, ToastManager& toasts,
                       QWidget* parent = nullptr);

    // The chosen version; null while the current prompt is chosen.
    const PromptVersionPtr& selectedVersion() const { return m_selectedVersion; }
    // Chooses a version of the prompt, or the current prompt with null. The mode stays as it is.
    void selectVersion(const PromptVersionPtr& version);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);

    // Raises the "Restore Version?" alert while a version is chosen; its Restore button runs
    // restoreSelectedVersion().
    void requestRestore();
    // Snapshots the prompt, gives it the chosen version's title and body and saves. On success it
    // shows "Version restored", emits restored() and closes (accepted). When the save fails nothing
    // is lost: the changes are rolled back, an error toast says why and the sheet stays open.
    void restoreSelectedVersion();

    QMessageBox* restoreAlert() const { return m_alert; }

Q_SIGNALS:
    // The prompt holds the restored text and is saved; the sheet closes right after.
    void restored();

private:
    QWidget* buildListPane();
    QWidget* buildDetailPane();

    void refresh();
    void rebuildRows(const QList<PromptVersionPtr>& versions);
    // Chooses the entry `step` rows from `row` (and so puts the keyboard on it), as a list's arrow keys do.
    void chooseNeighbour(VersionRow* row, int step);
    // The row of the chosen entry.
    VersionRow* chosenRow() const;
    void refreshDetail();
    void showDetail(QWidget* content);
    // Names the detail pane by what it shows ("Preview" or "Diff") and describes it by the entry shown.
    void describeDetail();

    PromptPtr m_prompt;
    ModelContext& m_context;
    UserDefaults& m_defaults;
    ToastManager& m_toasts;

    PromptVersionPtr m_selectedVersion;
    ViewMode m_viewMode = ViewMode::Preview;

    QLabel* m_badge = nullptr;
    QWidget* m_emptyState = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    VersionRow* m_currentRow = nullptr;
    QList<QPair<PromptVersionPtr, VersionRow*>> m_versionRows;

    QLabel* m_detailTitle = nullptr;
    QLabel* m_detailDate = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QScrollArea* m_detail = nullptr;
    LineDiffJob* m_diffJob = nullptr;
    PromptVersionPtr m_previewShown; // the version whose preview the detail shows, if any
    QPointer<QMessageBox> m_alert;
};
