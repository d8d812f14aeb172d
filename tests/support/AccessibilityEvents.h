#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>

// The accessibility events the application sends while one of these lives, as a screen reader's bridge
// gets them, with what the object's interface said at that moment. Qt hands them over only while
// accessibility is active (QAccessible::isActive()), which takes a session with an accessibility bus
// (TestAccessibilityBus). One at a time.
class AccessibilityEvents {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QAccessible::State changed; // of a StateChanged event
        QAccessible::Role role;
        QString name;
        QString description;
        QAccessible::State state;
    };

    AccessibilityEvents() {
        seen().clear();
        m_previous = QAccessible::installUpdateHandler(&record);
    }
    ~AccessibilityEvents() {
        QAccessible::installUpdateHandler(m_previous);
        seen().clear();
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The events sent for `object`, oldest first.
    QList<Event> of(const QObject* object) const {
        QList<Event> found;
        for (const Event& event : std::as_const(seen())) {
            if (event.object == object)
                found.append(event);
        }
        return found;
    }
    // The events of `type` sent for `object`, oldest first.
    QList<Event> of(const QObject* object, QAccessible::Event type) const {
        QList<Event> found;
        for (const Event& event : std::as_const(seen())) {
            if (event.object == object && event.type == type)
                found.append(event);
        }
        return found;
    }
    QList<Event> ofType(QAccessible::Event type) const {
        QList<Event> found;
        for (const Event& event : std::as_const(seen())) {
            if (event.type == type)
                found.append(event);
        }
        return found;
    }
    void clear() { seen().clear(); }

private:
    static QList<Event>& seen() {
        static QList<Event> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        Event recorded{event->object(), event->type(), {}, QAccessible::NoRole, {}, {}, {}};
        if (event->type() == QAccessible::StateChanged)
            recorded.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        if (QAccessibleInterface* interface = event->accessibleInterface(); interface && interface->isValid()) {
            recorded.role = interface->role();
            recorded.name = interface->text(QAccessible::Name);
            recorded.description = interface->text(QAccessible::Description);
            recorded.state = interface->state();
        }
        seen().append(recorded);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
};
