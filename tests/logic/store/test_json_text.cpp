#include "TestEnvironment.h"
#include "logic/store/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

// The tag lists of stored versions: written compact, read back as Qt's reader reads them.
class JsonTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aListComesBackAsGiven_data() {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("none") << QStringList();
        QTest::newRow("plain and escaped") << QStringList{QStringLiteral("Work"), QStringLiteral("a \"b\" \\ c\n\t")};
        QTest::newRow("control character, pair") << QStringList{QString(QChar(1)), QStringLiteral("🦊 Fox")};
        // Kept as they were: the writer escapes them, and the reader gives them back.
        QTest::newRow("lone first half") << QStringList{QString(QChar(0xD83E)) + u'x'};
        QTest::newRow("lone second half") << QStringList{u'x' + QString(QChar(0xDD8A)), QString(QChar(0xDC00))};
    }
    void aListComesBackAsGiven() {
        QFETCH(QStringList, values);
        const QByteArray list = JsonText::compactList(values);
        QStringList readByQt;
        for (const QJsonValue& value : QJsonDocument::fromJson(list).array())
            readByQt.append(value.toString());
        QCOMPARE(readByQt, values);
        QCOMPARE(JsonText::parseList(QString::fromUtf8(list)), values);
    }
};

CORVANTHINE_TEST_MAIN(JsonTextTest)
#include "test_json_text.moc"
