#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "TestSettingsServices.h"
#include "logic/prompts/Prompt.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/library/ContentView.h"
#include "ui/library/PromptListView.h"
#include "ui/library/PromptRowsView.h"
#include "ui/library/TagEditorView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <functional>

namespace {

// Words that hold the library's own single-key commands ("t" opens the tag editor, "p" the prompt editor,
// "e" edits), so a key that reached the window beneath would show.
const QString typed = QStringLiteral("type the text");

// The library window, wired as the application wires it, over a store of one prompt "a" with a placeholder.
struct Library {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    TemporaryStore store;
    ToastManager toasts;
    LivePromptIndex library{store.context()};
    std::unique_ptr<TestSettingsServices> settings;
    PromptListView* list = nullptr;
    std::unique_ptr<ContentView> view;

    Library() {
        auto prompt = std::make_shared<Prompt>(QStringLiteral("a"), QStringLiteral("Dear {{name}}"), QList<TagPtr>{});
        prompt->setUpdatedAt(QDateTime(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc()));
        store.context().insert(prompt);
        if (store.context().save())
            qFatal("the test store could not be saved");
        store.context().processPendingChanges();
        defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        settings = std::make_unique<TestSettingsServices>(defaults, store.context());
        list = new PromptListView(library, defaults, toasts);
        view = std::make_unique<ContentView>(store.context(), defaults, toasts, settings->services(), list);
        QObject::connect(view.get(), &ContentView::searchTextChanged, list, &PromptListView::setSearchText);
        view->resize(1100, 700);
        view->show();
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view.get()))
            qFatal("the library did not become active");
    }

    void focus(QWidget* widget) const {
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
    }

    void chooseFirstPrompt() const {
        focus(list->list());
        QTest::keyClick(list->list(), Qt::Key_Down);
        QVERIFY(list->viewModel().selection());
    }
};

// Queues the presses and releases of `text` for `receiver`, as the window system would deliver them to the
// window that still has the keyboard: nothing runs between them and the key that opened the sheet.
void postTyping(QWidget* receiver, const QString& text) {
    for (const QChar character : text) {
        const int key = character == u' ' ? Qt::Key_Space : Qt::Key_A + (character.unicode() - u'a');
        QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(character)));
        QCoreApplication::postEvent(receiver,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(character)));
    }
}

// What typing keeps of the field's text: a line edit's selected text (the whole title, selected as the
// editor opens) gives way to what is typed.
QString keptByTyping(const QWidget* field) {
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return QString(line->text()).remove(line->selectionStart(), line->selectedText().size());
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

QString fieldText(const QWidget* field) {
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

// A way into a sheet: done on the library, it opens the sheet and answers the sheet's first field.
using WayIn = std::function<QWidget*(Library&)>;

} // namespace

Q_DECLARE_METATYPE(WayIn)

class TestTypeAheadToField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysTypedAsTheSheetOpensLandInItsFirstField_data() {
        QTest::addColumn<WayIn>("wayIn");
        const auto editorTitle = [](Library& library) -> QWidget* {
            PromptEditorView* editor = library.list->editor();
            return editor ? editor->findChild<QLineEdit*>(QStringLiteral("titleField")) : nullptr;
        };
        const auto tagName = [](Library& library) -> QWidget* {
            return library.view->tagEditor() ? library.view->tagEditor()->nameField() : nullptr;
        };
        QTest::newRow("prompt editor, Ctrl+N in Search") << WayIn([=](Library& library) {
            library.focus(library.view->searchField());
            QTest::keyClick(library.view->searchField(), Qt::Key_N, Qt::ControlModifier);
            return editorTitle(library);
        });
        QTest::newRow("prompt editor, Ctrl+N on the list") << WayIn([=](Library& library) {
            library.chooseFirstPrompt();
            QTest::keyClick(library.list->list(), Qt::Key_N, Qt::ControlModifier);
            return editorTitle(library);
        });
        QTest::newRow("prompt editor, New Prompt") << WayIn([=](Library& library) {
            library.focus(library.list->list());
            QTest::mouseClick(library.list->newPromptButton(), Qt::LeftButton);
            return editorTitle(library);
        });
        QTest::newRow("prompt editor, p") << WayIn([=](Library& library) {
            library.focus(library.list->list());
            QTest::keyClick(library.list->list(), Qt::Key_P);
            return editorTitle(library);
        });
        QTest::newRow("prompt editor, e") << WayIn([=](Library& library) {
            library.chooseFirstPrompt();
            QTest::keyClick(library.list->list(), Qt::Key_E);
            return editorTitle(library);
        });
        QTest::newRow("prompt editor, Return") << WayIn([=](Library& library) {
            library.chooseFirstPrompt();
            QTest::keyClick(library.list->list(), Qt::Key_Return);
            return editorTitle(library);
        });
        QTest::newRow("tag editor, t") << WayIn([=](Library& library) {
            library.focus(library.list->list());
            QTest::keyClick(library.list->list(), Qt::Key_T);
            return tagName(library);
        });
        QTest::newRow("tag editor, New Tag") << WayIn([=](Library& library) {
            library.focus(library.list->list());
            QTest::mouseClick(library.view->findChild<QAbstractButton*>(QStringLiteral("newTagButton")),
                              Qt::LeftButton);
            return tagName(library);
        });
        QTest::newRow("fill-in sheet, the editor's Copy") << WayIn([=](Library& library) -> QWidget* {
            library.chooseFirstPrompt();
            QTest::keyClick(library.list->list(), Qt::Key_E);
            PromptEditorView* editor = library.list->editor();
            if (!editor || !QTest::qWaitForWindowActive(editor)) {
                qWarning("no active editor");
                return nullptr;
            }
            auto* copy = editor->findChild<QPushButton*>(QStringLiteral("copyButton"));
            QTest::mouseClick(copy, Qt::LeftButton);
            VariableSubstitutionView* sheet = editor->variableSubstitutionSheet();
            return sheet ? sheet->findChild<VariableInputField*>()->textBox() : nullptr;
        });
    }

    // Half the words reach the window beneath before the sheet is active, the rest the sheet as soon as it is
    // (before the fill-in sheet's field takes the keyboard, 0.1 s after it shows): all land in the first field,
    // in order, and nothing in the window beneath.
    void keysTypedAsTheSheetOpensLandInItsFirstField() {
        QFETCH(WayIn, wayIn);
        Library library;
        QWidget* field = wayIn(library);
        QVERIFY(field);
        const QString before = keptByTyping(field);
        const int half = int(typed.size()) / 2;
        QWidget* beneath = QApplication::focusWidget();
        QVERIFY(beneath && beneath->window() != field->window());
        postTyping(beneath, typed.left(half));
        QVERIFY(QTest::qWaitForWindowActive(field->window()));
        postTyping(QApplication::focusWidget() ? QApplication::focusWidget() : field->window(), typed.mid(half));

        QTRY_COMPARE(fieldText(field), before + typed);
        QVERIFY(field->hasFocus());
        QCOMPARE(library.view->searchField()->text(), QString());
        // No other sheet opened: none of the typed letters acted on the window beneath.
        QCOMPARE(QApplication::activeWindow(), field->window());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestTypeAheadToField)
#include "test_type_ahead_to_field.moc"
