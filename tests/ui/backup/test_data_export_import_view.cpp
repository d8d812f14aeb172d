/*
 * Exercises the backup pane: its cards and import note, exporting to a chosen file, importing from
 * one, each button's busy state, and where the keyboard goes around file dialogs. Fixture puts a
 * temporary library, BackupTasks, the view model and the pane in a shown window. The pane asks a
 * FileChooser for files, and ScriptedFileChooser queues each request with its callback, so the
 * test inspects the request and answers it with a FileChoice when it chooses. Exports are read
 * back with decodeBackup, log lines are caught with CapturedLog, and ScratchDisk mounts a small
 * file system that can run out of space.
 */
#include "MemoryLogSink.h"
#include "ScratchDisk.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/backup/BackupReader.h"
#include "logic/backup/BackupTasks.h"
#include "logic/backup/BackupWriter.h"
#include "logic/backup/DataExportImportViewModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "ui/backup/BackupActionButton.h"
#include "ui/backup/BackupPresenter.h"
#include "ui/backup/DataExportImportView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/Card.h"
#include "ui/kit/TonedWidgets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Answers the dialogs in place of the user: each request waits until the test answers it.
class ScriptedFileChooser : public FileChooser {
public:
    // One unanswered dialog: what the pane asked for, whether it is a save or an open, and the
    // callback the test calls to answer it.
    struct Pending {
        FileDialogRequest request;
        bool saving = false;
        Done done;
    };

    void chooseSaveFile(const FileDialogRequest& request, Done done) override {
        // Nothing is answered here; the request waits in the shared queue until the test calls its
        // done callback.
        pending->append({request, true, std::move(done)});
    }
    void chooseOpenFile(const FileDialogRequest& request, Done done) override {
        pending->append({request, false, std::move(done)});
    }

    // Shared with the test, which keeps it after handing the chooser to the pane.
    std::shared_ptr<QList<Pending>> pending = std::make_shared<QList<Pending>>();
};

// A library, the sheet's view model and the pane, shown on the screen.
struct Fixture {
    TemporaryStore store;
    // Refers into store, which is declared first and so is built before this reference is taken.
    ModelContext& context = store.context();
    BackupTasks tasks;
    // Built after tasks, whose reference it is given.
    DataExportImportViewModel viewModel{tasks};
    std::shared_ptr<QList<ScriptedFileChooser::Pending>> dialogs;
    QWidget window;
    // Owned by window through its parent, so it is deleted with the window.
    DataExportImportView* pane;
    QTemporaryDir folder;

    // With the desktop's dialogs, in place of the scripted ones, when asked.
    explicit Fixture(bool desktopDialogs = false) {
        std::unique_ptr<ScriptedFileChooser> chooser;
        // With desktop dialogs the pane gets a null chooser and dialogs stays null, so those tests
        // must not touch fixture.dialogs.
        if (!desktopDialogs) {
            chooser = std::make_unique<ScriptedFileChooser>();
            // Taking the queue before the chooser is moved keeps it reachable after the pane owns
            // the chooser.
            dialogs = chooser->pending;
        }
        pane = new DataExportImportView(context, viewModel, std::move(chooser), &window);
        window.resize(700, 300);
        window.show();
        // Only warns, so the test goes on even if the window was never exposed.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not shown");
    }

    // Every tag gets the same colour string; only the name matters to these tests.
    void addTag(const QString& name) { context.insert(std::make_shared<Tag>(name, QStringLiteral("007AFF"))); }

    // Presses Export and waits for the save dialog.
    ScriptedFileChooser::Pending exportUntilSaveDialog() {
        QTest::mouseClick(pane->exportButton(), Qt::LeftButton);
        // The export data is prepared before the save dialog is asked for, so this polls up to ten
        // seconds; qFatal ends the whole run if no request comes.
        if (!QTest::qWaitFor([this] { return !dialogs->isEmpty(); }, 10000))
            qFatal("the save dialog did not open");
        // Removes the request from the queue, so the next call waits for a new one.
        return dialogs->takeFirst();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
};

QStringList exportedTagNames(const QString& path) {
    QFile file(path);
    // An unreadable file, or content that does not decode to ExportedData, gives an empty list,
    // which fails any comparison with expected names.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto decoded = decodeBackup(file.readAll());
    QStringList names;
    if (auto* data = std::get_if<ExportedData>(&decoded)) {
        for (const ExportedTag& tag : data->tags)
            names.append(tag.name);
    }
    return names;
}

} // namespace

class TestDataExportImportView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Installs one style for every test before any widget is made.
    void initTestCase() { installFusionStyle(); }

    void showsItsCardsAndTheImportNote() {
        Fixture fixture;
        QStringList texts;
        for (const QLabel* label : fixture.pane->findChildren<QLabel*>())
            texts.append(label->text());
        // Each text must equal some label's whole text, not just appear inside one.
        for (const char* text : {"Data Management", "Export Data", "Save all your prompts and tags to a backup file",
                                 "Import Data", "Restore prompts and tags from a backup file", "Import Behavior"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QCOMPARE(fixture.pane->exportButton()->text(), QStringLiteral("Export"));
        QCOMPARE(fixture.pane->importButton()->text(), QStringLiteral("Import"));
    }

    // The note is in the application's accent: its heading reads at 4.5:1 and its symbol is seen at 3:1 on
    // the note's tint, on the settings card, in either appearance.
    void importNoteIsInTheAccent_data() { WidgetProbe::addAppearanceRows(); }

    void importNoteIsInTheAccent() {
        QFETCH(AppearanceMode, mode);
        Fixture fixture;
        applyAppearance(&fixture.window, mode);
        auto* note = fixture.pane->findChild<Card*>(QStringLiteral("importBehaviorNote"));
        QVERIFY(note);
        const QPalette& palette = note->palette();
        const QColor accent = palette.color(QPalette::Highlight);
        // The note's fill is composited over Base to get the colour its heading and symbol are
        // actually seen on.
        const QColor tint = composited(note->look().fill(palette), palette.color(QPalette::Base));

        const QLabel* heading = nullptr;
        // Keeps the last label whose text matches.
        for (const QLabel* label : note->findChildren<QLabel*>())
            heading = label->text() == QLatin1String("Import Behavior") ? label : heading;
        QVERIFY(heading);
        // The heading's colour is composited onto the tint too, so a translucent text colour is
        // judged as it appears.
        const QColor words = composited(heading->palette().color(QPalette::WindowText), tint);
        QVERIFY2(contrastRatio(words, tint) >= 4.5, qPrintable(words.name()));
        QVERIFY(WidgetProbe::sameHue(words, accent));

        for (QWidget* widget : note->findChildren<QWidget*>()) {
            // Symbols have no meta-object of their own to find them by.
            if (auto* symbol = dynamic_cast<SymbolIcon*>(widget)) {
                const auto [colour, ratio] = WidgetProbe::strongestColour(symbol, tint);
                QVERIFY2(ratio >= 3, qPrintable(colour.name()));
                QVERIFY(WidgetProbe::sameHue(colour, accent));
            }
        }
    }

    void exportWritesTheLibraryWhereTheUserChose() {
        Fixture fixture;
        // Names are added out of order, mixing case and numbers, to check the order in which the
        // export writes them.
        for (const char* name : {"Tag 10", "beta", "Tag 2", "Alpha"})
            fixture.addTag(QString::fromUtf8(name));
        fixture.context.insert(std::make_shared<Prompt>(QStringLiteral("One"), QStringLiteral("body")));
        CapturedLog log;

        const auto dialog = fixture.exportUntilSaveDialog();
        QVERIFY(dialog.saving);
        QCOMPARE(dialog.request.proposedName, QStringLiteral("Corvanthine-Backup"));
        QCOMPARE(dialog.request.suffix, QStringLiteral("json"));
        // While the save dialog is open the pane holds the prepared data, yet the view model does
        // not count as exporting and the button stays enabled.
        QVERIFY(fixture.pane->exportData().has_value());
        QVERIFY(!fixture.viewModel.isExporting());
        QVERIFY(fixture.pane->exportButton()->isEnabled());

        const QString path = fixture.path(QStringLiteral("Corvanthine-Backup.json"));
        // Answering with one path and no error writes the file; the held data is released at once
        // and the export finishes later.
        dialog.done(FileChoice{{path}, std::nullopt});
        QVERIFY(!fixture.pane->exportData().has_value());
        QTRY_VERIFY(!fixture.viewModel.isExporting());
        // Tags come out sorted ignoring case and by the value of numbers in names: Alpha, beta,
        // Tag 2, Tag 10.
        QCOMPARE(exportedTagNames(path), QStringList({"Alpha", "beta", "Tag 2", "Tag 10"}));
        // The whole library in clear: for its owner's eyes only.
        QCOMPARE(QFile::permissions(path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // The last line names only the file, not its folder.
        QCOMPARE(log.messages(),
                 QStringList({"Starting data export", "Export prepared: 4 tags, 1 prompts",
                              "Export completed - items: 1", "Export saved to: Corvanthine-Backup.json"}));
    }

    void anExportOverAnOlderFileReplacesItOrLeavesItWhole() {
        Fixture fixture;
        fixture.addTag(QStringLiteral("New"));
        const QString path = fixture.path(QStringLiteral("old.json"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older backup") > 0);
        old.close();
        // The older file is made readable by others before the export replaces it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

        fixture.exportUntilSaveDialog().done(FileChoice{{path}, std::nullopt});
        QTRY_VERIFY(!fixture.viewModel.isExporting());
        QCOMPARE(exportedTagNames(path), QStringList{"New"});
        // The replacement lacks that bit, so an existing file's permissions are not carried over.
        QVERIFY(!(QFile::permissions(path) & QFileDevice::ReadOther));

        // A place that cannot be written to: the failure is logged and shown.
        CapturedLog log;
        fixture.exportUntilSaveDialog().done(
            FileChoice{{fixture.path(QStringLiteral("missing/backup.json"))}, std::nullopt});
        QTRY_VERIFY(!fixture.viewModel.isExporting());
        // The first two lines are the start and the preparation, so the failure lines are the
        // third and fourth, and the alert shows the fourth line word for word.
        QCOMPARE(log.messages().mid(2, 1), QStringList{"Export failed"});
        QVERIFY(log.messages().value(3).startsWith(QStringLiteral("Export failed: ")));
        QVERIFY(!fixture.pane->exportData().has_value());
        QTRY_VERIFY(fixture.pane->exportAlert());
        QCOMPARE(fixture.pane->exportAlert()->informativeText(), log.messages().value(3));
    }

    void anExportOntoAFullDiskLeavesTheOlderBackupAndSaysWhy_data() {
        QTest::addColumn<int>("prompts");
        QTest::addColumn<int>("room");
        // Small enough to sit in the file's buffer until it is committed, and larger than the room.
        QTest::newRow("small export") << 1 << 0;
        QTest::newRow("large export") << 400 << 0;
        // The disk takes the first part of a write (the buffer's when committed), then nothing.
        QTest::newRow("small export, room for part of it") << 8 << 4096;
        QTest::newRow("large export, room for part of it") << 400 << 64 * 1024;
    }

    void anExportOntoAFullDiskLeavesTheOlderBackupAndSaysWhy() {
        QFETCH(int, prompts);
        QFETCH(int, room);
        QTemporaryDir folder;
        // A 256 KiB file system is mounted at the temporary folder; where mounting is not allowed
        // the test is skipped with the reason.
        ScratchDisk disk(folder.path(), 256 * 1024);
        if (!disk.isMounted())
            QSKIP(qPrintable(QStringLiteral("This system lets a test mount no file system of its own (%1), so a "
                                            "full disk cannot be made here")
                                 .arg(disk.problem())));
        const QString path = folder.filePath(QStringLiteral("Corvanthine-Backup.json"));
        QFile older(path);
        // 150 copies of one line make an older backup whose bytes can be compared exactly
        // afterwards.
        const QByteArray olderBackup = QByteArray("{\"older\": \"backup\"}\n").repeated(150);
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write(olderBackup) == olderBackup.size());
        older.close();
        QFile filler(folder.filePath(QStringLiteral("filler")));
        QVERIFY(disk.fill(filler.fileName()));
        // The filler takes all free space and is then shortened by room bytes, so 0 leaves no
        // space and 4096 leaves 4 KiB for the export to start writing.
        QVERIFY(filler.resize(filler.size() - room));

        Fixture fixture;
        fixture.addTag(QStringLiteral("Work"));
        // Each body is 40 copies of a sentence, so 400 prompts make an export larger than the
        // whole disk.
        for (int i = 0; i < prompts; ++i)
            fixture.context.insert(std::make_shared<Prompt>(QStringLiteral("Prompt %1").arg(i),
                                                            QStringLiteral("A body of some length. ").repeated(40)));
        CapturedLog log;
        fixture.exportUntilSaveDialog().done(FileChoice{{path}, std::nullopt});
        QTRY_VERIFY(fixture.pane->exportAlert());

        QCOMPARE(fixture.pane->exportAlert()->informativeText(),
                 QStringLiteral("Export failed: No space left on device"));
        // The alert is wide enough for a reason this short to read on one or two lines, not on a word each.
        QTRY_VERIFY(fixture.pane->exportAlert()->isVisible());
        const auto* reason =
            fixture.pane->exportAlert()->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(reason);
        // The label's height at its present width must be at most two lines.
        QVERIFY(reason->heightForWidth(reason->width()) <= 2 * reason->fontMetrics().lineSpacing());
        QVERIFY(log.messages().contains(QStringLiteral("Export failed: No space left on device")));
        QVERIFY(!log.messages().contains(QStringLiteral("Export completed - items: 1")));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), olderBackup);
        // Only the older backup and the filler remain, so no partly written file is left beside
        // them.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"Corvanthine-Backup.json", "filler"}));
        QVERIFY(!fixture.viewModel.isExporting());
    }

    void aCancelledOrFailedSaveDialogWritesNothing() {
        Fixture fixture;
        CapturedLog log;
        // An empty library is exported too.
        fixture.exportUntilSaveDialog().done(FileChoice{});
        // An empty choice is a cancel: the empty library was still prepared, but nothing is
        // written and no failure is logged.
        QVERIFY(log.messages().contains(QStringLiteral("Export prepared: 0 tags, 0 prompts")));
        QVERIFY(!fixture.pane->exportData().has_value());
        QVERIFY(!log.messages().contains(QStringLiteral("Export failed")));

        // A choice with an error and no path logs the failure line and then the reason.
        fixture.exportUntilSaveDialog().done(FileChoice{{}, QStringLiteral("no portal")});
        QVERIFY(!fixture.pane->exportData().has_value());
        QCOMPARE(log.messages().mid(log.messages().size() - 2),
                 QStringList({"Export failed", "Export failed: no portal"}));
    }

    void eachButtonIsBusyOnlyWhileItsOwnWorkRuns() {
        Fixture fixture;
        // Setting the view model's flags directly, with no file work, is enough to change the
        // buttons.
        fixture.viewModel.setExporting(true);
        QVERIFY(fixture.pane->exportButton()->isBusy());
        QCOMPARE(fixture.pane->exportButton()->text(), QStringLiteral("Exporting..."));
        QVERIFY(!fixture.pane->importButton()->isBusy());
        fixture.viewModel.setExporting(false);
        fixture.viewModel.setImporting(true);
        QCOMPARE(fixture.pane->importButton()->text(), QStringLiteral("Importing..."));
        QVERIFY(fixture.pane->importButton()->isBusy());
        QVERIFY(!fixture.pane->exportButton()->isBusy());
        QCOMPARE(fixture.pane->exportButton()->text(), QStringLiteral("Export"));
    }

    // Nothing in the pane moves as a button's work starts and ends: each button is as wide as its wider word, so
    // the card's text beside it keeps its lines.
    void thePaneKeepsItsLayoutWhileAButtonIsBusy() {
        Fixture fixture;
        const auto layout = [&fixture] {
            // Lets pending layout run before each child's rectangle is read in the pane's
            // coordinates.
            QApplication::processEvents();
            QList<QRect> geometries;
            for (const QWidget* widget : fixture.pane->findChildren<QWidget*>())
                geometries.append(QRect(widget->mapTo(fixture.pane, QPoint()), widget->size()));
            return geometries;
        };
        const QList<QRect> idle = layout();
        fixture.viewModel.setImporting(true);
        // The same list, in the same order, must come back while each button is busy.
        QCOMPARE(layout(), idle);
        fixture.viewModel.setImporting(false);
        fixture.viewModel.setExporting(true);
        QCOMPARE(layout(), idle);
    }

    // A busy button keeps the keyboard, so nothing else takes a key meant for it, and nothing the user does
    // presses it: not a click, a key, nor a screen reader's Press.
    void aBusyButtonKeepsTheKeyboardAndStartsNothing() {
        Fixture fixture;
        fixture.window.activateWindow();
        QTRY_VERIFY(fixture.window.isActiveWindow());
        BackupActionButton* button = fixture.pane->importButton();
        // Focus is given before the import turns busy, to check that becoming busy does not move
        // it.
        button->setFocus(Qt::TabFocusReason);
        fixture.viewModel.setImporting(true);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::mouseClick(button, Qt::LeftButton);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(button, key);
        // A programmatic click() is refused too.
        button->click();
        // Gives any queued handling time to ask for a dialog before the queue is checked.
        QTest::qWait(20);
        QVERIFY(fixture.dialogs->isEmpty());
        QCOMPARE(QApplication::focusWidget(), button);
        fixture.viewModel.setImporting(false);
        // Once idle, the same key does open the file dialog.
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_COMPARE(fixture.dialogs->size(), 1);
    }

    // Once a file dialog closes, and the window manager gives the pane's window the keyboard back, the
    // keyboard is on the button that opened the dialog, also after the export's button was busy taking
    // the library and writing the file.
    void theKeyboardComesBackToTheButtonThatOpenedADialog_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<bool>("saving");
        QTest::newRow("export cancelled") << true << false;
        QTest::newRow("export saved") << true << true;
        QTest::newRow("import cancelled") << false << false;
    }

    void theKeyboardComesBackToTheButtonThatOpenedADialog() {
        QFETCH(bool, exporting);
        QFETCH(bool, saving);
        // Uses the desktop's dialogs, so dialogs stays null and the dialog is found as the active
        // modal widget.
        Fixture fixture(true);
        QPushButton* button = exporting ? fixture.pane->exportButton() : fixture.pane->importButton();
        fixture.window.activateWindow();
        QTRY_VERIFY(fixture.window.isActiveWindow());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);

        QPointer<QFileDialog> dialog;
        // The QPointer turns null when the dialog is deleted, which the later polling check relies
        // on.
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        if (saving) {
            // Saved under the name it proposes.
            dialog->setDirectory(fixture.folder.path());
            // Return accepts the name the dialog proposes, in the folder just set.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(QFile::exists(fixture.path(QStringLiteral("Corvanthine-Backup.json"))));
            QTRY_VERIFY(!fixture.viewModel.isExporting());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!dialog);
        // The pane's window is activated again, as a window manager would do once the dialog is
        // gone.
        fixture.window.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), button);
    }

    void importShowsTheResultUntilTheUserClosesIt() {
        Fixture fixture;
        fixture.addTag(QStringLiteral("Work"));
        fixture.context.insert(std::make_shared<Prompt>(QStringLiteral("One"), QString()));
        fixture.exportUntilSaveDialog().done(FileChoice{{fixture.path(QStringLiteral("full.json"))}, std::nullopt});
        QTRY_VERIFY(!fixture.viewModel.isExporting());
        // Passes only if save() returns a false value, here and again after the removals.
        QVERIFY(!fixture.context.save());
        // The library is emptied so that the import's counts show what came from the file.
        fixture.context.remove(fixture.context.fetchPrompts().first());
        fixture.context.remove(fixture.context.fetchTags().first());
        QVERIFY(!fixture.context.save());

        QTest::mouseClick(fixture.pane->importButton(), Qt::LeftButton);
        QCOMPARE(fixture.dialogs->size(), 1);
        const auto dialog = fixture.dialogs->takeFirst();
        QVERIFY(!dialog.saving);
        QCOMPARE(dialog.request.suffix, QStringLiteral("json"));
        // Only the first of several files is imported.
        dialog.done(FileChoice{{fixture.path(QStringLiteral("full.json")), fixture.path(QStringLiteral("other.json"))},
                               std::nullopt});
        // The import is already running when done returns, and its button shows the busy text.
        QVERIFY(fixture.viewModel.isImporting());
        QCOMPARE(fixture.pane->importButton()->text(), QStringLiteral("Importing..."));
        QTRY_VERIFY(fixture.pane->importAlert());

        QMessageBox* alert = fixture.pane->importAlert();
        QCOMPARE(alert->windowTitle(), QStringLiteral("Import Result"));
        QVERIFY2(alert->informativeText().contains(QStringLiteral(
                     "Import completed successfully!\n\nImported:\n• 1 tags\n• 1 prompts\n• 0 versions")),
                 qPrintable(alert->informativeText()));
        // The button is enabled again while the alert is still open.
        QVERIFY(fixture.pane->importButton()->isEnabled());
        QCOMPARE(fixture.context.fetchPrompts().size(), 1);

        // Only pressing OK removes the alert and clears the view model's flag for showing it.
        QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(!fixture.pane->importAlert());
        QVERIFY(!fixture.viewModel.showingImportAlert());
    }

    void anImportThatEndsAfterItsSheetClosedShowsItsResultOverTheWindow() {
        TemporaryStore store;
        BackupTasks tasks;
        QWidget window;
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The presenter is given a function that returns the window to show alerts over.
        BackupPresenter presenter(tasks, std::make_unique<ScriptedFileChooser>(), [&window] { return &window; });
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("backup.json"));
        {
            // One prompt and no tags are written, so the result should read 0 tags and 1 prompts.
            ExportedData data{QStringLiteral("1.0"), QDateTime::currentDateTimeUtc(), {}, {}};
            data.prompts.append({QUuid::createUuid(),
                                 QStringLiteral("One"),
                                 QStringLiteral("body"),
                                 data.exportedAt,
                                 data.exportedAt,
                                 {},
                                 {}});
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(encodeBackup(data)) > 0);
        }

        auto* sheet = new QDialog(&window);
        // The view model and the pane are children of the sheet and are deleted with it.
        auto* viewModel = new DataExportImportViewModel(tasks, sheet);
        auto chooser = std::make_unique<ScriptedFileChooser>();
        const auto dialogs = chooser->pending;
        auto* pane = new DataExportImportView(store.context(), *viewModel, std::move(chooser), sheet);
        sheet->show();
        QTest::mouseClick(pane->importButton(), Qt::LeftButton);
        dialogs->takeFirst().done(FileChoice{{path}, std::nullopt});
        QVERIFY(tasks.isImporting());
        // The user closes the sheet while the import runs.
        delete sheet;

        // The import goes on after the sheet is gone, and its alert is shown over the window the
        // presenter was given.
        QTRY_VERIFY(presenter.importAlert());
        QCOMPARE(presenter.importAlert()->parentWidget(), &window);
        QVERIFY2(presenter.importAlert()->informativeText().startsWith(
                     QStringLiteral("Import completed successfully!\n\nImported:\n• 0 tags\n• 1 prompts")),
                 qPrintable(presenter.importAlert()->informativeText()));
        QCOMPARE(store.context().fetchPrompts().size(), 1);
        QVERIFY(!tasks.isImporting());
    }

    void aCancelledOrFailedOpenDialogImportsNothing() {
        Fixture fixture;
        CapturedLog log;
        QTest::mouseClick(fixture.pane->importButton(), Qt::LeftButton);
        // A cancel logs nothing; a picker error logs one line with its reason; neither starts an
        // import or leaves a result.
        fixture.dialogs->takeFirst().done(FileChoice{});
        QTest::mouseClick(fixture.pane->importButton(), Qt::LeftButton);
        fixture.dialogs->takeFirst().done(FileChoice{{}, QStringLiteral("no portal")});
        QVERIFY(!fixture.viewModel.isImporting());
        QVERIFY(!fixture.viewModel.importResult());
        QCOMPARE(log.messages(), QStringList{"File picker failed: no portal"});
    }
};

CORVANTHINE_SCRATCH_DISK_TEST_MAIN_WITH(QApplication, TestDataExportImportView)
#include "test_data_export_import_view.moc"
