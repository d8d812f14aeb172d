#pragma once

#include <QTemporaryDir>
#include <QTest>

// Points the XDG data, config and runtime folders at a fresh temporary folder, so no test ever
// touches the user's own store or settings. Created before the application object.
class TestEnvironment {
public:
    TestEnvironment();
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

// Like QTEST_GUILESS_MAIN / QTEST_MAIN, with the isolated environment set up first.
#define CORVANTHINE_TEST_MAIN_WITH(AppType, TestObject)                                                                \
    int main(int argc, char** argv) {                                                                                  \
        TestEnvironment environment;                                                                                   \
        AppType app(argc, argv);                                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#define CORVANTHINE_TEST_MAIN(TestObject) CORVANTHINE_TEST_MAIN_WITH(QCoreApplication, TestObject)
