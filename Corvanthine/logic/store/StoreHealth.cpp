/*
 * Keeps the first damage report and builds the error a refused write returns; the messages use
 * either the damage found or the read-only reason.
 */
#include "logic/store/StoreHealth.h"

#include "logic/log/Logger.h"

void StoreHealth::reportDamage(const StoreError& damage) {
    // Later reports stop here before logging, so damaged() is emitted only for the first one.
    if (m_damage)
        return;
    m_damage = damage;
    Logger::data().fault(QStringLiteral("The store file is damaged; nothing more will be written to it: %1"),
                         {LogArgument::publicText(damage.details())});
    Q_EMIT damaged();
}

StoreError StoreHealth::writeRefusal() const {
    // Damage takes precedence: a file that was opened read-only and then found damaged reports the
    // damage, with its details.
    if (!m_damage && m_readOnlyReason)
        return {QStringLiteral("%1, so nothing is saved until Corvanthine starts again").arg(*m_readOnlyReason)};
    return {QStringLiteral("The store file is damaged, so nothing more is written to it"),
            m_damage ? m_damage->details() : QString()};
}
