#pragma once

#include <QString>

// Why the store could not be opened, read or written: a description a user can read, and the
// technical text behind it for the store-error screen's details (the description when there is none).
struct StoreError {
    QString description;
    QString technicalDetails = {};

    QString details() const { return technicalDetails.isEmpty() ? description : technicalDetails; }
};
