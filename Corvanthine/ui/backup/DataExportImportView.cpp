/*
 * The data-management pane: a title, a description, two action cards with BackupActionButtons and
 * a note on how import behaves. Clicks go to prepareExport and chooseImportFile, which pass the
 * work to the view model, and the buttons' busy state and the import alert follow the view model's
 * signals. Export runs in steps: prepareExport, then exportPrepared hands over a document that
 * m_exportData holds while the save dialog is open, and handleExportResult passes it on to
 * saveExport. Import runs from the open dialog to handleImportSelection to importData, and its
 * result alert opens and closes through showImportAlert. Alerts come from BackupPresenter's static
 * functions, so they look the same as when no pane is shown.
 */
#include "ui/backup/DataExportImportView.h"

#include "logic/backup/DataExportImportViewModel.h"
#include "logic/log/Logger.h"
#include "ui/backup/BackupActionButton.h"
#include "ui/backup/BackupPresenter.h"
#include "ui/desktop/DialogFileChooser.h"
#include "ui/kit/Card.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

PaletteColor toneAt(Tone tone, qreal opacity) {
    // Returns a function of the palette rather than a fixed colour, so the colour is worked out
    // from whatever palette it is given.
    return [tone, opacity](const QPalette& palette) { return withOpacity(toneColor(palette, tone), opacity); };
}

struct CardText {
    Tone tone;
    QString title;
    QString caption;
};

// A heading above its wrapped caption, 4 points apart.
QVBoxLayout* headedText(TonedLabel* heading, const QString& caption, QWidget* parent) {
    auto* text = new TonedLabel(caption, TextStyle::Caption, QFont::Normal, Tone::Secondary, parent);
    text->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(heading);
    texts->addWidget(text);
    return texts;
}

// An action card: its title above its caption on the left, its button at the right end.
QWidget* actionCard(const CardText& text, BackupActionButton* button, QWidget* parent) {
    // Both of the card's colours come from its tone, at 5% and 20% opacity.
    auto* card = new Card({toneAt(text.tone, 0.05), toneAt(text.tone, 0.2)}, parent);
    auto* title = new TonedLabel(text.title, TextStyle::Body, QFont::Medium, Tone::Primary, card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->addLayout(headedText(title, text.caption, card), 1);
    // The buttons are created without a parent and are reparented here into their card.
    button->setParent(card);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return card;
}

QWidget* importBehaviorNote(QWidget* parent) {
    auto* note = new Card(Card::filled(toneAt(Tone::Accent, 0.1), 6), parent);
    note->setObjectName(QStringLiteral("importBehaviorNote"));
    auto* symbol = new SymbolIcon(QStringLiteral("info.circle.fill"), 14, paletteTone(Tone::AccentForeground), note);
    auto* heading =
        new TonedLabel(QObject::tr("Import Behavior"), TextStyle::Caption, QFont::Medium, Tone::AccentForeground, note);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addLayout(
        headedText(
            heading,
            QObject::tr(
                "Existing items with the same name will be skipped. Tags are matched by name, prompts by title."),
            note),
        1);
    return note;
}

FileDialogRequest backupFileRequest(const QString& title, const QString& proposedName) {
    // Shared by the export and import dialogs; import proposes no file name.
    return {title, proposedName, QStringLiteral("JSON"), QStringLiteral("json")};
}

} // namespace

DataExportImportView::DataExportImportView(ModelContext& context, DataExportImportViewModel& viewModel,
                                           std::unique_ptr<FileChooser> chooser, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_viewModel(viewModel)
    , m_chooser(chooser ? std::move(chooser) : std::make_unique<DialogFileChooser>(this)) {
    setObjectName(QStringLiteral("dataExportImportView"));

    auto* title = new TonedLabel(tr("Data Management"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* description =
        new TonedLabel(tr("Export your prompts and tags to a backup file, or import data from a previous export."),
                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    description->setWordWrap(true);

    m_exportButton = new BackupActionButton(QStringLiteral("square.and.arrow.up"), tr("Export"), tr("Exporting..."));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_importButton = new BackupActionButton(QStringLiteral("square.and.arrow.down"), tr("Import"), tr("Importing..."));
    m_importButton->setObjectName(QStringLiteral("importButton"));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    // A stretch of 1 for each card, so the two share the width equally.
    cards->addWidget(
        actionCard({Tone::Accent, tr("Export Data"), tr("Save all your prompts and tags to a backup file")},
                   m_exportButton, this),
        1);
    cards->addWidget(actionCard({Tone::Green, tr("Import Data"), tr("Restore prompts and tags from a backup file")},
                                m_importButton, this),
                     1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addLayout(cards);
    layout->addWidget(importBehaviorNote(this));

    connect(m_exportButton, &QPushButton::clicked, this, &DataExportImportView::prepareExport);
    connect(m_importButton, &QPushButton::clicked, this, &DataExportImportView::chooseImportFile);
    // Only the view model sets the buttons busy; the click handlers never do it themselves.
    connect(&m_viewModel, &DataExportImportViewModel::isExportingChanged, m_exportButton, &BackupActionButton::setBusy);
    connect(&m_viewModel, &DataExportImportViewModel::isImportingChanged, m_importButton, &BackupActionButton::setBusy);
    connect(&m_viewModel, &DataExportImportViewModel::showingImportAlertChanged, this,
            &DataExportImportView::showImportAlert);
    connect(&m_viewModel, &DataExportImportViewModel::exportPrepared, this, [this] {
        // Nothing is taken when no prepared export is waiting, and then no save dialog opens.
        if (std::optional<ExportDocument> document = m_viewModel.takePreparedExport()) {
            m_exportData = std::move(document);
            m_chooser->chooseSaveFile(exportFileRequest(),
                                      [this](const FileChoice& choice) { handleExportResult(choice); });
        }
    });
    connect(&m_viewModel, &DataExportImportViewModel::exportFailed, this, [this] {
        if (const std::optional<QString> description = m_viewModel.takeExportFailure())
            m_exportAlert = BackupPresenter::openExportFailed(this, *description);
    });
    // The view model may already be working when the pane is built, so the buttons start in its
    // current state.
    m_exportButton->setBusy(m_viewModel.isExporting());
    m_importButton->setBusy(m_viewModel.isImporting());
    // An alert still to be shown (its result came while the other tab was shown) shows with the pane.
    if (m_viewModel.showingImportAlert())
        QMetaObject::invokeMethod(
            this, [this] { showImportAlert(true); }, Qt::QueuedConnection);
}

DataExportImportView::~DataExportImportView() = default;

QMessageBox* DataExportImportView::importAlert() const {
    return m_importAlert;
}

QMessageBox* DataExportImportView::exportAlert() const {
    return m_exportAlert;
}

FileDialogRequest DataExportImportView::exportFileRequest() {
    // The proposed name is the Latin-1 constant proposedFileName.
    return backupFileRequest(tr("Export Data"), QString::fromLatin1(proposedFileName));
}

void DataExportImportView::prepareExport() {
    // A busy button takes no click or key, but a screen reader's Press still clicks it.
    if (m_exportButton->isBusy())
        return;
    // The save dialog opens once the library is taken (exportPrepared).
    m_viewModel.prepareExport(m_context);
}

void DataExportImportView::handleExportResult(const FileChoice& choice) {
    // Written aside, or the failure reported; cancelled, nothing.
    if (m_exportData)
        m_viewModel.saveExport(std::move(*m_exportData), choice);
    // The library taken is not kept here any longer.
    m_exportData.reset();
}

void DataExportImportView::chooseImportFile() {
    // The same guard as prepareExport, so a second import dialog does not open while one import
    // runs.
    if (m_importButton->isBusy())
        return;
    m_chooser->chooseOpenFile(backupFileRequest(tr("Import Data"), QString()),
                              [this](const FileChoice& choice) { handleImportSelection(choice); });
}

void DataExportImportView::handleImportSelection(const FileChoice& choice) {
    // A failed picker is logged, and no import starts.
    if (choice.error) {
        Logger::importExport().error(QStringLiteral("File picker failed: %1"),
                                     {LogArgument::publicText(*choice.error)});
        return;
    }
    // A cancelled dialog gives no paths, and an import already under way is not joined by a second
    // one; of several paths only the first is imported.
    if (choice.paths.isEmpty() || m_viewModel.isImporting())
        return;
    m_viewModel.importData(choice.paths.first(), m_context);
}

void DataExportImportView::showImportAlert(bool showing) {
    // false closes the alert if one is open; the QPointer is null once the alert has gone.
    if (!showing) {
        if (m_importAlert)
            m_importAlert->close();
        return;
    }
    // An alert already open is kept, so a repeated true opens no second one.
    if (m_importAlert)
        return;
    m_importAlert =
        BackupPresenter::openImportResult(this, importResultMessage(m_viewModel.importResult()).value_or(QString()));
    // Closing the alert tells the view model it is no longer shown, so the pane does not open the
    // alert again when it is built next.
    connect(m_importAlert, &QDialog::finished, this, [this] { m_viewModel.setShowingImportAlert(false); });
}
