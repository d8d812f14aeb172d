#include "core/CorvanthineApp.h"
#include "core/Logger.h"
#include "library/AppearancePalette.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanthine"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTHINE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("corvanthine"));

    // A session ends its programs with SIGTERM (a terminal with SIGINT or SIGHUP): quit as "Quit"
    // does, so the store is closed properly. A request before the event loop runs ends the start.
    TerminationSignals termination;
    bool terminationRequested = false;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     [&terminationRequested](int signalNumber) {
                         Logger::general().notice(QStringLiteral("Received signal %1, quitting"),
                                                  {LogArgument::number(signalNumber)});
                         terminationRequested = true;
                         quitApplication();
                     });

    // Only one process opens the store: a second start asks the running one to show its window.
    const auto instance = SingleInstance::claim();
    if (instance->role() == SingleInstance::Role::Secondary)
        return 0;
    if (instance->role() == SingleInstance::Role::Failed) {
        Logger::general().fault(QStringLiteral("Cannot make sure Corvanthine runs only once: %1"),
                                {LogArgument::publicText(instance->errorString())});
        return 1;
    }

    installFusionStyle();
    CorvanthineApp corvanthine;
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(instance.get(), &SingleInstance::reopenRequested, &corvanthine, &CorvanthineApp::reopen);
    corvanthine.showMainWindow();
    if (terminationRequested)
        return 0;
    return app.exec();
}
