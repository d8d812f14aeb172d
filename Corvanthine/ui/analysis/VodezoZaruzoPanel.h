#pragma once

#include "logic/analysis/AnalysisPanelModel.h"
#include "logic/analysis/PromptAnalysis.h"
#include "ui/kit/Card.h"

#include <QPointer>
#include <functional>
#include <optional>

class ActivityIndicator;
class QAbstractButton;
class QScrollArea;
class SideCardCollapseButton;
class SymbolButton;
class VodezoZaruzoHelpPopover;

// The analysis card of the prompt editor's side column: a header with the help button, Analyze and
// the collapse button, and, unless collapsed, a scrolling body that shows a running analysis, the
// last failure, the last analysis or the invitation to press Analyze (analysisPanelBody()).
//
// It only displays what it is given and reports the presses; the editor owns the state (see
// bindTo()). The one thing it keeps is whether its help is open. Its height is its owner's to set;
// collapsed, it needs headerHeight().
class VodezoZaruzoPanel : public Card {
    Q_OBJECT

public:
    explicit VodezoZaruzoPanel(QWidget* parent = nullptr);
    ~VodezoZaruzoPanel() override;

    void setAnalysis(const std::optional<PromptAnalysis>& analysis);
    void setLoading(bool loading);
    void setPromptEmpty(bool empty);
    void setErrorMessage(const std::optional<QString>& message);
    void setCollapsed(bool collapsed);
    // The help's privacy section, asked afresh each time the help opens.
    void setPrivacyText(std::function<QString()> privacyText) { m_privacyText = std::move(privacyText); }

    // Shows `model` as it changes and hands it the Analyze and collapse presses.
    void bindTo(AnalysisPanelModel& model);

    bool isCollapsed() const { return m_collapsed; }
    int headerHeight() const;
    AnalysisPanelBody body() const { return m_shownBody; }

    QAbstractButton* analyzeButton() const;
    QAbstractButton* helpButton() const;
    QAbstractButton* collapseButton() const;
    // The help while it is open; null otherwise.
    VodezoZaruzoHelpPopover* helpPopover() const;

Q_SIGNALS:
    // Analyze was pressed (never while it is disabled).
    void analyzeRequested();
    // The collapse button flipped the card.
    void collapsedChanged(bool collapsed);

private:
    QWidget* buildHeader();
    void toggleHelp();
    void refreshHeader();
    // Builds the body anew when what it shows changed; `changedContent`: the body whose content did.
    void refreshBody(std::optional<AnalysisPanelBody> changedContent);
    QWidget* buildBody(AnalysisPanelBody body);

    std::optional<PromptAnalysis> m_analysis;
    std::optional<QString> m_errorMessage;
    bool m_loading = false;
    bool m_promptEmpty = true;
    bool m_collapsed = false;
    std::function<QString()> m_privacyText;
    AnalysisPanelBody m_shownBody = AnalysisPanelBody::Empty;

    QWidget* m_header = nullptr;
    QAbstractButton* m_analyzeButton = nullptr;
    SymbolButton* m_helpButton = nullptr;
    SideCardCollapseButton* m_collapseButton = nullptr;
    QWidget* m_bodyArea = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<VodezoZaruzoHelpPopover> m_help;
};
