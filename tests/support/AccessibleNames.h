#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

// What a screen reader meets in a window, read through Qt's accessibility interfaces.
namespace AccessibleNames {

// Roles of what a person operates, as against text, panes and decoration.
inline bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::EditableText:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

inline QString describe(QAccessibleInterface* node) {
    QString what = QString::number(int(node->role()), 16);
    for (QAccessibleInterface* at = node; at; at = at->parent()) {
        if (QObject* object = at->object()) {
            what += QStringLiteral(" in %1 \"%2\"")
                        .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
            break;
        }
    }
    return what;
}

inline void collectUnnamed(QAccessibleInterface* node, bool (*counts)(QAccessible::Role), QStringList& unnamed,
                           int depth = 0) {
    if (!node || !node->isValid() || depth > 64 || node->state().invisible)
        return;
    if (counts(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(node);
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), counts, unnamed, depth + 1);
}

// A pane or an image that a screen reader announces by its kind alone ("layered pane", "image") when it
// has no name; what only lays out or decorates reads as a plain filler, which it passes over.
inline bool isAnnouncedPaneOrImage(QAccessible::Role role) {
    return role == QAccessible::LayeredPane || role == QAccessible::Graphic;
}

// The panes and images shown in `window` that a screen reader would announce with nothing to say.
inline QStringList unnamedPanesAndImages(QWidget* window) {
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), isAnnouncedPaneOrImage, unnamed);
    return unnamed;
}

// The controls shown in `window` that have no name a screen reader could say, each described by its
// role (hexadecimal QAccessible::Role) and the nearest widget; empty when every one has a name. Both
// what the window's accessibility tree holds and what Tab reaches, whatever its role (an item view's
// own widgets are not in its tree, and a scroll area Tab stops at is read as a bare pane); the window
// itself needs a name too, which a screen reader says as it opens.
inline QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    // A menu is said by its items.
    if (root->role() != QAccessible::PopupMenu && root->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("the window ") + describe(root);
    collectUnnamed(root, isControl, unnamed);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (node && node->text(QAccessible::Name).trimmed().isEmpty() && !unnamed.contains(describe(node)))
            unnamed << describe(node);
    }
    return unnamed;
}

} // namespace AccessibleNames
