#pragma once
// Many Qt Test classes in one program. Each test file registers its class in place of
// QTEST_MAIN; the program runs the class named by its first argument, in a process of its own
// (CTest starts one per class), so every class still starts from a fresh application.
#include <QApplication>
#include <QtTest>

namespace mwtest {

using QtTestRunner = int (*)(int argc, char** argv);
bool registerQtTest(const char* name, QtTestRunner run);

}  // namespace mwtest

// The runner of one class: MakeApp(TestObject) makes the application object, then the class runs.
#define MIRROWEN_QTEST_DEFINE_(TestObject, MakeApp)                                                  \
    namespace {                                                                                      \
    int mwRun##TestObject(int argc, char** argv) {                                                   \
        MakeApp(TestObject) TestObject tc;                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                        \
    }                                                                                                \
    const bool mwRegistered##TestObject = ::mwtest::registerQtTest(#TestObject, &mwRun##TestObject); \
    }

#define MIRROWEN_QTEST_GUI_APP_(TestObject)      \
    QTest::Internal::callInitMain<TestObject>(); \
    QApplication app(argc, argv);                \
    app.setAttribute(Qt::AA_Use96Dpi, true);
#define MIRROWEN_QTEST_CORE_APP_(TestObject)     \
    QTest::Internal::callInitMain<TestObject>(); \
    QCoreApplication app(argc, argv);
#define MIRROWEN_QTEST_NO_APP_(TestObject)

// As QTEST_MAIN: a QApplication at 96 dpi.
#define MIRROWEN_QTEST_MAIN(TestObject) MIRROWEN_QTEST_DEFINE_(TestObject, MIRROWEN_QTEST_GUI_APP_)
// As QTEST_GUILESS_MAIN: a QCoreApplication.
#define MIRROWEN_QTEST_GUILESS_MAIN(TestObject) MIRROWEN_QTEST_DEFINE_(TestObject, MIRROWEN_QTEST_CORE_APP_)
// As QTEST_APPLESS_MAIN: no application object.
#define MIRROWEN_QTEST_APPLESS_MAIN(TestObject) MIRROWEN_QTEST_DEFINE_(TestObject, MIRROWEN_QTEST_NO_APP_)
