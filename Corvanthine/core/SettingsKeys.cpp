/*
 * Reads the stored history limit, using the default in place of a negative value.
 */
#include "SettingsKeys.h"

#include "UserDefaults.h"

qint64 versionHistoryLimit(const UserDefaults& defaults) {
    const qint64 stored =
        defaults.integerValue(SettingsKeys::versionHistoryLimit, SettingsDefaults::versionHistoryLimit);
    return stored >= 0 ? stored : SettingsDefaults::versionHistoryLimit;
}
