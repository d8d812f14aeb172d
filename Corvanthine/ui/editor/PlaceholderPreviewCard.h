#pragma once

#include "ui/kit/Card.h"

#include <QStringList>

class QAbstractButton;
class QVBoxLayout;

// The collapsible "Variables" card beside the prompt body: the placeholder names found in the body
// being typed, as the fill-in sheet would ask for them. While collapsed it shows only its header and
// reads nothing. Its height is its owner's to set; collapsed, it needs headerHeight().
class PlaceholderPreviewCard : public Card {
    Q_OBJECT

public:
    explicit PlaceholderPreviewCard(QWidget* parent = nullptr);

    // The body to scan (the editor's text, saved or not).
    void setText(const QString& text);
    // The names listed now; nothing while collapsed.
    const QStringList& variables() const { return m_variables; }

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    int headerHeight() const;

Q_SIGNALS:
    // The header's button flipped the card.
    void collapsedChanged(bool collapsed);

private:
    void refreshList();
    void refreshCollapseButton();

    QString m_text;
    QStringList m_variables;
    bool m_collapsed = false;

    QWidget* m_header = nullptr;
    QAbstractButton* m_collapseButton = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
};
