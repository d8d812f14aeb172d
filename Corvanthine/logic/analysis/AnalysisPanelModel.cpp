/*
 * Turns the editor's state and the shared manager's busy flag into what the analysis panel shows,
 * and carries out the Analyze press. The free functions derive the body, the button state and its
 * tool tip from plain flags. The model keeps the body text, its blankness, the collapsed flag and
 * the last result or failure, and emits changed when any of these or the manager's busy flag
 * moves. A request serial ties each answer to the press that asked for it, so setSubject and a
 * newer press make older answers fall silent.
 */
#include "logic/analysis/AnalysisPanelModel.h"

#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"

#include <algorithm>

// Loading is tested first, so while the shared manager serves another editor this panel shows
// Loading even over its own earlier result.
AnalysisPanelBody analysisPanelBody(bool isLoading, const std::optional<QString>& errorMessage, bool hasAnalysis) {
    if (isLoading)
        return AnalysisPanelBody::Loading;
    if (errorMessage)
        return AnalysisPanelBody::Error;
    if (hasAnalysis)
        return AnalysisPanelBody::Analysis;
    return AnalysisPanelBody::Empty;
}

bool analyzeButtonEnabled(bool isLoading, bool isPromptEmpty) {
    return !isLoading && !isPromptEmpty;
}

QString analyzeButtonToolTip(bool isPromptEmpty) {
    return isPromptEmpty ? QStringLiteral("Write a prompt to analyze") : QStringLiteral("Analyze prompt quality");
}

AnalysisPanelModel::AnalysisPanelModel(PromptAnalysisManager& manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager) {
    // The busy flag lives in the manager; relaying its change as changed lets views reread
    // isLoading without a signal of their own.
    connect(&m_manager, &PromptAnalysisManager::isAnalyzingChanged, this, &AnalysisPanelModel::changed);
}

bool AnalysisPanelModel::isLoading() const {
    return m_manager.isAnalyzing();
}

void AnalysisPanelModel::setPromptText(const QString& body) {
    m_body = body;
    // Stops at the first visible character, so a long body costs little per keystroke.
    const bool empty = std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.isSpace(); });
    // m_body is stored before this test, so analyze sees the latest text even when no signal goes
    // out.
    if (empty == m_promptEmpty)
        return;
    m_promptEmpty = empty;
    Q_EMIT changed();
}

void AnalysisPanelModel::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    Q_EMIT changed();
}

void AnalysisPanelModel::setSubject(const void* subject) {
    if (subject == m_subject)
        return;
    m_subject = subject;
    // Bumped even when nothing is shown, so an answer still on its way for the former subject
    // fails the serial test and is dropped.
    ++m_requestSerial;
    if (!m_analysis && !m_errorMessage)
        return;
    m_analysis.reset();
    m_errorMessage.reset();
    Q_EMIT changed();
}

void AnalysisPanelModel::analyze() {
    const QString text = m_body.trimmed();
    if (text.isEmpty()) {
        Logger::data().error(QStringLiteral("Cannot analyze empty prompt"));
        return;
    }
    // Cleared at once, shown once the request is on its way (the manager reports itself busy then).
    m_errorMessage.reset();
    m_analysis.reset();
    Logger::data().info(QStringLiteral("Starting prompt analysis"));
    const quint64 serial = ++m_requestSerial;
    m_manager.analyzePrompt(text, this, [this, serial](const PromptAnalysisManager::Outcome& outcome) {
        // For example, a press takes serial 1 and a change of subject bumps it to 2; the answer
        // for 1 then returns here without touching the panel.
        if (serial != m_requestSerial)
            return;
        if (const auto* analysis = std::get_if<PromptAnalysis>(&outcome)) {
            m_analysis = *analysis;
            m_errorMessage.reset();
            Logger::data().info(QStringLiteral("Prompt analysis completed successfully"));
        } else {
            const QString description = std::get<PromptAnalysisManager::AnalysisError>(outcome).localizedDescription();
            logDataError(QStringLiteral("analyzing prompt"), description);
            m_analysis.reset();
            m_errorMessage = description;
        }
        Q_EMIT changed();
    });
    Q_EMIT changed();
}
