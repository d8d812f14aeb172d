#pragma once

#include <QString>

// Writes a store with `promptCount` prompts as a user might have them: bodies of 200 to 2000
// characters, some with placeholders, 0 to 5 tags and 0 to 5 versions each (or exactly
// `versionsPerPrompt` when it is not negative). Deterministic.
void generateLibrary(const QString& storePath, int promptCount, int versionsPerPrompt = -1);

// Median of a list of milliseconds.
double median(QList<double> values);
