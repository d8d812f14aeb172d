#pragma once

#include "logic/analysis/PromptAnalysis.h"

#include <QObject>
#include <QString>
#include <optional>

class PromptAnalysisManager;

// What the analysis panel shows in its body: the first that applies of a running analysis, a
// failure (also one with an empty text), a result, or the invitation to press Analyze.
enum class AnalysisPanelBody { Loading, Error, Analysis, Empty };

AnalysisPanelBody analysisPanelBody(bool isLoading, const std::optional<QString>& errorMessage, bool hasAnalysis);
// The Analyze button can be pressed while no analysis runs and the prompt is not blank.
bool analyzeButtonEnabled(bool isLoading, bool isPromptEmpty);
QString analyzeButtonToolTip(bool isPromptEmpty);

// The prompt editor's share of the analysis: the last result or failure text of this editor, its
// collapsed flag, and the road from the Analyze press to the shared manager. An answer that arrives
// after the editor has turned to another prompt, or has closed, is dropped; the manager's busy
// state ends all the same.
class AnalysisPanelModel : public QObject {
    Q_OBJECT

public:
    explicit AnalysisPanelModel(PromptAnalysisManager& manager, QObject* parent = nullptr);

    PromptAnalysisManager& manager() const { return m_manager; }

    const std::optional<PromptAnalysis>& analysis() const { return m_analysis; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The shared manager is busy (with this editor's analysis, or another's).
    bool isLoading() const;
    // The body holds nothing but white space and line breaks.
    bool isPromptEmpty() const { return m_promptEmpty; }
    bool isCollapsed() const { return m_collapsed; }

    // The body being edited, saved or not.
    void setPromptText(const QString& body);
    void setCollapsed(bool collapsed);
    // The prompt the editor shows (any identity; none while one is created). A different one forgets
    // the result and the failure, and an answer still due for the former one is dropped.
    void setSubject(const void* subject);

    // The Analyze press: analyses the trimmed body; a blank body is only logged.
    void analyze();

Q_SIGNALS:
    // Anything the panel shows changed.
    void changed();

private:
    PromptAnalysisManager& m_manager;
    QString m_body;
    bool m_promptEmpty = true;
    const void* m_subject = nullptr;
    quint64 m_requestSerial = 0; // bumped whenever a pending answer no longer belongs here
    std::optional<PromptAnalysis> m_analysis;
    std::optional<QString> m_errorMessage;
    bool m_collapsed = false;
};
