#include "AccessibleNames.h"
#include "TestEnvironment.h"
#include "app/CorvanthineApp.h"
#include "app/DataStoreErrorView.h"
#include "app/MainWindow.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/library/ContentView.h"
#include "ui/library/HelpView.h"
#include "ui/library/PromptListView.h"
#include "ui/library/TagEditorView.h"
#include "ui/onboarding/SplashScreenWindow.h"
#include "ui/onboarding/SplashScreenWindowManager.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessView.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"
#include "ui/settings/SettingsView.h"
#include "ui/updates/UpdateResultDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <memory>

// Every window a person can reach, walked through Qt's accessibility interfaces as a screen reader
// walks it: each control it meets, and each that Tab reaches, has a name to say.
class TestAccessibleNames : public QObject {
    Q_OBJECT

    std::unique_ptr<CorvanthineApp> m_app;
    PromptPtr m_prompt;

    ContentView* library() { return qobject_cast<ContentView*>(m_app->mainWindow().content()); }
    PromptListView* promptList() { return library()->findChild<PromptListView*>(); }

    PromptEditorView* openEditor() {
        promptList()->viewModel().editPrompt(m_prompt);
        return promptList()->editor();
    }

    QWidget* open(const QString& window) {
        if (window == QLatin1String("library")) {
            // With text, so the search field's clear button is on show too.
            library()->searchField()->setText(QStringLiteral("Gr"));
            return &m_app->mainWindow();
        }
        if (window == QLatin1String("tag editor")) {
            library()->presentTagEditor(m_app->modelContainer()->mainContext().fetchTags().first());
            return library()->tagEditor();
        }
        if (window == QLatin1String("help")) {
            library()->presentHelp();
            return library()->helpSheet();
        }
        if (window.startsWith(QLatin1String("settings"))) {
            library()->presentSettings();
            SettingsView* sheet = library()->settingsSheet();
            sheet->setSelectedTab(window.endsWith(QLatin1String("Advanced")) ? SettingsTab::Advanced
                                                                             : SettingsTab::General);
            return sheet;
        }
        if (window == QLatin1String("prompt editor"))
            return openEditor();
        if (window == QLatin1String("version history")) {
            PromptEditorView* editor = openEditor();
            editor->showVersionHistory();
            return editor->versionHistorySheet();
        }
        if (window == QLatin1String("fill-in sheet")) {
            PromptEditorView* editor = openEditor();
            editor->copyPrompt();
            return editor->variableSubstitutionSheet();
        }
        if (window == QLatin1String("delete alert")) {
            PromptEditorView* editor = openEditor();
            editor->requestDelete();
            return editor->deleteAlert();
        }
        if (window == QLatin1String("quick access")) {
            m_app->quickAccess().show();
            QuickAccessPanel* panel = m_app->quickAccess().panel();
            panel->findChild<QLineEdit*>(QStringLiteral("search"))->setText(QStringLiteral("Gr"));
            return panel;
        }
        if (window == QLatin1String("onboarding")) {
            m_app->onboarding().show();
            return m_app->onboarding().window();
        }
        if (window == QLatin1String("update result")) {
            auto* dialog = new UpdateResultDialog(UpdateCheckResult::upToDate(QStringLiteral("1.0.0")), library());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            return dialog;
        }
        if (window == QLatin1String("store error")) {
            auto* screen = new DataStoreErrorView(QStringLiteral("Cannot access the data folder"),
                                                  QStringLiteral("cannotAccessDataFolder"), QString());
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->show();
            return screen;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_app = std::make_unique<CorvanthineApp>();
        QVERIFY(m_app->modelContainer());
        ModelContext& context = m_app->modelContainer()->mainContext();
        const TagPtr tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        context.insert(tag);
        m_prompt =
            std::make_shared<Prompt>(QStringLiteral("Greeting"), QStringLiteral("Hello {{name}}"), QList<TagPtr>{tag});
        context.insert(m_prompt);
        PromptVersionManager().createVersion(*m_prompt, context, 50);
        QVERIFY(!context.save());
        m_app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
    }

    void cleanup() {
        library()->searchField()->clear();
        // Sheets and alerts close from the top down; the main window stays.
        for (int round = 0; round < 8; ++round) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window != &m_app->mainWindow() && window->isVisible())
                    window->close();
            }
            QCoreApplication::processEvents();
        }
    }

    void cleanupTestCase() { m_app.reset(); }

    void everyControlHasAName_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"library", "tag editor", "help", "settings: General", "settings: Advanced",
                                   "prompt editor", "version history", "fill-in sheet", "delete alert", "quick access",
                                   "onboarding", "update result", "store error"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void everyControlHasAName() {
        QFETCH(QString, window);
        QWidget* shown = open(window);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const QStringList unnamed = AccessibleNames::unnamedControls(shown);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAccessibleNames)
#include "test_accessible_names.moc"
