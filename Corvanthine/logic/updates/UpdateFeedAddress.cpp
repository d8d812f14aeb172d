/*
 * Chooses the feed address from the user's setting or the build's, and checks that it can be
 * fetched.
 */
#include "logic/updates/UpdateFeedAddress.h"

#include <QHostAddress>

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

UpdateFeedAddress UpdateFeedAddress::resolve(const QString& configured, const QString& builtIn) {
    // A setting of only spaces counts as unset. When both are empty the result has configured
    // false, while every other refusal keeps it true.
    const QString text = configured.trimmed().isEmpty() ? builtIn.trimmed() : configured.trimmed();
    if (text.isEmpty())
        return {{}, QStringLiteral("No update feed is configured for this build of Corvanthine."), false};

    const QUrl url(text, QUrl::StrictMode);
    const QString invalid = QStringLiteral("The update feed address is not valid: %1").arg(text);
    const QString notSecure = QStringLiteral("The update feed address must use HTTPS: %1").arg(text);
    if (!url.isValid() || url.isRelative())
        return {{}, invalid};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return {{}, notSecure};
    if (url.host().isEmpty())
        return {{}, invalid};
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return {{}, notSecure};
    return {url, {}};
}
