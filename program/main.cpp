// The shop program: the window, the start-up behind its progress screen, then the shop.
#include "app/AppRoot.h"
#include "app/start/StartupController.h"
#include "core/memory/HeapReuse.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "program/ReportsScreens.h"
#include "program/SettingsScreens.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>

#include <clocale>

int main(int argc, char** argv) {
    // Large lists are opened again and again: their freed memory stays for the next one.
    mw::keepFreedHeapForReuse();
    QApplication app(argc, argv);
    // Qt has taken the machine's locale; numbers are read and written the same everywhere.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Mirrowen"));
    QApplication::setApplicationDisplayName(QStringLiteral("Mirrowen"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    mw::registerReportsScreens();
    mw::registerSettingsScreens();
    mw::StartupController controller;
    mw::AppRoot root(controller);
    // 1280 x 800 where the screen has room; on a smaller screen (an old 1366 x 768 till) the
    // window fills it instead of hanging its bottom rows off the edge.
    const QSize wanted(1280, 800);
    const QSize room = root.screen()->availableGeometry().size();
    root.resize(wanted.boundedTo(room));
    if (room.width() < wanted.width() || room.height() < wanted.height())
        root.showMaximized();
    else
        root.show();
    return app.exec();
}
