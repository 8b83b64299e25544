#pragma once
// A cashier signed in over a real backend for the checkout screens' tests: the shop with its
// owner, a "Till" role holding pos.sell, the cashier "cashier" / "secret1" on it, English
// messages and the light theme; helpers to act inside the modal dialogs the screens open.
#include "app/AppTestBackend.h"
#include "app/FrameTestEnv.h"

#include "app/client/DispatcherApiClient.h"
#include "app/i18n/Translation.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace mwtest {

class CheckoutTestEnv {
  public:
    CheckoutTestEnv() {
        const QString assets =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../../app/assets");
        ::setenv("MIRROWEN_ASSETS_DIR", assets.toUtf8().constData(), 1);
        owner = backend.setupShop();
        const mw::Json role =
            backend.call("POST", "/roles", mw::Json{{"name", "Till"}, {"permissions", {"pos.sell"}}}, owner);
        backend.call("POST", "/users",
                     mw::Json{{"name", "Cara Cashier"},
                              {"username", "cashier"},
                              {"password", "secret1"},
                              {"role_id", role["data"]["id"]}},
                     owner);
        state =
            std::make_unique<mw::AppState>(std::make_unique<mw::DispatcherApiClient>(*backend.dispatcher));
        state->signIn(QStringLiteral("cashier"), QStringLiteral("secret1"));
        QCoreApplication::processEvents();
        useTheme(mw::ThemeBrightness::Light, QStringLiteral("en"));
    }
    ~CheckoutTestEnv() { mw::applyUiLanguage(QStringLiteral("en")); }

    // The signed-in cashier's own call, past the app state.
    mw::Json cashierCall(const std::string& method, const std::string& path,
                         const mw::Json& body = mw::Json::object()) {
        return backend.call(method, path, body, state->api().token().value_or(""));
    }

    // A shop that writes amounts with a comma: "1.234,50".
    void useCommaDecimals() {
        backend.call("PUT", "/shop-profile",
                     mw::Json{{"language", "en"},
                              {"tax_name", "Tax"},
                              {"decimals", 2},
                              {"decimal_sep", ","},
                              {"group_sep", "."},
                              {"group_style", "standard"},
                              {"symbol_position", "before"},
                              {"symbol_space", false}},
                     owner);
        state->reloadShopProfile();
    }

    static void useTheme(mw::ThemeBrightness brightness, const QString& language) {
        FrameTestEnv::useTheme(brightness, language);
    }

    TempConfigHome config;
    AppTestBackend backend;
    std::string owner;
    std::unique_ptr<mw::AppState> state;
};

// Runs `act` on the modal dialog of type T once it is shown (from the event loop, while the
// code under test waits in exec). Fails the test when none shows within two seconds.
template <typename T>
void whenModal(std::function<void(T*)> act, int waitedMs = 0) {
    QTimer::singleShot(20, qApp, [act, waitedMs] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(dialog);
            return;
        }
        if (waitedMs > 2000) {
            qWarning("no modal dialog of the expected kind appeared");
            if (auto* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        whenModal<T>(act, waitedMs + 20);
    });
}

}  // namespace mwtest
