/*
 * Shows a prompt's stored versions beside a detail pane and restores a chosen one. The list holds
 * a row for the current version, then one per stored version in VersionHistory::sortedVersions
 * order. Choosing a row sets m_selectedVersion, where null means the current prompt. refresh()
 * runs on every ModelContext::changed: it drops a selection that no longer exists, rebuilds the
 * rows only when the list changed, and updates the header and the detail pane. refreshDetail()
 * shows a preview or a comparison, working out a long comparison on LineDiffJob. Restore asks for
 * confirmation, then calls VersionHistory::restoreVersion.
 */
#include "ui/history/VersionHistoryView.h"

#include "logic/history/LineDiffJob.h"
#include "logic/history/RelativeDateFormatter.h"
#include "logic/history/VersionHistory.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/ReadingStop.h"
#include "ui/history/DiffContentView.h"
#include "ui/history/PreviewContentView.h"
#include "ui/history/VersionListAccessible.h"
#include "ui/history/VersionRow.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TabStops.h"
#include "ui/kit/ToastOverlay.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sheet's minimum and starting size.
constexpr int sheetWidth = 920; // the least it needs
constexpr int sheetHeight = 600;
constexpr int listPaneWidth = 280;
constexpr int pickerWidth = 200;
// Toast durations in seconds; a failure stays up longer than a success.
constexpr double restoredToastSeconds = 2.0;
constexpr double failureToastSeconds = 4.0;

// The count of stored versions on a grey capsule.
class Badge : public QLabel {
public:
    explicit Badge(QWidget* parent)
        : QLabel(parent) {
        setFont(textStyleFont(font(), TextStyle::Caption));
        setAlignment(Qt::AlignCenter);
        setContentsMargins(8, 4, 8, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // A corner radius of half the height makes both ends fully round, whatever the width.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, quaternaryFill(palette()));
        painter.setPen(toneColor(palette(), Tone::Secondary));
        painter.setFont(font());
        // The text is drawn inside contentsRect, so the margins of 8 and 4 set in the constructor
        // pad the capsule.
        painter.drawText(contentsRect(), Qt::AlignCenter, text());
    }
};

// The scroll view of a pane: no frame, vertical scrolling only, see-through.
QScrollArea* makeScrollArea(QWidget* parent) {
    auto* area = new ScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // A resizable content widget takes the viewport's width; with the horizontal bar off, wide
    // content wraps instead of scrolling sideways.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QString relativeToNow(const QDateTime& date, RelativeDateStyle style) {
    // Dates are relative to the moment of the call, so they change only when refresh() runs again.
    return relativeDateText(date, Clock::now(), style);
}

} // namespace

VersionHistoryView::VersionHistoryView(PromptPtr prompt, ModelContext& context, UserDefaults& defaults,
                                       ToastManager& toasts, QWidget* parent)
    : QDialog(parent)
    , m_prompt(std::move(prompt))
    , m_context(context)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_diffJob(new LineDiffJob(this)) {
    setWindowTitle(QStringLiteral("Version History"));
    // As large as the editor it lies over, which is larger than the sheet needs.
    makeSheetWindow(this, SheetPlacement::Covering);
    setMinimumSize(sheetWidth, sheetHeight);
    resize(sheetWidth, sheetHeight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildListPane());
    layout->addWidget(makeDivider(Qt::Vertical, this));
    layout->addWidget(buildDetailPane(), 1);

    // A failed restore keeps the sheet open, so its message has to show here too.
    new ToastOverlay(m_toasts, this);

    // Connected before the first refresh, which fills the badge, the rows and the pane for the
    // first time.
    connect(&m_context, &ModelContext::changed, this, &VersionHistoryView::refresh);
    refresh();
}

QWidget* VersionHistoryView::buildListPane() {
    auto* pane =
        new Card(Card::filled([](const QPalette& palette) { return palette.color(QPalette::Window); }, 0), this);
    pane->setObjectName(QStringLiteral("listPane"));
    pane->setFixedWidth(listPaneWidth);

    auto* header = new Card(Card::filled(thinMaterialColor, 0), pane);
    auto* title =
        new TonedLabel(QStringLiteral("Version History"), TextStyle::Body, QFont::DemiBold, Tone::Primary, header);
    m_badge = new Badge(header);
    m_badge->setObjectName(QStringLiteral("versionCountBadge"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(m_badge);

    // The empty state and the list share the pane, each with stretch 1; refresh() shows exactly
    // one of them.
    m_emptyState = new QWidget(pane);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto* emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->setSpacing(12);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        new SymbolIcon(QStringLiteral("clock.arrow.circlepath"), 40, paletteTone(Tone::Tertiary), m_emptyState), 0,
        Qt::AlignHCenter);
    emptyLayout->addWidget(new TonedLabel(QStringLiteral("No version history yet"), TextStyle::Body, QFont::Normal,
                                          Tone::Secondary, m_emptyState),
                           0, Qt::AlignHCenter);
    auto* hint = new TonedLabel(QStringLiteral("Versions are saved automatically when you edit this prompt"),
                                TextStyle::Caption, QFont::Normal, Tone::Tertiary, m_emptyState);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(hint);
    emptyLayout->addStretch();

    // Created without a parent; setWidget below hands it to the scroll area.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("versionRows"));
    makeAccessibleVersionList(rows, QStringLiteral("Versions"));
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(8, 8, 8, 8);
    m_rowsLayout->setSpacing(2);
    // The current row is always item 0 and the separator item 1, which is why rebuildRows inserts
    // from position 2.
    m_currentRow = new VersionRow(QStringLiteral("Current Version"), true, rows);
    m_currentRow->setObjectName(QStringLiteral("currentVersionRow"));
    // A null version selects the current prompt.
    connect(m_currentRow, &QAbstractButton::clicked, this, [this] { selectVersion(nullptr); });
    connect(m_currentRow, &VersionRow::stepRequested, this, [this](int step) { chooseNeighbour(m_currentRow, step); });
    m_rowsLayout->addWidget(m_currentRow);
    auto* separator = new QWidget(rows);
    auto* separatorLayout = new QVBoxLayout(separator);
    separatorLayout->setContentsMargins(0, 4, 0, 4);
    separatorLayout->addWidget(makeDivider(Qt::Horizontal, separator));
    m_rowsLayout->addWidget(separator);
    m_rowsLayout->addStretch();

    m_list = makeScrollArea(pane);
    m_list->setObjectName(QStringLiteral("versionList"));
    // The rows take the focus; the list itself is no stop of Tab (it scrolls to the focused row).
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setWidget(rows);
    rows->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(makeDivider(Qt::Horizontal, pane));
    layout->addWidget(m_emptyState, 1);
    layout->addWidget(m_list, 1);
    return pane;
}

QWidget* VersionHistoryView::buildDetailPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("detailPane"));

    auto* header = new Card(Card::filled(thinMaterialColor, 0), pane);
    m_detailTitle = new TonedLabel(QString(), TextStyle::Body, QFont::DemiBold, Tone::Primary, header);
    m_detailTitle->setObjectName(QStringLiteral("detailTitle"));
    m_detailDate = new TonedLabel(QString(), TextStyle::Caption, QFont::Normal, Tone::Secondary, header);
    m_detailDate->setObjectName(QStringLiteral("detailDate"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(m_detailTitle);
    titles->addWidget(m_detailDate);

    m_picker = new SegmentedPicker(header);
    m_picker->setObjectName(QStringLiteral("viewPicker"));
    m_picker->setAccessibleName(QStringLiteral("View"));
    m_picker->setFixedWidth(pickerWidth);
    m_picker->addSegment(QStringLiteral("doc.text"), QStringLiteral("Preview"))
        ->setObjectName(QStringLiteral("previewSegment"));
    m_picker->addSegment(QStringLiteral("arrow.left.arrow.right"), QStringLiteral("Diff"))
        ->setObjectName(QStringLiteral("diffSegment"));
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this,
            [this](int index) { setViewMode(index == 1 ? ViewMode::Diff : ViewMode::Preview); });

    auto* restoreButton = new ProminentButton(QStringLiteral("Restore"), header);
    restoreButton->setSymbol(QStringLiteral("arrow.counterclockwise"));
    m_restoreButton = restoreButton;
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    // With autoDefault off, focus never makes this button the dialog's default, so Return doesn't
    // restore.
    m_restoreButton->setAutoDefault(false);
    connect(m_restoreButton, &QPushButton::clicked, this, &VersionHistoryView::requestRestore);

    auto* closeButton = new QPushButton(QStringLiteral("Close"), header);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(8);
    headerLayout->addLayout(titles);
    headerLayout->addStretch();
    headerLayout->addWidget(m_picker);
    headerLayout->addWidget(m_restoreButton);
    headerLayout->addWidget(closeButton);

    m_detail = makeScrollArea(pane);
    m_detail->setObjectName(QStringLiteral("detailScroll"));
    // Named Preview at first; describeDetail() renames it after the content it holds.
    makeReadingStop(m_detail, QStringLiteral("Preview"));

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(makeDivider(Qt::Horizontal, pane));
    layout->addWidget(m_detail, 1);
    return pane;
}

void VersionHistoryView::selectVersion(const PromptVersionPtr& version) {
    // A version that isn't among the prompt's versions is ignored. Null, meaning the current
    // version, is always accepted.
    if (version && !m_prompt->versions().contains(version))
        return;
    m_selectedVersion = version;
    refresh();
}

void VersionHistoryView::setViewMode(ViewMode mode) {
    m_viewMode = mode;
    // The mode persists when another version is chosen, and it applies only while a version is
    // selected.
    m_picker->setCurrentIndex(mode == ViewMode::Diff ? 1 : 0);
    refreshDetail();
}

void VersionHistoryView::requestRestore() {
    // Nothing to restore for the current version. While m_alert holds an alert, no second one is
    // opened.
    if (!m_selectedVersion || m_alert)
        return;
    auto* alert = new ConfirmationAlert(QStringLiteral("Restore Version?"),
                                        QStringLiteral("This will replace the current version with the selected "
                                                       "version. The current version will be saved in history."),
                                        QStringLiteral("Restore"), this);
    alert->setObjectName(QStringLiteral("restoreAlert"));
    alert->setSymbol(AlertSymbol::Warning);
    alert->actionButton()->setObjectName(QStringLiteral("confirmRestoreButton"));
    alert->cancelButton()->setObjectName(QStringLiteral("cancelRestoreButton"));
    // After the alert has gone, so the sheet closing never races with it.
    connect(alert, &ConfirmationAlert::confirmed, this, &VersionHistoryView::restoreSelectedVersion,
            Qt::QueuedConnection);
    m_alert = alert;
    alert->open();
}

void VersionHistoryView::restoreSelectedVersion() {
    // The queued call can arrive after a refresh has dropped the selection.
    if (!m_selectedVersion)
        return;
    const auto error =
        VersionHistory::restoreVersion(*m_selectedVersion, *m_prompt, m_context, versionHistoryLimit(m_defaults));
    if (error) {
        m_toasts.show(QStringLiteral("Could not restore version: ") + error->description, failureToastSeconds);
        // The sheet stays open on failure, and the list is brought up to date with whatever the
        // attempt left.
        refresh();
        return;
    }
    // The chosen version may have been pruned by the snapshot: let go of it before anything else runs.
    m_selectedVersion.reset();
    m_toasts.show(QStringLiteral("Version restored"), restoredToastSeconds);
    Q_EMIT restored();
    // Closes the sheet after restored() has been emitted.
    accept();
}

void VersionHistoryView::refresh() {
    // Asked before the rows are rebuilt: a row that goes passes the keyboard on.
    const bool keyboardOnList = m_list->widget()->isAncestorOf(focusWidget());
    const QList<PromptVersionPtr> versions = VersionHistory::sortedVersions(*m_prompt);
    // A selected version that is gone, deleted or pruned, falls back to the current version.
    if (m_selectedVersion && !versions.contains(m_selectedVersion))
        m_selectedVersion.reset();

    // Counts stored versions only; the current row isn't among them.
    m_badge->setText(QString::number(versions.size()));
    const bool empty = versions.isEmpty();
    m_emptyState->setVisible(empty);
    m_list->setVisible(!empty);
    rebuildRows(versions);

    // The current row is the chosen one when no version is selected.
    m_currentRow->setSelected(!m_selectedVersion);
    m_currentRow->setDateText(relativeToNow(m_prompt->updatedAt(), RelativeDateStyle::Abbreviated));
    for (const auto& [version, row] : std::as_const(m_versionRows)) {
        row->setSelected(version == m_selectedVersion);
        row->setDateText(relativeToNow(version->createdAt(), RelativeDateStyle::Abbreviated));
    }
    // The keyboard stays with the choice (a click, a screen reader's Press, an arrow key), so the arrow keys
    // step from the chosen row, the one ringed; chosen first, so a screen reader tells of it as chosen.
    if (keyboardOnList && !chosenRow()->hasFocus())
        chosenRow()->setFocus(Qt::OtherFocusReason);

    m_detailTitle->setText(m_selectedVersion ? QStringLiteral("Version Preview") : QStringLiteral("Current Version"));
    m_detailDate->setText(relativeToNow(m_selectedVersion ? m_selectedVersion->createdAt() : m_prompt->updatedAt(),
                                        RelativeDateStyle::Full));
    // The current version has no comparison and nothing to restore, so the picker and Restore show
    // only for a stored version.
    m_picker->setVisible(bool(m_selectedVersion));
    m_restoreButton->setVisible(bool(m_selectedVersion));
    refreshDetail();
    describeDetail();
}

void VersionHistoryView::rebuildRows(const QList<PromptVersionPtr>& versions) {
    // Rows are kept when the same versions come in the same order, compared by identity. A refresh
    // that changes nothing in the list then leaves the rows, and the focus on them, alone.
    bool same = versions.size() == m_versionRows.size();
    for (qsizetype i = 0; same && i < versions.size(); ++i)
        same = versions.at(i) == m_versionRows.at(i).first;
    if (same)
        return;

    for (const auto& entry : std::as_const(m_versionRows)) {
        m_rowsLayout->removeWidget(entry.second);
        entry.second->hide();
        // Hidden at once, but deleted later from the event loop: a row's own click handler can
        // lead here while it is still on the stack.
        entry.second->deleteLater();
    }
    m_versionRows.clear();

    QWidget* rows = m_list->widget();
    // The current entry and its separator come first; the stretch stays last.
    int position = 2;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const PromptVersionPtr version = versions.at(i);
        // versionTitle gets the row's index and the count, e.g. index 0 of 3.
        auto* row = new VersionRow(VersionHistory::versionTitle(i, versions.size()), false, rows);
        row->setObjectName(QStringLiteral("versionRow"));
        connect(row, &QAbstractButton::clicked, this, [this, version] { selectVersion(version); });
        // Each row captures itself, so a step starts from the row that asked.
        connect(row, &VersionRow::stepRequested, this, [this, row](int step) { chooseNeighbour(row, step); });
        m_rowsLayout->insertWidget(position++, row);
        m_versionRows.append({version, row});
    }
}

void VersionHistoryView::chooseNeighbour(VersionRow* row, int step) {
    QList<VersionRow*> rows{m_currentRow};
    for (const auto& entry : std::as_const(m_versionRows))
        rows.append(entry.second);
    // The current row is index 0, so the stored versions start at 1. With two versions, a step of
    // +1 from the second one gives 3, which is out of range, and nothing happens.
    const qsizetype next = rows.indexOf(row) + step;
    if (next < 0 || next >= rows.size())
        return;
    VersionRow* neighbour = rows.at(next);
    // click() selects through the same path as a mouse click; the scroll then brings the new row
    // into view.
    neighbour->click();
    m_list->ensureWidgetVisible(neighbour);
}

VersionRow* VersionHistoryView::chosenRow() const {
    for (const auto& [version, row] : std::as_const(m_versionRows)) {
        if (version == m_selectedVersion)
            return row;
    }
    // Also the answer when nothing is selected, since no stored row holds a null version.
    return m_currentRow;
}

void VersionHistoryView::refreshDetail() {
    // Stops an earlier job and drops its handlers, so a comparison that is no longer wanted never
    // reaches the pane.
    m_diffJob->cancel();
    disconnect(m_diffJob, &LineDiffJob::finished, this, nullptr);
    QWidget* content = nullptr;
    if (m_selectedVersion && m_viewMode == ViewMode::Diff) {
        // Old is the selected version, new is the current prompt: first the titles, then the
        // bodies.
        const DiffContent diff{m_selectedVersion->title(), m_prompt->title(), m_selectedVersion->body(),
                               m_prompt->body()};
        // Equal or short bodies are compared on the spot by the DiffContentView constructor.
        if (diff.bodiesEqual() || LineDiffJob::isQuick(diff.oldBody, diff.newBody)) {
            content = new DiffContentView(diff);
        } else {
            // A long comparison is worked out on another thread; the preview stays until it is done
            // (the one on screen, when it is this version's: laying out a long text again costs).
            m_diffJob->start(diff.oldBody, diff.newBody);
            if (m_previewShown == m_selectedVersion && m_detail->widget())
                content = m_detail->widget();
            const PromptVersionPtr version = m_selectedVersion;
            connect(m_diffJob, &LineDiffJob::finished, this, [this, diff, version](const QList<DiffLine>& lines) {
                // A check against a stale result: it is shown only if the same version is still
                // chosen in Diff mode.
                if (version == m_selectedVersion && m_viewMode == ViewMode::Diff)
                    showDetail(new DiffContentView(diff, lines));
            });
        }
    }
    // The pane already shows this content, the version's preview kept while the job runs, so
    // nothing is replaced.
    if (content && content == m_detail->widget())
        return;
    if (!content && m_selectedVersion) {
        content = new PreviewContentView({m_selectedVersion->title(), m_selectedVersion->body(),
                                          VersionHistory::storedTags(*m_selectedVersion),
                                          VersionHistory::differsFromPrompt(*m_selectedVersion, *m_prompt)});
        showDetail(content);
        // Set after showDetail(), which clears it; only a stored version's preview is remembered
        // for reuse.
        m_previewShown = m_selectedVersion;
        return;
    } else if (!content) {
        QList<VersionHistory::StoredTag> tags;
        for (const TagPtr& tag : m_prompt->tags())
            tags.append({tag->name(), tag->colorHex()});
        // The current prompt's tags are copied out as stored tags, and hasChanges is false, so no
        // difference marker appears.
        content = new PreviewContentView({m_prompt->title(), m_prompt->body(), tags, false});
    }
    showDetail(content);
}

void VersionHistoryView::showDetail(QWidget* content) {
    // Cleared for every new content; refreshDetail() sets it again only after it shows a version's
    // preview.
    m_previewShown.reset();
    // takeWidget() hands the old content back to the caller, which hides it now and deletes it
    // from the event loop.
    if (QWidget* previous = m_detail->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    content->setAutoFillBackground(false);
    m_detail->setWidget(content);
    // The stops in the pane follow the pane, after the header's controls above it.
    placeTabStopsAfter(m_detail, content);
    describeDetail();
}

void VersionHistoryView::describeDetail() {
    // While a long comparison is being worked out, the preview is still on screen, so the pane is
    // named Preview until the comparison arrives.
    const bool diff = qobject_cast<DiffContentView*>(m_detail->widget());
    m_detail->setAccessibleName(diff ? QStringLiteral("Diff") : QStringLiteral("Preview"));
    // Which entry the pane shows, as its row in the list says it.
    VersionRow* shown = chosenRow();
    const QString description =
        diff ? shown->summary() + QStringLiteral(", compared with the current version") : shown->summary();
    // Set only when the text differs, so an unchanged refresh leaves the description as it is.
    if (m_detail->accessibleDescription() != description)
        m_detail->setAccessibleDescription(description);
}
