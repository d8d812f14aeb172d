#pragma once

#include <QString>

// Why the store could not be opened, read or written, in words a user can read.
struct StoreError {
    QString description;
};
