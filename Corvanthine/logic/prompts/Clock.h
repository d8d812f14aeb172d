#pragma once

#include <QDateTime>
#include <functional>

// The time records are stamped with. Tests may pin it; everything else reads the system clock (UTC).
namespace Clock {

QDateTime now();
void setOverride(std::function<QDateTime()> source); // an empty function restores the system clock

} // namespace Clock
