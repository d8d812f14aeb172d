#pragma once

#include "logic/analysis/ModelProvider.h"

// The system's built-in language model. Linux offers none to applications, so every request fails
// at once with a text that sends the user to the Ollama provider; it never pretends to answer.
class OnDeviceModelProvider : public ModelProvider {
    Q_OBJECT

public:
    using ModelProvider::ModelProvider;

    void generate(const QString& prompt, const QString& systemPrompt, Completion done) override;

    static QString unavailableDescription();
};
