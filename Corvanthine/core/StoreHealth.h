#pragma once

#include "StoreError.h"

#include <QObject>
#include <optional>

// Whether the store file may still be written. Once a statement reports the file damaged, or the
// check of the whole file finds it so, nothing more is written to it for the rest of the run: the
// file stays as it was for whoever repairs it.
class StoreHealth : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isDamaged() const { return m_damage.has_value(); }
    // What was found, once damaged.
    const std::optional<StoreError>& damage() const { return m_damage; }
    // The first report counts (it is logged and announced); later ones add nothing.
    void reportDamage(const StoreError& damage);
    // The error a write is refused with once the file is damaged.
    StoreError writeRefusal() const;

Q_SIGNALS:
    // The file was found damaged; emitted once.
    void damaged();

private:
    std::optional<StoreError> m_damage;
};
