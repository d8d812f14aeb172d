#pragma once

#include "platform/ActivationPolicy.h"

#include <QObject>

// Switches the application between showing its icon in the task switcher (regular) and living in
// the menu-bar item only (accessory). The composition root makes one and hands it to the windows
// that need the icon while they are open.
class DockVisibilityController : public QObject {
    Q_OBJECT

public:
    explicit DockVisibilityController(ActivationPolicyAdapter& adapter, QObject* parent = nullptr);

    // Asks the desktop for `policy` unless it is already the current one. A refused change is
    // logged and leaves the current policy as it was, so the same request is tried again next time.
    void setActivationPolicy(ActivationPolicy policy);

    // The policy last applied successfully; regular at start.
    ActivationPolicy currentPolicy() const { return m_currentPolicy; }

private:
    ActivationPolicyAdapter& m_adapter;
    ActivationPolicy m_currentPolicy = ActivationPolicy::Regular;
};
