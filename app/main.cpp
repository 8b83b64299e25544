// The shop program: the window, the start-up behind its progress screen, then the shop.
#include "app/AppRoot.h"
#include "app/start/StartupController.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirrowen"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mirrowen"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    mw::StartupController controller;
    mw::AppRoot root(controller);
    root.resize(1280, 800);
    root.show();
    return app.exec();
}
