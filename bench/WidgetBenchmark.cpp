/*
 * Prepares the process for a widget benchmark, then hands every configured size to its measure
 * function.
 */
#include "WidgetBenchmark.h"

#include "BenchSizes.h"
#include "ui/kit/AppearancePalette.h"

#include <QApplication>
#include <cstdio>

int runWidgetBenchmark(int argc, char** argv, void (*measure)(int size, int runs)) {
    // Line buffering prints each figure as soon as its line ends, even when output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // Static, so the captureless lambda can call the handler installed before it; only messages
    // with the matching opening are dropped.
    static QtMessageHandler forward = nullptr;
    forward = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            forward(type, context, text);
    });
    QApplication app(argc, argv);
    // Its thin scroll bars draw far quicker than Fusion's.
    installFusionStyle();
    return measureEverySize(measure);
}
