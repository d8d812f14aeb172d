#pragma once

#include "logic/store/StoreError.h"

#include <QObject>
#include <optional>

// Whether the store file may still be written. Once a statement reports the file damaged, or the
// check of the whole file finds it so, nothing more is written to it for the rest of the run: the
// file stays as it was for whoever repairs it. A store opened for reading only (its folder, or the
// store file or a journal file beside it, could not be written at start) refuses every save for the
// whole run, with the reason.
class StoreHealth : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isDamaged() const { return m_damage.has_value(); }
    // What was found, once damaged.
    const std::optional<StoreError>& damage() const { return m_damage; }
    // The first report counts (it is logged and announced); later ones add nothing.
    void reportDamage(const StoreError& damage);
    // Opened for reading only, for `reason` in the user's words ("The disk is full").
    void setReadOnly(const QString& reason) { m_readOnlyReason = reason; }
    const std::optional<QString>& readOnlyReason() const { return m_readOnlyReason; }
    bool mayWrite() const { return !m_damage && !m_readOnlyReason; }

    // The error a write is refused with once the file is damaged or while it is open read-only.
    StoreError writeRefusal() const;

Q_SIGNALS:
    // The file was found damaged; emitted once.
    void damaged();

private:
    std::optional<StoreError> m_damage;
    std::optional<QString> m_readOnlyReason;
};
