#include "FakeKeyboardFocusReports.h"
#include "SpokenNews.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/quickaccess/QuickAccessListModel.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"
#include "ui/quickaccess/QuickAccessRowsView.h"
#include "ui/quickaccess/QuickAccessView.h"
#include "ui/quickaccess/QuickAccessWindowManager.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QToolButton>

namespace {

// A store with a few prompts, the settings, the toasts and the manager over them.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<LivePromptIndex> library;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    QuickAccessWindowManager manager{defaults, toasts};

    Fixture() {
        auto opened = ModelContainer::open(folder.filePath(QStringLiteral("Corvanthine.store")));
        container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
        add(QStringLiteral("Code review"), QStringLiteral("Review this code."), 10);
        add(QStringLiteral("Reply"), QStringLiteral("Dear {name},"), 9);
        add(QStringLiteral("Summary"), QStringLiteral("Summarise the notes."), 8);
        library = std::make_unique<LivePromptIndex>(container->mainContext());
        manager.setLibrary(library.get());
    }

    PromptPtr add(const QString& title, const QString& body, int hour, const QList<TagPtr>& tags = {}) {
        auto prompt = std::make_shared<Prompt>(title, body, tags);
        prompt->setUpdatedAt(QDateTime(QDate(2024, 5, 1), QTime(hour, 0), QTimeZone::utc()));
        container->mainContext().insert(prompt);
        if (container->mainContext().save())
            qWarning("the prompt was not saved");
        return prompt;
    }

    QuickAccessView* open() {
        manager.toggle();
        QuickAccessView* view = manager.view();
        if (!view || !QTest::qWaitForWindowExposed(manager.panel()))
            return nullptr;
        // The search field takes the focus on the next turn of the event loop.
        return QTest::qWaitFor([&] { return view->searchField()->hasFocus(); }, 2000) ? view : nullptr;
    }
};

} // namespace

class TestQuickAccessPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The offscreen platform says, for every window, that it cannot raise it or fade it.
        static QtMessageHandler forward = nullptr;
        forward = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                forward(type, context, text);
        });
        KeyboardFocusInSight::install();
    }

    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void toggleOpensAndClosesWithAFreshView() {
        Fixture f;
        QuickAccessView* first = f.open();
        QVERIFY(first);
        QuickAccessPanel* panel = f.manager.panel();
        QCOMPARE(panel->objectName(), QStringLiteral("quick-access"));
        QCOMPARE(panel->size(), QSize(712, 552));
        QVERIFY(panel->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        QVERIFY(panel->isActiveWindow());
        QTRY_COMPARE(panel->windowOpacity(), 1.0);
        QTest::keyClicks(first->searchField(), QStringLiteral("co"));
        QCOMPARE(first->viewModel().count(), 1);

        f.manager.toggle();
        QVERIFY(!f.manager.isVisible());
        QPointer<QuickAccessView> previous = first;
        QuickAccessView* second = f.open();
        QVERIFY(second);
        QCOMPARE(f.manager.panel(), panel); // the same window, a new view
        QVERIFY(second != previous);
        QCOMPARE(second->searchField()->text(), QString());
        QCOMPARE(second->viewModel().count(), 3);
        QCOMPARE(second->viewModel().selectedIndex(), 0);
        QTRY_VERIFY(!previous);
    }

    // Tab lands only on what shows, each with a name.
    void everyTabStopShowsAndIsNamed() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QTRY_VERIFY(view->searchField()->hasFocus());
        const QStringList faults = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The open panel takes on a new appearance at once, as every other window does.
    void openPanelFollowsTheAppearance() {
        Fixture f;
        ApplicationAppearance appearance(f.defaults);
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QuickAccessPanel* panel = f.manager.panel();
        QCOMPARE(panel->palette().color(QPalette::Window), paletteFor(AppearanceMode::Dark).color(QPalette::Window));
        const QString darkSearch = view->searchField()->styleSheet();

        f.defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
        QTRY_COMPARE(panel->palette().color(QPalette::Window),
                     paletteFor(AppearanceMode::Light).color(QPalette::Window));
        QTRY_VERIFY(view->searchField()->styleSheet() != darkSearch);
        QVERIFY(f.manager.isVisible());
        QCOMPARE(f.manager.view(), view);
    }

    void nothingWithoutAStore() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        ToastManager toasts;
        QuickAccessWindowManager manager(defaults, toasts);
        manager.toggle();
        manager.show();
        QVERIFY(!manager.isVisible());
        QVERIFY(!manager.panel());
    }

    void storeTakenAwayClosesThePanel() {
        Fixture f;
        QPointer<QuickAccessView> view = f.open();
        QVERIFY(view);
        f.manager.setLibrary(nullptr);
        QVERIFY(!f.manager.isVisible());
        QVERIFY(!view);
        f.manager.toggle();
        QVERIFY(!f.manager.isVisible());
    }

    void typeAndReturnCopiesOnce() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QSignalSpy clipboard(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QTest::keyClicks(view->searchField(), QStringLiteral("SUMM"));
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Summarise the notes."));
        QCOMPARE(clipboard.count(), 1);
        QCOMPARE(f.toasts.message(), QStringLiteral("Copied \"Summary\" to clipboard"));
        QVERIFY(!f.manager.isVisible());
    }

    void arrowsThenReturn() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QTest::keyClick(view->searchField(), Qt::Key_Down);
        QTest::keyClick(view->searchField(), Qt::Key_Down);
        QTest::keyClick(view->searchField(), Qt::Key_Down);
        QTest::keyClick(view->searchField(), Qt::Key_Up);
        QCOMPARE(view->viewModel().selectedIndex(), 1);
        QCOMPARE(view->searchField()->text(), QString()); // the arrows never reach the field
        f.defaults.setValue(SettingsKeys::enableVariableSubstitution, false);
        QTest::keyClick(view->searchField(), Qt::Key_Enter);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dear {name},"));
    }

    void clickOnARowCopiesIt() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QAbstractItemView* list = view->list();
        const QModelIndex row = view->listModel()->index(view->listModel()->rowOfPromptIndex(2));
        QTRY_VERIFY(list->visualRect(row).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Summarise the notes."));
        QVERIFY(!f.manager.isVisible());
    }

    void returnWithoutARowDoesNothing() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QTest::keyClicks(view->searchField(), QStringLiteral("nothing like this"));
        QVERIFY(view->emptyStateLabel()->isVisible());
        QCOMPARE(view->emptyStateLabel()->text(), QStringLiteral("No prompts found"));
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(f.manager.isVisible());
    }

    // A search that finds nothing is told to a screen reader in the words that take the list's place, once
    // however long the typing goes on, and anew once rows have come back in between.
    void aSearchThatFindsNothingIsTold() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        SpokenNews news(view->emptyStateNews());
        QTest::keyClicks(view->searchField(), QStringLiteral("nothing"));
        QTRY_COMPARE(news.told, QStringList{QStringLiteral("No prompts found")});
        QTest::keyClicks(view->searchField(), QStringLiteral(" like this"));
        QTest::qWait(100);
        QCOMPARE(news.told.size(), 1);
        view->searchField()->clear();
        QTRY_VERIFY(view->emptyStateNews()->isHidden());
        QTest::keyClicks(view->searchField(), QStringLiteral("zz"));
        QTRY_COMPARE(news.told.size(), 2);
        QCOMPARE(news.told.last(), QStringLiteral("No prompts found"));
    }

    void escapeClearsAndCloses() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QTest::keyClicks(view->searchField(), QStringLiteral("rev"));
        QTest::keyClick(view->searchField(), Qt::Key_Escape);
        QVERIFY(!f.manager.isVisible());
        QCOMPARE(view->searchField()->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void fillInSheet() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QTest::keyClicks(view->searchField(), QStringLiteral("re"));
        QTest::keyClick(view->searchField(), Qt::Key_Down);
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QPointer<VariableSubstitutionView> sheet = view->variableSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // Cancel keeps the panel with its search and selection; the field has the focus again a
        // moment after the sheet went.
        view->searchField()->clearFocus();
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QVERIFY(f.manager.isVisible());
        QCOMPARE(view->searchField()->text(), QStringLiteral("re"));
        QCOMPARE(view->viewModel().selectedIndex(), 1);
        QVERIFY(f.manager.panel()->focusWidget() != view->searchField());
        QTRY_COMPARE(f.manager.panel()->focusWidget(), view->searchField());
        QTRY_VERIFY(!sheet);

        // Copy from the sheet: the filled text is copied and the panel closes.
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        sheet = view->variableSheet();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QPlainTextEdit* field = sheet->findChild<VariableInputField*>(QStringLiteral("field_name"))->textBox();
        QTest::keyClicks(field, QStringLiteral("Ada"));
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dear Ada,"));
        QCOMPARE(f.toasts.message(), QStringLiteral("Copied \"Reply\" to clipboard"));
        QVERIFY(!f.manager.isVisible());
        QTRY_VERIFY(!sheet);
    }

    // The section titles are no choices, so the list draws them in its disabled state; their text must
    // not take the disabled colours, which are too faint to read.
    void sectionTitlesKeepTheirColoursWhenNotChoosable() {
        Fixture f;
        const PromptPtr summary = f.container->mainContext().fetchPrompts().last();
        summary->togglePin();
        QVERIFY(!f.container->mainContext().save());
        QuickAccessView* view = f.open();
        QVERIFY(view);
        auto* list = view->findChild<QAbstractItemView*>();
        QVERIFY(list);
        for (int row : {0, 2}) {
            const QModelIndex header = list->model()->index(row, 0);
            QVERIFY(!(header.flags() & Qt::ItemIsEnabled));
            const auto paint = [&](bool enabled) {
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.rect = list->visualRect(header);
                option.state.setFlag(QStyle::State_Enabled, enabled);
                option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
                QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.translate(-option.rect.topLeft());
                list->itemDelegate()->paint(&painter, option, header);
                return image;
            };
            QCOMPARE(paint(false), paint(true));
        }
    }

    void fillVariablesToggle() {
        Fixture f;
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QToolButton* toggle = view->fillVariablesToggle();
        QAccessibleInterface* readToggle = QAccessible::queryAccessibleInterface(toggle);
        QCOMPARE(readToggle->role(), QAccessible::CheckBox);
        QVERIFY(readToggle->state().checked);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Variables will be filled in before copying"));
        toggle->click();
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), false);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Variables will be copied as-is"));
        QVERIFY(!readToggle->state().checked);
        QCOMPARE(f.manager.panel()->focusWidget(), view->searchField());

        // Tab reaches it from the search field, Space switches it, and the arrows still move the rows.
        QTest::keyClick(view->searchField(), Qt::Key_Tab);
        QVERIFY(toggle->hasFocus());
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), true);
        QVERIFY(readToggle->state().checked);
        QTest::keyClick(toggle, Qt::Key_Down);
        QCOMPARE(view->viewModel().selectedIndex(), 1);
        QTest::keyClick(toggle, Qt::Key_Space);
        QTest::keyClick(toggle, Qt::Key_Tab);
        QVERIFY(view->searchField()->hasFocus());

        // A screen reader's action (Toggle, which never clicks) stores what the box then reads, as
        // do its tooltip and symbol; a second action brings both back.
        QAccessibleActionInterface* actions = readToggle->actionInterface();
        QVERIFY(actions);
        const QString press = actions->actionNames().value(0);
        const QImage symbolOff = toggle->icon().pixmap(16).toImage();
        actions->doAction(press);
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), true);
        QVERIFY(readToggle->state().checked);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Variables will be filled in before copying"));
        QVERIFY(toggle->icon().pixmap(16).toImage() != symbolOff);
        actions->doAction(press);
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), false);
        QVERIFY(!readToggle->state().checked);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Variables will be copied as-is"));
        QCOMPARE(toggle->icon().pixmap(16).toImage(), symbolOff);

        // With filling off, the body is copied as it is, braces and all.
        QTest::keyClicks(view->searchField(), QStringLiteral("reply"));
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QVERIFY(!view->variableSheet());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dear {name},"));
    }

    // A screen reader reads the list as a list of prompts, each named by its title and described by
    // its pin, tags and first line; the keyboard stays in the search field while the selected and
    // focused row follows the keys. (What it is told as the row changes needs an X server: see the
    // x11 test.)
    void screenReaderReadsTheRowsAndTheSelection() {
        Fixture f;
        auto tag = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("FF0000"));
        f.container->mainContext().insert(tag);
        f.add(QStringLiteral("Pinned note"), QStringLiteral("\nFirst line\nsecond"), 11, {tag})->togglePin();
        QVERIFY(!f.container->mainContext().save());
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Prompts"));
        // The section titles, then the prompts.
        QCOMPARE(list->childCount(), 6);
        const auto row = [&](int index) { return list->child(index); };
        QCOMPARE(row(0)->text(QAccessible::Name), QStringLiteral("PINNED"));
        QVERIFY(!row(0)->state().selectable);
        QCOMPARE(row(1)->role(), QAccessible::ListItem);
        QCOMPARE(row(1)->text(QAccessible::Name), QStringLiteral("Pinned note"));
        QCOMPARE(row(1)->text(QAccessible::Description), QStringLiteral("Pinned. Tags: Work. First line"));
        QCOMPARE(row(3)->text(QAccessible::Name), QStringLiteral("Code review"));
        QCOMPARE(row(3)->text(QAccessible::Description), QStringLiteral("Review this code."));
        QVERIFY(!row(1)->actionInterface());
        QCOMPARE(list->indexOfChild(row(3)), 3);
        QCOMPARE(list->childAt(row(3)->rect().center().x(), row(3)->rect().center().y()), row(3));
        QVERIFY(row(1)->state().selected && row(1)->state().focused);
        QVERIFY(!row(3)->state().selected && !row(3)->state().focused);

        QTest::keyClick(view->searchField(), Qt::Key_Down);
        QVERIFY(row(3)->state().selected && row(3)->state().focused);
        QVERIFY(!row(1)->state().selected && !row(1)->state().focused);
        QVERIFY(view->searchField()->hasFocus());

        // New rows are new items: the one row found, selected.
        QTest::keyClicks(view->searchField(), QStringLiteral("sum"));
        QCOMPARE(list->childCount(), 1);
        QCOMPARE(row(0)->text(QAccessible::Name), QStringLiteral("Summary"));
        QVERIFY(row(0)->state().selected && row(0)->state().focused);
    }

    void typingScrollsBackToTheFirstRow() {
        Fixture f;
        for (int i = 0; i < 40; ++i)
            f.add(QStringLiteral("Extra %1").arg(i), QStringLiteral("More text %1").arg(i), 7);
        QuickAccessView* view = f.open();
        QVERIFY(view);
        QScrollBar* bar = view->list()->verticalScrollBar();
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(view->searchField(), Qt::Key_Down);
        QTRY_VERIFY(bar->value() > 0);
        QTest::keyClicks(view->searchField(), QStringLiteral("e"));
        QCOMPARE(view->viewModel().selectedIndex(), 0);
        QTRY_COMPARE(bar->value(), 0);
    }

    // The list lays its rows out by the heights it keeps for each prompt; every row must be as tall as
    // the delegate, measuring afresh, says it is, also once the width, the font or a body changed,
    // and the content exactly as long as its rows.
    void rowHeightsFollowTheWidthTheFontAndTheText() {
        Fixture f;
        auto tag = std::make_shared<Tag>(QStringLiteral("tag"), QStringLiteral("FF0000"));
        f.container->mainContext().insert(tag);
        f.add(QStringLiteral("Empty"), QString(), 6);
        f.add(QStringLiteral("Long"), QString(600, QLatin1Char('w')), 5, {tag});
        f.add(QStringLiteral("Broken"), QStringLiteral("one\ntwo"), 4);
        for (int i = 0; i < 30; ++i)
            f.add(QStringLiteral("Extra %1").arg(i), QStringLiteral("More text %1").arg(i), 3,
                  i % 2 ? QList{tag} : QList<TagPtr>{});
        f.container->mainContext().fetchPrompts().first()->togglePin();
        QVERIFY(!f.container->mainContext().save());

        QuickAccessRowHeights heights;
        QuickAccessView view(*f.library, heights, f.defaults, f.toasts);
        view.resize(QuickAccessPanel::contentSize);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QuickAccessRowsView* list = view.list();
        QuickAccessListModel* model = view.listModel();
        // A body that takes one line at the list's present width, in the body's font.
        const QuickAccessRowMetrics metrics = QuickAccessRowMetrics::of(list->font());
        const int room = metrics.textWidth(list->viewport()->width());
        QString fits = QStringLiteral("fits");
        while (QFontMetrics(metrics.body).horizontalAdvance(fits + QStringLiteral(" word")) < room - 20)
            fits += QStringLiteral(" word");
        const PromptPtr edge = f.add(QStringLiteral("Edge"), fits, 2);
        QTRY_COMPARE(view.viewModel().count(), 37);
        const auto edgeHeight = [&] {
            // Edited, the prompt moves to the top of the others.
            const QList<PromptPtr> shown = view.viewModel().filteredPrompts();
            return list->visualRect(model->index(model->rowOfPromptIndex(int(shown.indexOf(edge))))).height();
        };
        const auto checkRows = [&] {
            int top = 0;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row);
                const QRect rect = list->visualRect(index);
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.widget = list;
                option.rect = rect;
                QCOMPARE(rect.height(), list->itemDelegate()->sizeHint(option, index).height());
                QCOMPARE(rect.top(), top - list->verticalScrollBar()->value());
                QCOMPARE(rect.width(), list->viewport()->width());
                top += rect.height();
            }
            QCOMPARE(list->verticalScrollBar()->maximum(), top - list->viewport()->height());
        };
        checkRows();
        const int oneLine = edgeHeight();

        view.resize(QuickAccessPanel::contentSize - QSize(200, 0));
        QTRY_VERIFY(edgeHeight() > oneLine);
        checkRows();
        view.resize(QuickAccessPanel::contentSize);
        QTRY_COMPARE(edgeHeight(), oneLine);
        checkRows();

        // The rows' sizes are steps of the type scale, which follows the application's font.
        const QFont desktop = QApplication::font();
        QFont larger = desktop;
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        QApplication::setFont(larger);
        QTRY_VERIFY(edgeHeight() > oneLine * 1.4);
        checkRows();
        QApplication::setFont(desktop);
        QTRY_COMPARE(edgeHeight(), oneLine);

        edge->update(edge->title(), QString());
        f.container->mainContext().processPendingChanges();
        QTRY_VERIFY(edgeHeight() < oneLine);
        checkRows();

        // A row far down is centred when it is selected.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(view.searchField(), Qt::Key_Down);
        const QModelIndex selected = model->index(model->rowOfPromptIndex(20));
        QTRY_COMPARE(list->visualRect(selected).top(),
                     (list->viewport()->height() - list->visualRect(selected).height()) / 2);
        checkRows();
    }

    // The rows of a library measured for the first time are laid out a slice at a time once those in
    // sight are: the scroll bar grows until every row is there, each as tall as it is; a row asked
    // for ahead of its slice is laid out at once.
    void newRowsAreLaidOutInSlices() {
        Fixture f;
        for (int i = 0; i < 600; ++i)
            f.container->mainContext().insert(std::make_shared<Prompt>(QStringLiteral("Extra %1").arg(i),
                                                                       QString(i % 3 ? 20 : 300, QLatin1Char('w'))));
        QVERIFY(!f.container->mainContext().save());
        for (const bool askAhead : {false, true}) {
            QuickAccessRowHeights heights;
            QuickAccessView view(*f.library, heights, f.defaults, f.toasts);
            QuickAccessRowsView* list = view.list();
            list->setMeasuringShare(std::chrono::microseconds(0));
            QuickAccessListModel* model = view.listModel();
            const auto contentHeight = [&] {
                int height = 0;
                for (int row = 0; row < model->rowCount(); ++row) {
                    QStyleOptionViewItem option;
                    option.widget = list;
                    height += list->itemDelegate()->sizeHint(option, model->index(row)).height();
                }
                return height;
            };
            view.resize(QuickAccessPanel::contentSize);
            view.show();
            QScrollBar* bar = list->verticalScrollBar();
            if (askAhead) {
                const QModelIndex last = model->index(model->rowCount() - 1);
                list->scrollTo(last, QAbstractItemView::PositionAtBottom);
                QCOMPARE(bar->maximum(), contentHeight() - list->viewport()->height());
                QCOMPARE(bar->value(), bar->maximum());
                QCOMPARE(list->visualRect(last).bottom(), list->viewport()->height() - 1);
            } else {
                QVERIFY(bar->maximum() < contentHeight() - list->viewport()->height());
                QTRY_COMPARE(bar->maximum(), contentHeight() - list->viewport()->height());
            }
        }
    }

    void emptyLibrary() {
        QTemporaryDir folder;
        auto opened = ModelContainer::open(folder.filePath(QStringLiteral("Corvanthine.store")));
        auto container = std::move(std::get<std::unique_ptr<ModelContainer>>(opened));
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        ToastManager toasts;
        LivePromptIndex library(container->mainContext());
        QuickAccessWindowManager manager(defaults, toasts);
        manager.setLibrary(&library);
        manager.show();
        QuickAccessView* view = manager.view();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(manager.panel()));
        QCOMPARE(view->emptyStateLabel()->text(), QStringLiteral("Start typing to search"));
        QTest::keyClicks(view->searchField(), QStringLiteral("  "));
        QCOMPARE(view->emptyStateLabel()->text(), QStringLiteral("No prompts found"));
    }

    // Qt reports a focus loss late. Only a loss that the display server reports after it gave the
    // panel the focus it last asked for means the user turned to another program.
    void aFocusLossCountsOnlyAfterThePanelHadTheFocus() {
        FakeKeyboardFocusReports reports;
        QuickAccessPanel panel(&reports);
        const WId panelWindow = panel.winId();
        const WId sheetWindow = panelWindow + 1;

        panel.show();
        panel.takeKeyboardFocus();
        QVERIFY(!panel.hasLostTheFocus()); // the loss from before the showing
        reports.report(panelWindow);
        QVERIFY(!panel.hasLostTheFocus());
        reports.report(sheetWindow);
        QVERIFY(!panel.hasLostTheFocus()); // still in the application
        reports.report(0);
        QVERIFY(panel.hasLostTheFocus());

        // Shown again, or asking again once a sheet went: what came before the answer is old news.
        panel.hide();
        panel.show();
        panel.takeKeyboardFocus();
        QVERIFY(!panel.hasLostTheFocus());
        reports.report(panelWindow);
        reports.report(sheetWindow);
        panel.takeKeyboardFocus();
        reports.report(0);
        QVERIFY(!panel.hasLostTheFocus());
        reports.report(panelWindow);
        reports.report(0);
        QVERIFY(panel.hasLostTheFocus());

        // Asking while it has the focus keeps what the server said.
        reports.report(panelWindow);
        panel.takeKeyboardFocus();
        reports.report(0);
        QVERIFY(panel.hasLostTheFocus());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestQuickAccessPanel)
#include "test_quick_access_panel.moc"
