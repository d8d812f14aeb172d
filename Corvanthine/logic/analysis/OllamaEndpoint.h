#pragma once

#include <QString>
#include <QUrl>

// Where a chat request goes for a base address: the address followed directly by "/api/chat",
// as typed (a trailing "/" is kept). Only http and https addresses with a host are ever sent to,
// so a prompt cannot end up in a file, a resource or some other scheme's handler.
struct OllamaEndpoint {
    enum class Status {
        Usable,      // an http or https address with a host
        NotAURL,     // the text does not parse as an address
        Unsupported, // an address, but relative, of another scheme or without a host (an empty base)
    };

    Status status = Status::NotAURL;
    QUrl url; // set unless NotAURL

    bool isUsable() const { return status == Status::Usable; }
    // Whether the host is this computer's loopback interface ("localhost", 127.0.0.0/8, ::1).
    bool isLoopback() const;
};

OllamaEndpoint ollamaChatEndpoint(const QString& baseURL);
