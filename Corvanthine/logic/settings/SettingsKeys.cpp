/*
 * integerValue covers a missing or non-numeric value; the extra check turns a negative one, such
 * as -5, into 50.
 */
#include "logic/settings/SettingsKeys.h"

#include "logic/settings/UserDefaults.h"

qint64 versionHistoryLimit(const UserDefaults& defaults) {
    const qint64 stored =
        defaults.integerValue(SettingsKeys::versionHistoryLimit, SettingsDefaults::versionHistoryLimit);
    return stored >= 0 ? stored : SettingsDefaults::versionHistoryLimit;
}
