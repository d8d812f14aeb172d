/*
 * Gives each Ollama failure the sentence the user reads, using the status code and model name that
 * an HTTP failure carries.
 */
#include "logic/analysis/OllamaError.h"

#include "logic/settings/SettingsKeys.h"

QString OllamaError::localizedDescription() const {
    switch (kind) {
    case Case::HttpError:
        // A 404 with a blank model, such as one of only spaces, names the settings' default model
        // instead.
        if (statusCode == 404) {
            // The advice names the model that was asked for, so that it fetches the right one.
            const QString missing = model.trimmed().isEmpty() ? SettingsDefaults::ollamaModel : model;
            return QStringLiteral("Ollama model not found. Download it with 'ollama pull %1'.").arg(missing);
        }
        // Any status but 404, such as 500, reads "Ollama error (500). Check that the service is
        // running."
        return QStringLiteral("Ollama error (%1). Check that the service is running.").arg(statusCode);
    case Case::InvalidURL:
        return QStringLiteral("Invalid Ollama URL.");
    case Case::InvalidResponse:
        return QStringLiteral("Invalid response from Ollama.");
    case Case::TimedOut:
        return QStringLiteral("Ollama did not answer in time. The model may still be loading or be too slow; try "
                              "again, or choose a smaller model.");
    case Case::RedirectRefused:
        return QStringLiteral("Ollama redirected the request to another address, so the prompt was not sent there. "
                              "Check the Ollama address in Settings.");
    case Case::ConnectionFailed:
        break;
    }
    // ConnectionFailed, and any value outside the enum, reach this text after the switch.
    return QStringLiteral("Can't connect to Ollama. Make sure Ollama is running (try 'ollama serve').");
}
