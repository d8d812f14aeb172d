#pragma once

#include "logic/store/RecordPointers.h"

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// One tag in the sidebar: its colour dot, its name and, when an edit action is given, a pencil
// button that shows while the pointer is over the row (it keeps its place while hidden).
class TagRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int hoverAnimationMilliseconds = 150;
    static constexpr qreal hoveredDotScale = 1.15;

    explicit TagRow(const TagPtr& tag, std::function<void()> onEdit = {}, QWidget* parent = nullptr);

    const TagPtr& tag() const { return m_tag; }
    bool isHovered() const { return m_isHovered; }
    // The pencil button; null when the row was made without an edit action.
    QAbstractButton* editButton() const { return m_editButton; }
    qreal editButtonOpacity() const;
    qreal dotScale() const { return m_dotScale; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);

    TagPtr m_tag;
    std::function<void()> m_onEdit;
    bool m_isHovered = false;
    qreal m_dotScale = 1.0;
    QWidget* m_dot = nullptr;
    QLabel* m_name = nullptr;
    QAbstractButton* m_editButton = nullptr;
    QGraphicsOpacityEffect* m_editOpacity = nullptr;
    QPropertyAnimation* m_editFade = nullptr;
    QVariantAnimation m_dotAnimation;
};
