/*
 * Returns the current UTC time, or the result of a process-wide override function while one is
 * set.
 */
#include "logic/prompts/Clock.h"

namespace {

std::function<QDateTime()>& overrideSource() {
    static std::function<QDateTime()> source;
    return source;
}

} // namespace

QDateTime Clock::now() {
    const auto& source = overrideSource();
    return source ? source() : QDateTime::currentDateTimeUtc();
}

void Clock::setOverride(std::function<QDateTime()> source) {
    overrideSource() = std::move(source);
}
