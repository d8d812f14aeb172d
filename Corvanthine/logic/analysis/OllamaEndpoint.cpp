/*
 * Turns a base address into the chat endpoint, classifies it, and tells whether its host is this
 * computer.
 */
#include "logic/analysis/OllamaEndpoint.h"

#include <QHostAddress>

OllamaEndpoint ollamaChatEndpoint(const QString& baseURL) {
    OllamaEndpoint endpoint;
    // StrictMode rejects text that tolerant parsing would repair; an empty base still parses, as
    // the relative "/api/chat", and lands in Unsupported for its missing scheme.
    const QUrl url(baseURL + QStringLiteral("/api/chat"), QUrl::StrictMode);
    if (!url.isValid())
        return endpoint;
    endpoint.url = url;
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    endpoint.status =
        web && !url.host().isEmpty() ? OllamaEndpoint::Status::Usable : OllamaEndpoint::Status::Unsupported;
    return endpoint;
}

bool OllamaEndpoint::isLoopback() const {
    if (!isUsable())
        return false;
    const QString host = url.host().toLower();
    // Only the name itself: other names ending in "localhost" may be looked up elsewhere.
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
