#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class DecorativeSymbol;
class LivePromptIndex;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QStackedLayout;
class QTimer;
class QToolButton;
class QuickAccessListModel;
class QuickAccessRowHeights;
class QuickAccessRowsView;
class QuickAccessViewModel;
class SpokenNotification;
class ToastManager;
class UserDefaults;
class VariableSubstitutionView;

// The content of the quick-access panel: a card with the search field, the matching prompts (or
// an empty state) and a footer of key hints and the "Fill variables" toggle. Typing filters, Up and
// Down move the selection, Return or a click copies the prompt (through the fill-in sheet when it
// has placeholders to fill), Escape closes; Tab reaches the toggle. Built anew for every opening of
// the panel. The keyboard stays in the search field, so a screen reader is told of every row the
// selection comes to, as it would be of a list that had the keyboard itself.
class QuickAccessView : public QWidget {
    Q_OBJECT

public:
    // `rowHeights` keeps what the rows measured from one view to the next.
    QuickAccessView(LivePromptIndex& library, QuickAccessRowHeights& rowHeights, UserDefaults& defaults,
                    ToastManager& toasts, QWidget* parent = nullptr);
    ~QuickAccessView() override;

    QuickAccessViewModel& viewModel() { return *m_viewModel; }
    QLineEdit* searchField() const { return m_search; }
    QuickAccessRowsView* list() const { return m_list; }
    QuickAccessListModel* listModel() const { return m_listModel; }
    QLabel* emptyStateLabel() const { return m_emptyText; }
    // Tells a screen reader what takes the list's place when a search finds nothing.
    SpokenNotification* emptyStateNews() const { return m_emptyNews; }
    QToolButton* fillVariablesToggle() const { return m_fillToggle; }
    // The fill-in sheet while it is open.
    VariableSubstitutionView* variableSheet() const;

    void focusSearchField();

    // The card's inset from the view's edges and its corner radius.
    static constexpr int cardInset = 16;
    static constexpr int cardRadius = 16;
    static constexpr int scrollMilliseconds = 200;
    static constexpr int refocusMilliseconds = 100;

Q_SIGNALS:
    // After a copy and on Escape: the panel is to close.
    void closeRequested();
    // The fill-in sheet went and the panel stays: its window is to have the keyboard again.
    void keyboardFocusWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildSearchBar();
    QWidget* buildContent(QuickAccessRowHeights& rowHeights);
    QWidget* buildFooter();
    QWidget* keyHint(const QString& key, const QString& label);
    bool handleKey(int key);
    void showRows();
    void scrollToSelection(int index);
    void announceSelection();
    void updateFillToggle();
    void setSheetShown(bool shown);
    void applyColours();
    const QPixmap& shadow();

    UserDefaults& m_defaults;
    QuickAccessViewModel* m_viewModel;
    QuickAccessListModel* m_listModel;
    QWidget* m_searchBar = nullptr;
    QWidget* m_footer = nullptr;
    DecorativeSymbol* m_searchIcon = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QStackedLayout* m_content = nullptr;
    DecorativeSymbol* m_emptyIcon = nullptr;
    QLabel* m_emptyText = nullptr;
    SpokenNotification* m_emptyNews = nullptr;
    QuickAccessRowsView* m_list = nullptr;
    QPropertyAnimation* m_scroll = nullptr;
    QTimer* m_announce = nullptr; // once new rows and their selection have both come
    QToolButton* m_fillToggle = nullptr;
    QList<QLabel*> m_hintKeys;
    QList<QLabel*> m_hintLabels;
    QPointer<VariableSubstitutionView> m_sheet;
    QPixmap m_shadow;
};
