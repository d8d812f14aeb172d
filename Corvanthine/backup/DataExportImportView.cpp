/*
 * Builds the data-management pane and drives its export and import. An export reads the library on
 * the GUI thread in the next event-loop turn and encodes it in the background. It then keeps the
 * bytes in m_exportData until the save dialog answers, when they are written and dropped. An
 * import passes the chosen file to the view model. Button busy states and the result alert follow
 * the view model's signals, so a pane rebuilt while work runs shows that work.
 */
#include "DataExportImportView.h"

#include "BackgroundWork.h"
#include "BackupActionButton.h"
#include "BackupExport.h"
#include "BackupWriter.h"
#include "DataExportImportViewModel.h"
#include "ExportDocument.h"
#include "core/Logger.h"
#include "library/AlertSymbols.h"
#include "library/Card.h"
#include "library/SemanticStyle.h"
#include "library/SheetWindow.h"
#include "library/TonedWidgets.h"
#include "platform/DialogFileChooser.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The tone is looked up in whatever palette the colour is later given, so a palette change
// recolours the card without rebuilding it.
PaletteColor toneAt(Tone tone, qreal opacity) {
    return [tone, opacity](const QPalette& palette) { return withOpacity(toneColor(palette, tone), opacity); };
}

struct CardText {
    Tone tone;
    QString title;
    QString caption;
};

// A heading above its wrapped caption, 4 points apart.
QVBoxLayout* headedText(TonedLabel* heading, const QString& caption, QWidget* parent) {
    // The returned layout has no owner yet; the caller must add it to a layout, which then owns it
    // and the two labels' placement.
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
    // The card takes two shades of its tone, at 5% and 20% opacity.
    auto* card = new Card({toneAt(text.tone, 0.05), toneAt(text.tone, 0.2)}, parent);
    auto* title = new TonedLabel(text.title, TextStyle::Body, QFont::Medium, Tone::Primary, card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    // The text column takes all spare width with stretch 1; the button keeps its natural size at
    // the right.
    row->addLayout(headedText(title, text.caption, card), 1);
    // Buttons are made without a parent in the constructor; this is where they get one.
    button->setParent(card);
    row->addWidget(button, 0, Qt::AlignVCenter);
    return card;
}

QWidget* importBehaviorNote(QWidget* parent) {
    auto* note = new Card(Card::filled(toneAt(Tone::Blue, 0.1), 6), parent);
    note->setObjectName(QStringLiteral("importBehaviorNote"));
    auto* symbol = new SymbolIcon(
        QStringLiteral("info.circle.fill"), 14, [](const QPalette& palette) { return toneColor(palette, Tone::Blue); },
        note);
    auto* heading = new TonedLabel(QObject::tr("Import Behavior"), TextStyle::Caption, QFont::Medium, Tone::Blue, note);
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

// Both dialogs offer one filter named JSON with the suffix json; the open request passes an empty
// proposed name.
FileDialogRequest backupFileRequest(const QString& title, const QString& proposedName) {
    return {title, proposedName, QStringLiteral("JSON"), QStringLiteral("json")};
}

} // namespace

// With no chooser given, a DialogFileChooser is made and owned through m_chooser.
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
    cards->addWidget(actionCard({Tone::Blue, tr("Export Data"), tr("Save all your prompts and tags to a backup file")},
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

    // Busy states follow the view model's signals rather than the clicks, and are set once at the
    // end as well, because the view model can already be busy when this pane is built.
    connect(m_exportButton, &QPushButton::clicked, this, &DataExportImportView::prepareExport);
    connect(m_importButton, &QPushButton::clicked, this, &DataExportImportView::chooseImportFile);
    connect(&m_viewModel, &DataExportImportViewModel::isExportingChanged, m_exportButton, &BackupActionButton::setBusy);
    connect(&m_viewModel, &DataExportImportViewModel::isImportingChanged, m_importButton, &BackupActionButton::setBusy);
    connect(&m_viewModel, &DataExportImportViewModel::showingImportAlertChanged, this,
            &DataExportImportView::showImportAlert);
    m_exportButton->setBusy(m_viewModel.isExporting());
    m_importButton->setBusy(m_viewModel.isImporting());
}

DataExportImportView::~DataExportImportView() = default;

QMessageBox* DataExportImportView::importAlert() const {
    return m_importAlert;
}

void DataExportImportView::prepareExport() {
    m_viewModel.setExporting(true);
    // Reading a large library holds this thread a while: the busy button is drawn first. The records
    // are read here, where they live; the encoding of their values runs aside.
    m_exportButton->repaint();
    // The zero-delay timer lets the repainted busy button show before the library is read in the
    // next event-loop turn.
    QTimer::singleShot(0, this, [this] {
        ExportedData data = prepareBackupExport(m_context);
        // The library is moved into the background task, so only the encoded bytes outlive this
        // step.
        runInBackground(
            this, [data = std::move(data)] { return encodeBackup(data); },
            [this](QByteArray bytes) {
                m_exportData = std::move(bytes);
                m_chooser->chooseSaveFile(backupFileRequest(tr("Export Data"), QString::fromLatin1(proposedFileName)),
                                          [this](const FileChoice& choice) { handleExportResult(choice); });
                // Exporting is cleared once the save dialog has been requested, not after the file
                // is written.
                m_viewModel.setExporting(false);
            });
    });
}

// An error from the dialog is only logged; empty paths mean the dialog was cancelled, and then
// nothing is written. Only the first chosen path is used, and it is written here on this thread.
void DataExportImportView::handleExportResult(const FileChoice& choice) {
    if (choice.error) {
        logExportFailed(*choice.error);
    } else if (!choice.paths.isEmpty()) {
        const QString& path = choice.paths.first();
        if (const auto error = ExportDocument(m_exportData).write(path))
            logExportFailed(*error);
        else
            logExportSaved(path);
    }
    // Cancelled or done: the library's bytes are not kept in memory any longer.
    m_exportData.reset();
}

void DataExportImportView::chooseImportFile() {
    m_chooser->chooseOpenFile(backupFileRequest(tr("Import Data"), QString()),
                              [this](const FileChoice& choice) { handleImportSelection(choice); });
}

// A selection arriving while an import runs is dropped, so this pane never starts two imports at
// once.
void DataExportImportView::handleImportSelection(const FileChoice& choice) {
    if (choice.error) {
        Logger::importExport().error(QStringLiteral("File picker failed: %1"),
                                     {LogArgument::publicText(*choice.error)});
        return;
    }
    if (choice.paths.isEmpty() || m_viewModel.isImporting())
        return;
    m_viewModel.importData(choice.paths.first(), m_context);
}

// `false` closes an open alert; the QPointer turns null once the closed alert deletes itself.
// `true` while an alert is up does nothing, so at most one alert is shown.
void DataExportImportView::showImportAlert(bool showing) {
    if (!showing) {
        if (m_importAlert)
            m_importAlert->close();
        return;
    }
    if (m_importAlert)
        return;
    auto* alert = new QMessageBox(window());
    makeSheetWindow(alert);
    alert->setObjectName(QStringLiteral("importResultAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // An alert looks like the sheet it belongs to, in the dark appearance too.
    alert->setAttribute(Qt::WA_WindowPropagation);
    alert->setPalette(window()->palette());
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(tr("Import Result"));
    alert->setTextFormat(Qt::RichText);
    // The title is escaped because the text is shown as rich text.
    alert->setText(QStringLiteral("<b>%1</b>").arg(tr("Import Result").toHtmlEscaped()));
    // With no result yet, the informative text is empty.
    alert->setInformativeText(importResultMessage(m_viewModel.importResult()).value_or(QString()));
    alert->setStandardButtons(QMessageBox::Ok);
    useOwnButtonSymbols(alert->findChild<QDialogButtonBox*>());
    m_importAlert = alert;
    // However the alert is closed, the view model's flag is cleared. Because the flag signals only
    // on change, the next import's `true` then opens a new alert.
    connect(alert, &QDialog::finished, this, [this] { m_viewModel.setShowingImportAlert(false); });
    // open() returns at once; the alert is window-modal to the sheet, not application-modal.
    alert->open();
}
