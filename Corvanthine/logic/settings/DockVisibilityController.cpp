/*
 * Applies an activation policy through the adapter only when it differs from the last one that
 * succeeded, logging each outcome.
 */
#include "logic/settings/DockVisibilityController.h"

#include "logic/log/Logger.h"

DockVisibilityController::DockVisibilityController(ActivationPolicyAdapter& adapter, QObject* parent)
    : QObject(parent)
    , m_adapter(adapter) {}

void DockVisibilityController::setActivationPolicy(ActivationPolicy policy) {
    // Repeating the current policy makes no adapter call and logs nothing.
    if (policy == m_currentPolicy)
        return;
    if (!m_adapter.apply(policy)) {
        Logger::ui().error(QStringLiteral("Failed to change dock icon visibility"));
        return;
    }
    m_currentPolicy = policy;
    // Any policy other than Regular is logged as hidden.
    const QString visibility =
        policy == ActivationPolicy::Regular ? QStringLiteral("visible") : QStringLiteral("hidden");
    Logger::ui().debug(QStringLiteral("Dock icon visibility changed: %1"), {LogArgument::publicText(visibility)});
}
