/*
 * Builds the two texts that tell the user where an analysed prompt goes, from the chosen provider
 * and the Ollama base address. Both functions classify the settings the same way through
 * destination, which checks the provider first and then the chat endpoint built from the address.
 * When nothing is sent, each falls back to a text that says why. The address is quoted as typed,
 * not as the endpoint URL.
 */
#include "logic/analysis/AnalysisPrivacy.h"

#include "logic/analysis/OllamaEndpoint.h"

namespace {

enum class Destination { Nowhere, ThisComputer, ElsewhereOrUnknown };

Destination destination(ModelProviderType provider, const QString& ollamaBaseURL, OllamaEndpoint& endpoint) {
    if (provider != ModelProviderType::Ollama)
        return Destination::Nowhere;
    endpoint = ollamaChatEndpoint(ollamaBaseURL);
    if (!endpoint.isUsable())
        return Destination::Nowhere;
    return endpoint.isLoopback() ? Destination::ThisComputer : Destination::ElsewhereOrUnknown;
}

} // namespace

QString analysisPrivacyText(ModelProviderType provider, const QString& ollamaBaseURL) {
    OllamaEndpoint endpoint;
    switch (destination(provider, ollamaBaseURL, endpoint)) {
    case Destination::ThisComputer:
        return QStringLiteral("Analysis runs on the Ollama server at %1, a loopback address: your prompts stay on "
                              "this computer and are never sent to external servers.")
            .arg(ollamaBaseURL);
    case Destination::ElsewhereOrUnknown:
        return QStringLiteral("Analysis runs on the Ollama server at %1, which is not a loopback address: your "
                              "prompts are sent to that server.")
            .arg(ollamaBaseURL);
    case Destination::Nowhere:
        break;
    }
    // Nowhere covers two causes, told apart here: Ollama with an unusable address, or the
    // on-device provider.
    if (provider == ModelProviderType::Ollama)
        return QStringLiteral("No usable Ollama server address is set, so nothing is sent anywhere. Enter an http "
                              "address in Settings → Advanced.");
    return QStringLiteral("No on-device model is available on Linux, so nothing is analyzed or sent anywhere. "
                          "Choose Ollama in Settings → Advanced.");
}

QString modelProviderFooterText(ModelProviderType provider, const QString& ollamaBaseURL) {
    OllamaEndpoint endpoint;
    switch (destination(provider, ollamaBaseURL, endpoint)) {
    case Destination::ThisComputer:
        return QStringLiteral("Uses the Ollama server at %1, a loopback address on this computer. Requires Ollama "
                              "to be installed and running.")
            .arg(ollamaBaseURL);
    case Destination::ElsewhereOrUnknown:
        return QStringLiteral("Uses the Ollama server at %1, which is not a loopback address: prompts are sent "
                              "there. Requires Ollama to be running there.")
            .arg(ollamaBaseURL);
    case Destination::Nowhere:
        break;
    }
    if (provider == ModelProviderType::Ollama)
        return QStringLiteral("Uses Ollama for model inference, once the Server URL below is an http or https "
                              "address.");
    return QStringLiteral("Uses a model built into the system. None is available on Linux: choose Ollama.");
}
