#pragma once

#include <QVariantAnimation>
#include <QWidget>

class PlaceholderPreviewCard;
class VodezoZaruzoPanel;

// The prompt editor's right pane: the analysis card (when there is one and it is shown) above the
// variables card, each as tall as sideCardHeights() says. Collapsing, expanding, showing or hiding
// a card eases the cards to their new heights.
class EditorSideColumn : public QWidget {
public:
    static constexpr int cardSpacing = 16;
    static constexpr int collapseMilliseconds = 200;
    static constexpr int idealWidth = 450;
    static constexpr int minimumWidth = 300;
    static inline const QMargins padding{8, 12, 12, 12};

    EditorSideColumn(PlaceholderPreviewCard* variables, QWidget* parent);

    // Takes the analysis card into the column, above the variables card.
    void setAnalysisCard(VodezoZaruzoPanel* card);
    void setAnalysisShown(bool shown);
    bool isAnalysisShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Heights {
        int analysis = 0;
        int variables = 0;
    };

    Heights targetHeights() const;
    void relayout(bool animated);
    void place(const Heights& heights);

    PlaceholderPreviewCard* m_variables;
    VodezoZaruzoPanel* m_analysis = nullptr;
    bool m_analysisShown = false;
    Heights m_from;
    Heights m_to;
    QVariantAnimation m_animation;
};
