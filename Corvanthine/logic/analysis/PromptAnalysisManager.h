#pragma once

#include "logic/analysis/ModelProvider.h"
#include "logic/analysis/ModelProviderType.h"
#include "logic/analysis/PromptAnalysis.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <variant>

class QNetworkAccessManager;
class ToastManager;
class UserDefaults;

// The one road by which a prompt is analysed: it picks the provider from the settings, sends it the
// fixed instructions and the prompt, cuts the answer down to one JSON object and decodes it. One
// analysis runs at a time; every step is logged on "data"; when Ollama is the chosen provider, a
// failure is also told in a toast. The composition root makes one; the editors share it.
class PromptAnalysisManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)

public:
    // Why an analysis gave no result.
    struct AnalysisError {
        enum class Case {
            ApiError,         // the provider failed or its answer did not decode: `cause` says how
            AlreadyAnalyzing, // another analysis is running
            InvalidResponse,  // the answer is no analysis (only ever seen as the cause of ApiError)
        };

        Case kind = Case::ApiError;
        QString cause; // ApiError: the description of what went wrong

        static AnalysisError apiError(const QString& cause) { return {Case::ApiError, cause}; }
        static AnalysisError alreadyAnalyzing() { return {Case::AlreadyAnalyzing, {}}; }
        static AnalysisError invalidResponse() { return {Case::InvalidResponse, {}}; }

        QString localizedDescription() const;
    };

    using Outcome = std::variant<PromptAnalysis, AnalysisError>;
    using Completion = std::function<void(const Outcome&)>;
    // Makes the provider of one analysis; tests put stand-ins in place of the real ones.
    using ProviderFactory = std::function<std::unique_ptr<ModelProvider>(ModelProviderType)>;

    static constexpr double failureToastSeconds = 4.0;

    // `network` carries the Ollama requests; without one the manager makes its own.
    PromptAnalysisManager(UserDefaults& defaults, ToastManager& toasts, QNetworkAccessManager* network = nullptr,
                          QObject* parent = nullptr);
    ~PromptAnalysisManager() override;

    // True exactly while an accepted analysis runs.
    bool isAnalyzing() const { return m_isAnalyzing; }

    // The settings, read afresh at every use, so a change applies to the next analysis.
    ModelProviderType selectedProvider() const;
    QString ollamaBaseURL() const;
    QString ollamaModel() const;

    // Analyses `promptText` (the editor passes its body, trimmed, and never an empty one). `done` gets
    // the analysis or the error exactly once: at once when another analysis is running (which goes on
    // unharmed), otherwise when the model has answered; meanwhile the event loop runs on. When
    // `receiver` is destroyed before that, `done` is dropped, while the analysis still ends normally.
    void analyzePrompt(const QString& promptText, QObject* receiver, Completion done);

    // A new provider for the current settings: Ollama with the current address and model, or the
    // on-device model.
    std::unique_ptr<ModelProvider> makeProvider() const;
    void setProviderFactory(ProviderFactory factory) { m_providerFactory = std::move(factory); }
    void setOllamaTransferTimeout(std::chrono::milliseconds timeout) { m_ollamaTransferTimeout = timeout; }

    // The instructions sent with every analysis.
    static QString analysisSystemPrompt();
    // "Analyze this prompt:" and two line feeds before the prompt.
    static QString userMessage(const QString& promptText);
    // The model's answer cut down to what should be one JSON object: code fences and the text
    // around the outermost braces removed. Not checked for being JSON.
    static QString cleanJSONResponse(const QString& answer);

Q_SIGNALS:
    void isAnalyzingChanged(bool isAnalyzing);

private:
    void handleAnswer(const ModelAnswer& answer, const Completion& deliver);
    Outcome decode(const QString& answer);
    Outcome fail(const ModelProviderError& error);
    void setAnalyzing(bool analyzing);

    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    QNetworkAccessManager* m_network;
    ProviderFactory m_providerFactory;
    std::chrono::milliseconds m_ollamaTransferTimeout;
    std::unique_ptr<ModelProvider> m_provider; // the running analysis's
    bool m_isAnalyzing = false;
};
