/*
 * Turns each failure kind into the sentence the user reads; a 404 gets the model-download hint,
 * and any other HTTP status is written into the general error text.
 */
#include "OllamaError.h"

QString OllamaError::localizedDescription() const {
    switch (kind) {
    case Case::HttpError:
        if (statusCode == 404)
            return QStringLiteral("Ollama model not found. Download it with 'ollama pull llama3.2'.");
        return QStringLiteral("Ollama error (%1). Check that the service is running.").arg(statusCode);
    case Case::InvalidURL:
        return QStringLiteral("Invalid Ollama URL.");
    case Case::InvalidResponse:
        return QStringLiteral("Invalid response from Ollama.");
    // ConnectionFailed leaves the switch and takes the final return, as does any value outside the
    // four cases.
    case Case::ConnectionFailed:
        break;
    }
    return QStringLiteral("Can't connect to Ollama. Make sure Ollama is running (try 'ollama serve').");
}
