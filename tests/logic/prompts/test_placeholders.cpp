/*
 * Tests the placeholder functions. extractVariables gives the unique names, sorted;
 * findVariableMatches gives each placeholder's span with its name; fillPlaceholders substitutes
 * values. The first two use different patterns, and namesAndMatches checks both on each row.
 * extractVariables also takes names from unbalanced or nested braces and from quoted keys before a
 * colon. findVariableMatches keeps only balanced {name} or {{name}}, blanks allowed. Names are
 * ASCII word characters plus '.' and '-', with no inner blank.
 */
#include "TestEnvironment.h"
#include "logic/prompts/Placeholders.h"

#include <QCoreApplication>

class TestPlaceholders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both operations on the same text: they use different patterns and disagree on purpose.
    void namesAndMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("matchTexts");
        QTest::addColumn<QStringList>("matchNames");

        const QStringList none;
        QTest::newRow("double and single") << "Hello {{name}} and {name}" << QStringList{"name"}
                                           << QStringList{"{{name}}", "{name}"} << QStringList{"name", "name"};
        QTest::newRow("blanks inside double")
            << "{{ name }}" << QStringList{"name"} << QStringList{"{{ name }}"} << QStringList{"name"};
        QTest::newRow("blanks inside single")
            << "{ a }" << QStringList{"a"} << QStringList{"{ a }"} << QStringList{"a"};
        // Unbalanced braces still yield a name for extractVariables but no match.
        QTest::newRow("two open, one close") << "{{name}" << QStringList{"name"} << none << none;
        QTest::newRow("one open, two close") << "{name}}" << QStringList{"name"} << none << none;
        // Of triple braces, only the inner double pair is matched.
        QTest::newRow("triple braces") << "{{{name}}}" << QStringList{"name"} << QStringList{"{{name}}"}
                                       << QStringList{"name"};
        QTest::newRow("extra closing brace")
            << "{{x}}}" << QStringList{"x"} << QStringList{"{{x}}"} << QStringList{"x"};
        QTest::newRow("nested singles in doubles") << "{{a}{b}}" << QStringList{"a", "b"} << none << none;
        QTest::newRow("double then single")
            << "{{a}}{b}" << QStringList{"a", "b"} << QStringList{"{{a}}", "{b}"} << QStringList{"a", "b"};
        QTest::newRow("adjacent singles")
            << "{a}{b}" << QStringList{"a", "b"} << QStringList{"{a}", "{b}"} << QStringList{"a", "b"};
        QTest::newRow("empty single") << "{}" << none << none << none;
        QTest::newRow("empty double") << "{{}}" << none << none << none;
        QTest::newRow("blank inside a name") << "{{first name}}" << none << none << none;
        QTest::newRow("letter outside ASCII") << QStringLiteral("{\u00e9}") << none << none << none;
        QTest::newRow("digit name") << "{0}" << QStringList{"0"} << QStringList{"{0}"} << QStringList{"0"};
        QTest::newRow("dollar prefix") << "${var}" << QStringList{"var"} << QStringList{"{var}"} << QStringList{"var"};
        // A quoted word followed by a colon, blanks or a line break allowed between, counts as a
        // name for extractVariables only.
        QTest::newRow("JSON keys") << R"({"key": 1, "other" :2})" << QStringList{"key", "other"} << none << none;
        QTest::newRow("JSON key with line break before colon")
            << "{\"key\"\n: 1}" << QStringList{"key"} << none << none;
        // Names are deduplicated and sorted by code unit, so "B" comes before "a" and "b"; matches
        // keep text order and repeats.
        QTest::newRow("repeats and case")
            << "{{a}} {{a}} {b} {B}" << QStringList{"B", "a", "b"} << QStringList{"{{a}}", "{{a}}", "{b}", "{B}"}
            << QStringList{"a", "a", "b", "B"};
        // By code unit: '-' (0x2D) < '.' (0x2E) < '0' < 'Z' < '_' < 'x'.
        QTest::newRow("order by code unit")
            << "{x} {_} {Z} {0} {.} {-}" << QStringList{"-", ".", "0", "Z", "_", "x"}
            << QStringList{"{x}", "{_}", "{Z}", "{0}", "{.}", "{-}"} << QStringList{"x", "_", "Z", "0", ".", "-"};
        QTest::newRow("braces over lines")
            << "{\nx\n}" << QStringList{"x"} << QStringList{"{\nx\n}"} << QStringList{"x"};
        QTest::newRow("empty text") << "" << none << none << none;
        QTest::newRow("no-break space inside braces")
            << QStringLiteral("{{\u00a0a\u00a0}} {\u00a0b}") << QStringList{"a", "b"}
            << QStringList{QStringLiteral("{{\u00a0a\u00a0}}"), QStringLiteral("{\u00a0b}")} << QStringList{"a", "b"};
        QTest::newRow("line and paragraph separators inside braces")
            << QStringLiteral("{\u2028a\u2029}") << QStringList{"a"} << QStringList{QStringLiteral("{\u2028a\u2029}")}
            << QStringList{"a"};
        QTest::newRow("tab, form feed and carriage return inside braces")
            << "{{\t\f\ra\r\n}}" << QStringList{"a"} << QStringList{"{{\t\f\ra\r\n}}"} << QStringList{"a"};
        // Vertical tab is not treated as white space by either pattern, so nothing is found.
        QTest::newRow("vertical tab is not white space") << "{\va} {{b\v}} \"c\"\v:" << none << none << none;
    }

    void namesAndMatches() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, matchTexts);
        QFETCH(QStringList, matchNames);

        QCOMPARE(extractVariables(text), names);

        QStringList texts;
        QStringList foundNames;
        for (const PlaceholderMatch& match : findVariableMatches(text)) {
            texts << match.text(text);
            foundNames << match.name(text);
        }
        QCOMPARE(texts, matchTexts);
        QCOMPARE(foundNames, matchNames);
    }

    void spansCountUtf16Units() {
        // The emoji takes two UTF-16 units, so "{a}" starts at 2 and its name at 3. "{{ bb }}"
        // starts at 2+3+1 = 6, runs for 8 units, and its name begins at 6+3 = 9.
        const QString text = QStringLiteral("\U0001F600{a} {{ bb }}");
        const QList<PlaceholderMatch> matches = findVariableMatches(text);
        QCOMPARE(matches.size(), 2);
        QCOMPARE(matches[0].location, 2);
        QCOMPARE(matches[0].length, 3);
        QCOMPARE(matches[0].nameLocation, 3);
        QCOMPARE(matches[0].nameLength, 1);
        QCOMPARE(matches[1].location, 6);
        QCOMPARE(matches[1].length, 8);
        QCOMPARE(matches[1].nameLocation, 9);
        QCOMPARE(matches[1].nameLength, 2);
    }

    void fill_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Pairs are flattened so that QStringList can be used as a data column.
        QTest::addColumn<QStringList>("valuePairs"); // name, value, name, value, ...
        QTest::addColumn<QString>("filled");

        QTest::newRow("every occurrence of both forms") << "Hello {{name}} and {name}, {{name}}" << QStringList{"name"}
                                                        << QStringList{"name", "Ann"} << "Hello Ann and Ann, Ann";
        // The inner "{{name}}" is replaced, leaving the outer braces: "{x}".
        QTest::newRow("triple braces keep the outer pair")
            << "{{{name}}}" << QStringList{"name"} << QStringList{"name", "x"} << "{x}";
        // Only the exact texts "{{name}}" and "{name}" are replaced, and "{name}" occurs twice
        // here.
        QTest::newRow("exact text only: unbalanced braces")
            << "{{name} {name}}" << QStringList{"name"} << QStringList{"name", "x"} << "{x x}";
        QTest::newRow("blanks inside the braces are not replaced")
            << "{{ name }} { name }" << QStringList{"name"} << QStringList{"name", "x"} << "{{ name }} { name }";
        QTest::newRow("JSON key is not replaced")
            << R"({"name": 1})" << QStringList{"name"} << QStringList{"name", "x"} << R"({"name": 1})";
        QTest::newRow("case-sensitive names") << "{Name} {name} {NAME}" << QStringList{"Name", "name"}
                                              << QStringList{"Name", "A", "name", "b"} << "A b {NAME}";
        // Names are processed in list order: a becomes "{b}", then b replaces both, giving "Y Y".
        QTest::newRow("later names see earlier values")
            << "{a} {b}" << QStringList{"a", "b"} << QStringList{"a", "{b}", "b", "Y"} << "Y Y";
        // A value inserted for a name is not searched again for that same name.
        QTest::newRow("a value is not rescanned by its own step")
            << "{a}" << QStringList{"a"} << QStringList{"a", "{a}{{a}}"} << "{a}{{a}}";
        QTest::newRow("values are inserted as stored")
            << "[{a}]" << QStringList{"a"} << QStringList{"a", " x \n"} << "[ x \n]";
        QTest::newRow("values are plain text")
            << "{a}" << QStringList{"a"} << QStringList{"a", R"($1 \1 $&)"} << R"($1 \1 $&)";
        // A listed name with no value has its placeholders removed.
        QTest::newRow("a name without a value empties its placeholder")
            << "[{a}] [{{a}}]" << QStringList{"a"} << QStringList{} << "[] []";
        // Only listed names are filled; b keeps its placeholder even though it has a value.
        QTest::newRow("unlisted names stay")
            << "{a} {b}" << QStringList{"a"} << QStringList{"a", "1", "b", "2"} << "1 {b}";
    }

    void fill() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, valuePairs);
        QFETCH(QString, filled);

        QHash<QString, QString> values;
        // Reads name and value in pairs; an odd final element is ignored.
        for (qsizetype i = 0; i + 1 < valuePairs.size(); i += 2)
            values.insert(valuePairs[i], valuePairs[i + 1]);
        QCOMPARE(fillPlaceholders(text, names, values), filled);
    }
};

CORVANTHINE_TEST_MAIN(TestPlaceholders)
#include "test_placeholders.moc"
