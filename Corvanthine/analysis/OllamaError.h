#pragma once

#include <QString>

// Why the Ollama server gave no usable reply: no usable address, no connection, no HTTP reply, or a
// status other than 200. Each failure has the text the user reads.
struct OllamaError {
    enum class Case { HttpError, InvalidURL, InvalidResponse, ConnectionFailed };

    Case kind = Case::ConnectionFailed;
    int statusCode = 0; // HttpError only

    static OllamaError httpError(int statusCode) { return {Case::HttpError, statusCode}; }
    static OllamaError invalidURL() { return {Case::InvalidURL}; }
    static OllamaError invalidResponse() { return {Case::InvalidResponse}; }
    static OllamaError connectionFailed() { return {Case::ConnectionFailed}; }

    // The 404 text names the model the settings suggest, whichever model was asked for.
    QString localizedDescription() const;

    bool operator==(const OllamaError&) const = default;
};
