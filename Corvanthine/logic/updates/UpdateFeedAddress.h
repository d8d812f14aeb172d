#pragma once

#include <QString>
#include <QUrl>

// Where the update feed is fetched from, or why there is nowhere to fetch it from.
// The address must use HTTPS; plain HTTP is taken only for a loopback host (127.0.0.0/8, ::1,
// "localhost"), where no network carries it.
struct UpdateFeedAddress {
    QUrl url;
    QString error; // empty when `url` can be fetched
    // Whether an address was given at all. A build without one gets its updates another way (with the
    // system's packages); that is no failure, unlike an address that cannot be used.
    bool configured = true;

    bool ok() const { return error.isEmpty(); }

    // `configured` is the user's setting; when it is empty the build's address is used.
    static UpdateFeedAddress resolve(const QString& configured, const QString& builtIn);
};
