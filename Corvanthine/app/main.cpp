#include "app/CorvanthineApp.h"
#include "logic/log/Logger.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "ui/accessibility/ScreenReaderInterfaces.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ApplicationIcon.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Before anything asks for the application's accessibility interface.
    installScreenReaderInterfaces();
    QApplication::setApplicationName(QStringLiteral("Corvanthine"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTHINE_VERSION));
    // The installed desktop entry, which names the icon the desktop shows for the windows.
    QApplication::setDesktopFileName(QStringLiteral("app.Corvanthine"));
    QApplication::setWindowIcon(ApplicationIcon::icon());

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
    QString singleInstanceProblem;
    if (instance->role() == SingleInstance::Role::Failed) {
        // Start all the same: the lock beside the store keeps a second process from writing it, and
        // a start that finds it taken says so in its window.
        singleInstanceProblem = instance->errorString();
        Logger::general().error(QStringLiteral("Cannot make sure Corvanthine runs only once: %1"),
                                {LogArgument::publicText(singleInstanceProblem)});
    }

    installFusionStyle();
    CorvanthineApp corvanthine(singleInstanceProblem);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(instance.get(), &SingleInstance::reopenRequested, &corvanthine, &CorvanthineApp::reopen);
    corvanthine.showMainWindow();
    if (terminationRequested)
        return 0;
    return app.exec();
}
