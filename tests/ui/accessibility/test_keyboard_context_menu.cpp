#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "ui/accessibility/KeyboardContextMenu.h"
#include "ui/kit/AppearancePalette.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes Shift+F10 for itself, as the shortcut recorder takes any key it records.
class KeyRecorder : public QPushButton {
public:
    using QPushButton::QPushButton;
    int recorded = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F10) {
            ++recorded;
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Counts the F10 presses that reach it, and leaves them unused.
class KeyWindow : public QWidget {
public:
    int reached = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F10)
            ++reached;
        QWidget::keyPressEvent(event);
    }
};

// A window with nothing in it to take the keyboard, so it has every key first: it notes each F10 that reaches
// it, keeping it when asked to, and opens a menu of its own on a keyboard request, noting that too.
class MenuWindow : public QWidget {
public:
    bool keepsF10 = false;
    QStringList seen;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F10) {
            seen.append(QStringLiteral("key"));
            if (keepsF10)
                return event->accept();
        }
        QWidget::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        seen.append(QStringLiteral("menu"));
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Item"));
        menu->popup(event->globalPos());
    }
};

// A window with a text field (which has Qt's standard menu), a button without a menu and a key recorder.
struct Fixture {
    KeyWindow window;
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Plain"), &window);
    KeyRecorder* recorder = new KeyRecorder(QStringLiteral("Record"), &window);

    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(recorder);
        window.resize(400, 200);
        if (!WidgetProbe::showActive(&window))
            qWarning("the window did not become active");
    }

    ~Fixture() { WidgetProbe::closeOpenPopup(); }

    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
};

} // namespace

class TestKeyboardContextMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        installFusionStyle();
        KeyboardContextMenu::install();
    }

    // Both keys open a text field's menu at its caret, with the first item that can be chosen active (Undo once
    // something was typed; with nothing to undo, the disabled items are passed over), so a screen reader says it.
    void keysOpenAFieldsMenuWithItsFirstItemActive_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("active");
        for (const char* key : {"Menu", "Shift+F10"}) {
            QTest::addRow("%s, after typing", key) << key << "Plan"
                                                   << "&Undo";
            QTest::addRow("%s, nothing to undo", key) << key << ""
                                                      << "&Paste";
        }
    }

    void keysOpenAFieldsMenuWithItsFirstItemActive() {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, active);
        QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
        Fixture f;
        f.field->setFocus();
        QTest::keyClicks(f.field, typed);
        WidgetProbe::pressMenuKey(&f.window, key);
        QMenu* menu = Fixture::openMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text().section(QLatin1Char('\t'), 0, 0), active);
        const QPoint caret = f.field->mapToGlobal(f.field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        QCOMPARE(menu->pos(), caret);
    }

    // A menu the pointer opens shows no item active, as before; also right after a keyboard request that
    // opened nothing.
    void aMenuOpenedByThePointerHasNoActiveItem() {
        Fixture f;
        f.field->setText(QStringLiteral("Plan"));
        f.button->setFocus();
        WidgetProbe::pressMenuKey(&f.window, QStringLiteral("Shift+F10"));
        QVERIFY(!Fixture::openMenu());
        QTest::mousePress(f.window.windowHandle(), Qt::RightButton, {},
                          f.field->mapTo(&f.window, f.field->rect().center()));
        QMenu* menu = Fixture::openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QCoreApplication::processEvents();
        QCOMPARE(menu->activeAction(), nullptr);
    }

    // Only Shift+F10 asks, and only when no widget takes it for itself; a key that opens nothing goes on to
    // the window, and a window that has the key first sees it before any menu is asked for.
    void onlyAnUnusedShiftF10Opens_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("reachedWindow");
        QTest::newRow("Shift+F10") << "field"
                                   << "Shift+F10" << true << 0 << 0;
        QTest::newRow("F10 alone") << "field"
                                   << "F10" << false << 0 << 1;
        QTest::newRow("Ctrl+Shift+F10") << "field"
                                        << "Ctrl+Shift+F10" << false << 0 << 1;
        QTest::newRow("Shift+F10 to a widget that takes it") << "recorder"
                                                             << "Shift+F10" << false << 1 << 0;
        QTest::newRow("Shift+F10 where no menu opens") << "button"
                                                       << "Shift+F10" << false << 0 << 1;
        QTest::newRow("Shift+F10 with nothing focused") << ""
                                                        << "Shift+F10" << false << 0 << 1;
    }

    void onlyAnUnusedShiftF10Opens() {
        QFETCH(QString, focus);
        QFETCH(QString, key);
        QFETCH(bool, opens);
        QFETCH(int, recorded);
        QFETCH(int, reachedWindow);
        Fixture f;
        const QHash<QString, QWidget*> widgets{{QStringLiteral("field"), f.field},
                                               {QStringLiteral("button"), f.button},
                                               {QStringLiteral("recorder"), f.recorder}};
        if (QWidget* widget = widgets.value(focus))
            widget->setFocus();
        else if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        WidgetProbe::pressMenuKey(&f.window, key);
        QCOMPARE(Fixture::openMenu() != nullptr, opens);
        QCOMPARE(f.recorder->recorded, recorded);
        QCOMPARE(f.window.reached, reachedWindow);
    }

    // A window that has Shift+F10 first (nothing in it takes the keyboard) sees it before any menu is asked
    // for: one that keeps it opens none; one that leaves it unused opens its menu after.
    void aWindowWithTheKeyFirstSeesItFirst_data() {
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("keeps it") << true << QStringList{QStringLiteral("key")};
        QTest::newRow("leaves it") << false << QStringList{QStringLiteral("key"), QStringLiteral("menu")};
    }

    void aWindowWithTheKeyFirstSeesItFirst() {
        QFETCH(bool, keeps);
        QFETCH(QStringList, seen);
        MenuWindow window;
        window.keepsF10 = keeps;
        window.resize(300, 200);
        QVERIFY(WidgetProbe::showActive(&window));
        QCOMPARE(QApplication::focusWidget(), nullptr);
        WidgetProbe::pressMenuKey(&window, QStringLiteral("Shift+F10"));
        QCOMPARE(window.seen, seen);
        QCOMPARE(Fixture::openMenu() != nullptr, !keeps);
        WidgetProbe::closeOpenPopup();
    }

    // Shift+F10 in an open menu is the menu's: no second menu opens over it, and the menu stays open.
    void shiftF10InAnOpenMenuStaysWithIt() {
        Fixture f;
        f.field->setFocus();
        WidgetProbe::pressMenuKey(&f.window, QStringLiteral("Menu"));
        QMenu* menu = Fixture::openMenu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(Fixture::openMenu(), menu);
        QCOMPARE(f.window.reached, 0);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestKeyboardContextMenu)
#include "test_keyboard_context_menu.moc"
