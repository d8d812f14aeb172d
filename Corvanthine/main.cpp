#include "core/ApplicationIcon.h"
#include "core/CorvanthineApp.h"
#include "core/Logger.h"
#include "library/AppearancePalette.h"
#include "platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanthine"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTHINE_VERSION));
    // The installed desktop entry, which names the icon the desktop shows for the windows.
    QApplication::setDesktopFileName(QStringLiteral("app.Corvanthine"));
    QApplication::setWindowIcon(ApplicationIcon::icon());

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
    return app.exec();
}
