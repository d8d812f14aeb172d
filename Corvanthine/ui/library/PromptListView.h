#pragma once

#include "logic/library/PromptListViewModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class LivePromptIndex;
class ModelContext;
class PromptAnalysisManager;
class PromptEditorView;
class PromptListModel;
class PromptRowsView;
class QLabel;
class QMenu;
class QMessageBox;
class QPushButton;
class SpokenNotification;
class ToastManager;
class UserDefaults;

// What the prompt list shows while no prompt passes its filter: an invitation to create one.
// Takes every click on its area, so none reaches the list beneath.
class PromptEmptyStateView : public QWidget {
    Q_OBJECT

public:
    explicit PromptEmptyStateView(QWidget* parent = nullptr);

    QAbstractButton* createButton() const { return m_createButton; }
    QString title() const;

Q_SIGNALS:
    void createRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();

    QLabel* m_title;
    QLabel* m_message;
    QAbstractButton* m_createButton;
};

// The library window's prompt list: the header ("Prompts", the count while a filter applies,
// "New Prompt" with Ctrl+N and "Delete"), the cards of the prompts that pass the sidebar's tag and
// search text in the pinned-first order, and the empty state. A click selects a card, a double
// click opens it in the editor; the keys "p" (new prompt), Up and Down (move the selection), Return
// and "e" (edit the selection), Backspace and Delete (delete the selection, after a question), the
// Menu key and Shift+F10 (the selected card's context menu) act while the list has the keyboard focus
// and no text input does. When the search text or the tag changes what the list shows, a screen reader
// is told the new number of prompts as a status message, once the typing pauses.
class PromptListView : public QWidget {
    Q_OBJECT

public:
    PromptListView(LivePromptIndex& library, UserDefaults& defaults, ToastManager& toasts, QWidget* parent = nullptr);
    ~PromptListView() override;

    PromptListViewModel& viewModel() { return m_viewModel; }
    PromptListModel* model() const { return m_model; }
    PromptRowsView* list() const { return m_list; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* newPromptButton() const { return m_newPromptButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    PromptEmptyStateView* emptyState() const { return m_emptyState; }
    // What a screen reader is told of the prompts shown after the filter changed.
    SpokenNotification* countNews() const { return m_countNews; }
    // The editor sheet and the delete question while they are shown; null otherwise.
    PromptEditorView* editor() const;
    QMessageBox* deleteAlert() const;
    // The context menu of a row, as a right click on it opens it (the caller owns it).
    QMenu* createContextMenu(int row);
    // Opens the selected card's context menu over it; false when no card of the list is selected.
    bool showSelectionContextMenu();
    // The editors opened from here analyse prompts through `manager` (none: editors without analysis).
    void setAnalysisManager(PromptAnalysisManager* manager) { m_analysisManager = manager; }

public Q_SLOTS:
    void setSearchText(const QString& text);
    void setSelectedTagId(const QUuid& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    bool handleKey(QKeyEvent* event);
    // Up and Down on a button of the column (the header's, the empty state's): a prompt chosen, and the
    // keyboard taken to the list while it shows.
    bool chooseFromButton(QKeyEvent* event);
    void updateHeader();
    void updateEmptyState();
    void applyStyle();
    void setEditorShown(bool shown);
    void setDeleteAlertShown(bool shown);
    // The row of the selected card; -1 with none, or while the filter hides it.
    int selectedRow() const;
    void scrollToSelection();
    // Tells a screen reader which card is selected, while the list has the keyboard focus.
    void announceSelection();
    // Tells a screen reader how many prompts the filter now lets through.
    void announceCount();

    ModelContext& m_context;
    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    PromptListViewModel m_viewModel;
    PromptListModel* m_model = nullptr;
    PromptRowsView* m_list = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_newPromptButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    PromptEmptyStateView* m_emptyState = nullptr;
    SpokenNotification* m_countNews = nullptr;
    // Runs from the rows of a new filter until the typing has paused.
    QTimer m_countNewsDelay;
    QPointer<PromptEditorView> m_editor;
    QPointer<QMessageBox> m_deleteAlert;
    PromptAnalysisManager* m_analysisManager = nullptr;
};
