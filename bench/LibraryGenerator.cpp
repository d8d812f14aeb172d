/*
 * Fills a new store with a generated prompt library for the benchmarks, and provides the median
 * they report. Every random choice comes from one QRandomGenerator with a constant seed, so the
 * same arguments produce the same library. Forty tags are inserted first, then each prompt with
 * its tags, versions and occasional pin, and everything is saved once at the end. A failure to
 * open or save stops the program through qFatal.
 */
#include "LibraryGenerator.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

const QStringList words = {QStringLiteral("summarise"), QStringLiteral("the"),     QStringLiteral("following"),
                           QStringLiteral("text"),      QStringLiteral("in"),      QStringLiteral("a"),
                           QStringLiteral("friendly"),  QStringLiteral("tone"),    QStringLiteral("for"),
                           QStringLiteral("review"),    QStringLiteral("code"),    QStringLiteral("translate"),
                           QStringLiteral("explain"),   QStringLiteral("context"), QStringLiteral("answer")};

QString bodyText(QRandomGenerator& random) {
    // The upper bound is exclusive, so lengths run from 200 to 2000 inclusive.
    const int length = random.bounded(200, 2001);
    QString body;
    body.reserve(length + 16);
    while (body.size() < length) {
        // About one piece in 40 is a placeholder, {{field0}} to {{field7}}.
        if (random.bounded(40) == 0)
            body += QStringLiteral("{{field%1}} ").arg(random.bounded(8));
        else
            body += words.at(random.bounded(words.size())) + QLatin1Char(' ');
    }
    // The last word usually overshoots the length, so the body is cut back to exactly `length`,
    // possibly mid-word; the extra 16 in reserve covers that overshoot.
    body.truncate(length);
    return body;
}

} // namespace

void generateLibrary(const QString& storePath, int promptCount, int versionsPerPrompt) {
    auto opened = ModelContainer::open(storePath);
    if (auto* error = std::get_if<StoreError>(&opened))
        qFatal("cannot create the library: %s", qPrintable(error->description));
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();

    // The constant seed makes every run produce the same library.
    QRandomGenerator random(42);
    QList<TagPtr> tags;
    for (int i = 0; i < 40; ++i) {
        auto tag = std::make_shared<Tag>(QStringLiteral("tag %1").arg(i), QStringLiteral("7C5CFC"));
        context.insert(tag);
        tags.append(tag);
    }
    for (int i = 0; i < promptCount; ++i) {
        QList<TagPtr> chosen;
        // Zero to five picks, drawn independently, so a prompt can get the same tag more than
        // once.
        for (int t = random.bounded(6); t > 0; --t)
            chosen.append(tags.at(random.bounded(tags.size())));
        // For i = 7 the name is "Prompt 7 tone", since words has 15 entries and index 7 is "tone".
        auto prompt = std::make_shared<Prompt>(QStringLiteral("Prompt %1 %2").arg(i).arg(words.at(i % words.size())),
                                               bodyText(random), chosen);
        context.insert(prompt);
        // The generator is drawn from only when versionsPerPrompt is negative, so a fixed count
        // also changes every random value after it.
        for (int v = versionsPerPrompt < 0 ? random.bounded(6) : versionsPerPrompt; v > 0; --v)
            prompt->appendVersion(std::make_shared<PromptVersion>(*prompt));
        // About one prompt in 20 ends up pinned.
        if (random.bounded(20) == 0)
            prompt->togglePin();
    }
    if (auto error = context.save())
        qFatal("cannot save the library: %s", qPrintable(error->description));
}

// Takes the list by value so sorting leaves the caller's list in its order; an empty list gives 0.
double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // {3, 1, 2} gives 2; {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}
