#pragma once

#include "logic/updates/AppcastItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What reading a feed gave: its releases, or why it could not be read.
struct AppcastParseResult {
    QList<AppcastItem> items;
    QString error; // empty when the feed was read

    bool ok() const { return error.isEmpty(); }
};

// Reads an RSS update feed ("appcast"): <rss><channel><item>... with, per item, the version and
// short version as elements or as attributes of <enclosure> in any namespace, <link>, a release-notes
// link and the enclosure's url. Items without any version are left out. Only web addresses (http,
// https) are kept, since the one we show is opened in the user's browser.
class AppcastParser {
public:
    static AppcastParseResult parse(const QByteArray& document);
    // The newest of the items, by version; nullptr for an empty list.
    static const AppcastItem* newest(const QList<AppcastItem>& items);
};
