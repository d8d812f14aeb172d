#pragma once

#include <QString>

// Why the Ollama server gave no usable reply: no usable address, no connection, no answer in time, a
// redirect elsewhere that was not followed, no HTTP reply, or a status other than 200. Each failure
// has the text the user reads.
struct OllamaError {
    enum class Case { HttpError, InvalidURL, InvalidResponse, ConnectionFailed, TimedOut, RedirectRefused };

    Case kind = Case::ConnectionFailed;
    int statusCode = 0; // HttpError only
    QString model = {}; // HttpError only: the model asked for, which a 404 did not find

    static OllamaError httpError(int statusCode, QString model = {}) {
        return {Case::HttpError, statusCode, std::move(model)};
    }
    static OllamaError invalidURL() { return {Case::InvalidURL}; }
    static OllamaError invalidResponse() { return {Case::InvalidResponse}; }
    static OllamaError connectionFailed() { return {Case::ConnectionFailed}; }
    static OllamaError timedOut() { return {Case::TimedOut}; }
    static OllamaError redirectRefused() { return {Case::RedirectRefused}; }

    QString localizedDescription() const;

    bool operator==(const OllamaError&) const = default;
};
