#pragma once
// For GoogleTest executables that draw (fonts, PDF documents, pictures): one QGuiApplication
// for the process, and the assets of the source tree (MIRROWEN_TEST_ASSETS, set by the test
// folder's CMakeLists) unless the test names other ones.
#include <QGuiApplication>

#include <cstdlib>

namespace mwtest {

inline QGuiApplication& guiApp() {
    static int argc = 1;
    static char name[] = "mirrowen-test";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef MIRROWEN_TEST_ASSETS
    if (!std::getenv("MIRROWEN_ASSETS_DIR"))
        ::setenv("MIRROWEN_ASSETS_DIR", MIRROWEN_TEST_ASSETS, 1);
#endif
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

}  // namespace mwtest
