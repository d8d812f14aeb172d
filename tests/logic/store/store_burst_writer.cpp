// Saves to the store at argv[1] as fast as it can and prints the number of every save that
// returned success, until it is killed. Titles are argv[2] followed by the save's number.
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    auto opened = ModelContainer::open(QString::fromLocal8Bit(argv[1]));
    if (auto* error = std::get_if<StoreError>(&opened)) {
        std::fprintf(stderr, "%s\n", qPrintable(error->description));
        return 1;
    }
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    PromptPtr edited;
    for (int number = 0;; ++number) {
        if (number % 3 == 2 && edited) {
            // Every third save renames the prompt of the save before, with a snapshot, like the editor does.
            PromptVersionManager().createVersion(*edited, context, 10);
            edited->update(prefix + QString::number(number), edited->body());
        } else {
            edited = std::make_shared<Prompt>(prefix + QString::number(number), QString(200, QLatin1Char('x')));
            context.insert(edited);
        }
        if (auto error = context.save()) {
            std::fprintf(stderr, "%s\n", qPrintable(error->description));
            return 1;
        }
        std::printf("%d\n", number);
        std::fflush(stdout);
    }
}
