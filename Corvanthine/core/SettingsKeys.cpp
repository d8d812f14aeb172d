#include "SettingsKeys.h"

#include "UserDefaults.h"

#include <algorithm>

int versionHistoryLimit(const UserDefaults& defaults) {
    const qint64 stored =
        defaults.integerValue(SettingsKeys::versionHistoryLimit, SettingsDefaults::versionHistoryLimit);
    return static_cast<int>(std::clamp<qint64>(stored, SettingsDefaults::versionHistoryLimitMinimum,
                                               SettingsDefaults::versionHistoryLimitMaximum));
}
