#pragma once

#include <QString>

// The outcome a settings section reports in its own message row: green for success, red for an error.
struct StatusMessage {
    QString text;
    bool isError = false;

    bool operator==(const StatusMessage&) const = default;
};
