#pragma once

#include "logic/analysis/OllamaError.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// Why a language model gave no answer, in words the user can read.
struct ModelProviderError {
    QString description;
    // The Ollama server's own failure; none for the on-device model and for a reply that arrived but
    // could not be read.
    std::optional<OllamaError> ollamaError = std::nullopt;

    static ModelProviderError fromOllama(const OllamaError& error) { return {error.localizedDescription(), error}; }
};

// The model's answer text, or why there is none.
using ModelAnswer = std::variant<QString, ModelProviderError>;

// A language model that answers one prompt under standing instructions. A provider is made for one
// analysis and dropped after it; destroying it cancels what it was doing.
class ModelProvider : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const ModelAnswer&)>;

    using QObject::QObject;
    ~ModelProvider() override = default;

    // Asks the model to answer `prompt`, with `systemPrompt` as its instructions for a fresh
    // conversation and its own default generation settings. `done` is called exactly once, on a later
    // turn of the event loop, unless the provider is destroyed first; nothing here ever blocks.
    virtual void generate(const QString& prompt, const QString& systemPrompt, Completion done) = 0;
};
