#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Calls measure(size, runs) for every library size in CORVANTHINE_BENCH_SIZES (default 1,000,
// 10,000 and 100,000) with CORVANTHINE_BENCH_RUNS runs per figure (default 5).
template <typename Measure> int measureEverySize(Measure&& measure) {
    const QString sizes = qEnvironmentVariable("CORVANTHINE_BENCH_SIZES", QStringLiteral("1000 10000 100000"));
    const int requestedRuns = qEnvironmentVariableIntValue("CORVANTHINE_BENCH_RUNS");
    const int runs = requestedRuns > 0 ? requestedRuns : 5;
    for (const QString& size : sizes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        measure(size.toInt(), runs);
    return 0;
}
