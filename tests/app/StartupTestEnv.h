#pragma once
// The program as its entry point makes it, over temporary folders: an install folder whose
// "shop-data" is the data folder (MIRROWEN_DATA_DIR), and a configuration folder for the key
// protector and the preference store (XDG_CONFIG_HOME).
#include "app/AppRoot.h"
#include "app/ShopApp.h"
#include "app/start/SessionGate.h"
#include "app/start/StartupController.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeModeNotifier.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/DbKeyStore.h"
#include "core/db/OpenDb.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

namespace mwtest {

class StartupEnv {
  public:
    StartupEnv() {
        ::setenv("MIRROWEN_DATA_DIR", dataPath().toUtf8().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
        const QString assets = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../app/assets");
        ::setenv("MIRROWEN_ASSETS_DIR", assets.toUtf8().constData(), 1);
    }
    ~StartupEnv() {
        ::unsetenv("MIRROWEN_DATA_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        mw::applyUiLanguage(QStringLiteral("en"));
        mw::ThemeModeNotifier::instance().setMode(mw::ThemeMode::System);
    }

    QString installDir() const { return install.path(); }
    QString dataPath() const { return install.path() + QStringLiteral("/shop-data"); }
    std::string data() const { return dataPath().toStdString(); }
    QString preferencesFile() const { return config.path() + QStringLiteral("/mirrowen/preferences.ini"); }

    // A shop made through the API in the data folder, as a first start would leave it:
    // owner "owner" / "secret1".
    void seedShop(const mw::Json& extra = mw::Json::object()) const {
        QDir().mkpath(dataPath());
        const std::string key = mw::DbKeyStore(data()).loadOrCreateKey();
        auto db = mw::openShopDb(mw::databasePathOf(data()), key);
        mw::ApiDispatcher api(*db, data(), mw::buildRouteTable());
        mw::Json body{{"shop_name", "Corner Shop"},
                      {"admin_name", "Olive Owner"},
                      {"admin_username", "owner"},
                      {"admin_password", "secret1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        api.call("POST", "/setup", body);
    }

    QTemporaryDir install;
    QTemporaryDir config;
};

// StartupController and AppRoot as main makes them, shown in a window of the given size.
class RunningApp {
  public:
    // The window shows at once unless show is false (to listen to the first step too).
    explicit RunningApp(QSize size = QSize(1100, 760), bool show = true) {
        controller = std::make_unique<mw::StartupController>();
        root = std::make_unique<mw::AppRoot>(*controller);
        root->resize(size);
        if (show)
            root->show();
    }
    ~RunningApp() {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
    }

    // Callers QVERIFY these.
    bool waitReady(int ms = 20000) {
        return QTest::qWaitFor([this] { return root->isReady(); }, ms);
    }
    mw::SessionGate* gate() const {
        if (!root->shopApp())
            return nullptr;
        return qobject_cast<mw::SessionGate*>(root->shopApp()->home());
    }
    bool waitView(mw::SessionGate::View view, int ms = 10000) {
        if (!waitReady())
            return false;
        const bool reached = QTest::qWaitFor([&] { return gate() && gate()->view() == view; }, ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return reached;
    }
    template <class T>
    T* find(const char* name) const {
        mw::SessionGate* g = gate();
        if (!g || !g->screen())
            return nullptr;
        return g->screen()->findChild<T*>(QString::fromUtf8(name));
    }
    mw::AppState& state() const { return root->shopApp()->appState(); }

    std::unique_ptr<mw::StartupController> controller;
    std::unique_ptr<mw::AppRoot> root;
};

}  // namespace mwtest
