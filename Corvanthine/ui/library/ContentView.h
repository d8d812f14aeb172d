#pragma once

#include "logic/settings/SettingsServices.h"
#include "logic/store/RecordPointers.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class BackupPresenter;
class HelpView;
class ModelContext;
class QAction;
class QLineEdit;
class QToolBar;
class SettingsView;
class SidebarTagsSection;
class TagEditorView;
class ToastManager;
class UserDefaults;

// The library that fills the main window once the store is open: the sidebar (search field, "All
// Prompts" and the tags) beside the prompt list, a toolbar with Settings (Ctrl+,) and Help (Ctrl+H),
// and the sheets that open over the window: the tag editor, settings and the shortcut help. The key
// "t" opens the tag editor for a new tag, unless a text input has the focus. Closing the tag editor,
// saved or not, has the store tell its observers of the changes at once.
class ContentView : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 320;

    // `promptList` is the detail column; the view takes it over. `settings` is what the settings
    // sheet works with.
    ContentView(ModelContext& context, UserDefaults& defaults, ToastManager& toasts, const SettingsServices& settings,
                QWidget* promptList, QWidget* parent = nullptr);

    // The sidebar's search text, which the prompt list filters by.
    QString searchText() const;
    // The sidebar selection: a tag's id, or allPromptsId for "All Prompts" and for no selection.
    QUuid selectedTagId() const;

    QLineEdit* searchField() const { return m_searchField; }
    SidebarTagsSection* sidebar() const { return m_sidebar; }
    QAction* settingsAction() const { return m_settingsAction; }
    QAction* helpAction() const { return m_helpAction; }
    // The sheets while they are shown; null otherwise.
    TagEditorView* tagEditor() const;
    SettingsView* settingsSheet() const;
    HelpView* helpSheet() const;
    // What an export or import shows when it ends after its settings sheet has gone.
    BackupPresenter* backupPresenter() const { return m_backupPresenter; }

public Q_SLOTS:
    // The tag editor for `tag`, or for a new tag when it is null. Nothing happens while it is open.
    void presentTagEditor(const TagPtr& tag = {});
    void presentSettings();
    void presentHelp();

Q_SIGNALS:
    void searchTextChanged(const QString& text);
    void selectedTagChanged(const QUuid& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildSidebar();
    QToolBar* buildToolbar();
    void newTagFromKey();
    void applySymbols();

    ModelContext& m_context;
    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    SettingsServices m_settingsServices;

    QLineEdit* m_searchField = nullptr;
    SidebarTagsSection* m_sidebar = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_searchSymbol = nullptr;
    QAction* m_clearSearch = nullptr;
    QPointer<TagEditorView> m_tagEditor;
    QPointer<SettingsView> m_settingsSheet;
    QPointer<HelpView> m_helpSheet;
    BackupPresenter* m_backupPresenter = nullptr;
};
