// A separate start of the application, as far as the single-instance claim goes: prints its role
// and, as the primary, one line per reopen request until it is killed.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: single_instance_peer SERVER_PATH\n");
        return 2;
    }
    auto instance = SingleInstance::claim(QString::fromLocal8Bit(argv[1]));
    switch (instance->role()) {
    case SingleInstance::Role::Secondary:
        // Says so when the running process did not answer; it ends normally all the same.
        std::printf("secondary%s%s\n", instance->errorString().isEmpty() ? "" : " ",
                    qPrintable(instance->errorString()));
        return 0;
    case SingleInstance::Role::Failed:
        std::printf("failed %s\n", qPrintable(instance->errorString()));
        return 1;
    case SingleInstance::Role::Primary:
        break;
    }
    QObject::connect(instance.get(), &SingleInstance::reopenRequested, [] {
        std::printf("reopen\n");
        std::fflush(stdout);
    });
    std::printf("primary\n");
    std::fflush(stdout);
    return app.exec();
}
