/*
 * Orders version strings by splitting them at dots, splitting each component into runs of digits
 * and runs of letters, and comparing the runs pairwise; compareReleases adds the build number as a
 * tie-breaker.
 */
#include "logic/updates/VersionComparison.h"

#include <QList>
#include <QStringView>

namespace {

struct Token {
    bool isNumber = false;
    QStringView text; // digits without leading zeros, or letters
};

// Example: "10b02" gives the number 10, the letters "b" and the number 2. Leading zeros go, but
// "0" or "000" stays "0".
QList<Token> tokenize(QStringView component) {
    QList<Token> tokens;
    qsizetype start = 0;
    while (start < component.size()) {
        const bool digit = component[start].isDigit();
        qsizetype end = start;
        while (end < component.size() && component[end].isDigit() == digit)
            ++end;
        QStringView run = component.mid(start, end - start);
        if (digit) {
            while (run.size() > 1 && run.front() == QLatin1Char('0'))
                run = run.mid(1);
        }
        tokens.append({digit, run});
        start = end;
    }
    return tokens;
}

// Numbers are compared as digit strings so that no component is too long to count.
int compareNumbers(QStringView a, QStringView b) {
    // Without leading zeros, the longer digit string is the bigger number, so "100" beats "99"
    // before any character is compared.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareComponents(QStringView a, QStringView b) {
    const QList<Token> left = tokenize(a);
    const QList<Token> right = tokenize(b);
    const qsizetype shared = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const Token& l = left[i];
        const Token& r = right[i];
        if (l.isNumber != r.isNumber)
            return l.isNumber ? 1 : -1; // "1.2.1" is newer than "1.2.beta"
        const int order = l.isNumber ? compareNumbers(l.text, r.text) : l.text.compare(r.text, Qt::CaseInsensitive);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    // The shorter one is a release when the longer one goes on with a pre-release tag ("2" > "2b1"),
    // and older when it goes on with a number.
    const Token& next = left.size() > right.size() ? left[shared] : right[shared];
    const int longerIsNewer = next.isNumber ? 1 : -1;
    // For "2" against "2b1", the extra run "b" is letters, so the longer side is older and the
    // result is 1; "b" against "b2" gives -1.
    return left.size() > right.size() ? longerIsNewer : -longerIsNewer;
}

QStringView withoutPrefix(QStringView version) {
    version = version.trimmed();
    // A v is dropped only when a digit follows it, so "v2.0" becomes "2.0" while "vx" stays as it
    // is.
    if (version.size() > 1 && (version.front() == QLatin1Char('v') || version.front() == QLatin1Char('V')) &&
        version[1].isDigit())
        version = version.mid(1);
    return version;
}

} // namespace

int compareVersions(const QString& a, const QString& b) {
    const QList<QStringView> left = withoutPrefix(a).split(QLatin1Char('.'));
    const QList<QStringView> right = withoutPrefix(b).split(QLatin1Char('.'));
    const QStringView zero = u"0";
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // Empty components also become "0", so "1..2" equals "1.0.2".
        const QStringView l = i < left.size() && !left[i].isEmpty() ? left[i] : zero;
        const QStringView r = i < right.size() && !right[i].isEmpty() ? right[i] : zero;
        const int order = compareComponents(l, r);
        if (order != 0)
            return order;
    }
    return 0;
}

int compareReleases(const ReleaseVersion& a, const ReleaseVersion& b) {
    const int order = compareVersions(a.version, b.version);
    // Example: "1.2" with build "40" against "1.2" with no build returns 0, since a build only
    // counts when both sides give one.
    if (order != 0 || a.build.trimmed().isEmpty() || b.build.trimmed().isEmpty())
        return order;
    return compareVersions(a.build, b.build);
}
