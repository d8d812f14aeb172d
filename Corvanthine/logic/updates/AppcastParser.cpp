/*
 * Turns an RSS update feed into a list of releases. parse() walks the rss root, then every
 * channel, then every item, and hands each item to readItem(), which reads the item's elements
 * and, through readEnclosure(), the enclosure's attributes. webAddress() filters every address to
 * http or https. Items with neither a version nor a short version are dropped, and an XML error
 * anywhere in the document discards all items. newest() then picks the highest release among what
 * was kept.
 */
#include "logic/updates/AppcastParser.h"

#include <QXmlStreamReader>

namespace {

QUrl webAddress(QStringView text) {
    const QUrl url(text.trimmed().toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

void readEnclosure(QXmlStreamReader& xml, AppcastItem& item) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QStringView name = attribute.name();
        // A url attribute that carries a namespace is ignored. A later enclosure with a url
        // replaces an earlier one, while each version field keeps the first non-empty value it was
        // given.
        if (name == u"url" && attribute.namespaceUri().isEmpty())
            item.enclosureUrl = webAddress(attribute.value());
        else if (name == u"version" && item.version.isEmpty())
            item.version = attribute.value().trimmed().toString();
        else if (name == u"shortVersionString" && item.shortVersion.isEmpty())
            item.shortVersion = attribute.value().trimmed().toString();
    }
    // Moves the reader past the enclosure's end tag, so readItem's loop goes on with the next
    // sibling.
    xml.skipCurrentElement();
}

// Elements of the item itself win over the enclosure's attributes, whatever their order.
AppcastItem readItem(QXmlStreamReader& xml) {
    AppcastItem item;
    AppcastItem fromEnclosure;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        const bool plain = xml.namespaceUri().isEmpty();
        if (name == u"enclosure" && plain) {
            readEnclosure(xml, fromEnclosure);
        } else if (name == u"title" && plain) {
            // IncludeChildElements takes the text inside nested markup instead of stopping with a
            // reader error.
            item.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"link" && plain) {
            item.link = webAddress(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"version") {
            item.version = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"shortVersionString") {
            item.shortVersion = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == u"releaseNotesLink") {
            item.releaseNotesLink = webAddress(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else {
            xml.skipCurrentElement();
        }
    }
    if (item.version.isEmpty())
        item.version = fromEnclosure.version;
    if (item.shortVersion.isEmpty())
        item.shortVersion = fromEnclosure.shortVersion;
    // The enclosure is the only source of enclosureUrl. It stays empty when there was no enclosure
    // or its address was not a web address.
    item.enclosureUrl = fromEnclosure.enclosureUrl;
    return item;
}

} // namespace

AppcastParseResult AppcastParser::parse(const QByteArray& document) {
    QXmlStreamReader xml(document);
    AppcastParseResult result;
    // Only the root element's name is checked here, not its namespace.
    if (!xml.readNextStartElement() || xml.name() != u"rss") {
        if (xml.hasError())
            result.error = QStringLiteral("line %1, column %2: %3")
                               .arg(xml.lineNumber())
                               .arg(xml.columnNumber())
                               .arg(xml.errorString());
        else
            result.error = QStringLiteral("the document is not an update feed");
        return result;
    }

    bool sawChannel = false;
    // Counts every item, versioned or not, so the final check can tell a feed without items from
    // one whose items all lacked a version.
    qsizetype itemCount = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel" || !xml.namespaceUri().isEmpty()) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"item" || !xml.namespaceUri().isEmpty()) {
                xml.skipCurrentElement();
                continue;
            }
            ++itemCount;
            AppcastItem item = readItem(xml);
            if (!item.version.isEmpty() || !item.shortVersion.isEmpty())
                result.items.append(std::move(item));
        }
    }
    // Read to the end so that a document broken after its last item is still refused.
    while (!xml.atEnd())
        xml.readNext();

    if (xml.hasError()) {
        // An error anywhere, even after the last item, makes the whole feed unusable rather than
        // partly read.
        result.items.clear();
        result.error = QStringLiteral("line %1, column %2: %3")
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString());
    } else if (!sawChannel) {
        result.error = QStringLiteral("the document is not an update feed");
    } else if (itemCount > 0 && result.items.isEmpty()) {
        result.error = QStringLiteral("no release in the feed gives its version");
    }
    return result;
}

const AppcastItem* AppcastParser::newest(const QList<AppcastItem>& items) {
    const AppcastItem* newest = nullptr;
    for (const AppcastItem& item : items) {
        // The strict greater-than keeps the first of several equal releases; an empty list leaves
        // nullptr.
        if (!newest || compareReleases(item.releaseVersion(), newest->releaseVersion()) > 0)
            newest = &item;
    }
    return newest;
}
