/*
 * Checks how an appearance mode maps to its stored text and back, and what the setting reads from
 * a settings file. The raw values must come out in the order of allAppearanceModes, and each must
 * turn back into its own mode. The data rows show that only the exact lowercase words are read; a
 * value that is absent, differently cased, padded with a blank or unknown falls back to Dark.
 */
#include "TestEnvironment.h"
#include "logic/settings/AppearanceMode.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

class TestAppearanceMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rawValuesRoundTripInOrder() {
        QStringList rawValues;
        for (AppearanceMode mode : allAppearanceModes) {
            rawValues << appearanceModeRawValue(mode);
            QCOMPARE(appearanceModeFromRawValue(appearanceModeRawValue(mode)), mode);
        }
        // The order is checked as well as the set, so reordering allAppearanceModes fails here.
        QCOMPARE(rawValues, QStringList({"system", "light", "dark"}));
    }

    void setting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppearanceMode>("expected");

        // Dark is the fallback for the absent key and for every row below that is not an exact
        // lowercase raw value.
        QTest::newRow("absent") << QVariant() << AppearanceMode::Dark;
        QTest::newRow("system") << QVariant("system") << AppearanceMode::System;
        QTest::newRow("light") << QVariant("light") << AppearanceMode::Light;
        QTest::newRow("dark") << QVariant("dark") << AppearanceMode::Dark;
        QTest::newRow("capital L") << QVariant("Light") << AppearanceMode::Dark;
        QTest::newRow("capitals") << QVariant("SYSTEM") << AppearanceMode::Dark;
        QTest::newRow("blank around") << QVariant(" light") << AppearanceMode::Dark;
        QTest::newRow("unknown word") << QVariant("bogus") << AppearanceMode::Dark;
        QTest::newRow("empty") << QVariant("") << AppearanceMode::Dark;
    }

    void setting() {
        QFETCH(QVariant, stored);
        QFETCH(AppearanceMode, expected);

        // A fresh temporary folder for each row, so no value written by another row is read back.
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("settings.ini"));
        if (stored.isValid())
            defaults.setValue(SettingsKeys::appearanceMode, stored);
        QCOMPARE(appearanceMode(defaults), expected);
        // Absent rows skip this, since an invalid QVariant has no raw text; for the others the
        // direct parse must agree with the setting read through UserDefaults.
        if (stored.isValid())
            QCOMPARE(appearanceModeFromRawValue(stored.toString()), expected);
    }
};

CORVANTHINE_TEST_MAIN(TestAppearanceMode)
#include "test_appearance_mode.moc"
