/*
 * Builds a shop on a test backend and an app state whose client calls that backend's dispatcher
 * directly. The constructor sets the assets folder, creates the shop and posts the starter roles
 * with the owner's token. Role lookups and new users go through that same token, while signing in
 * goes through the app state.
 */
#pragma once
// A signed-in app state over a real backend for the frame's tests: the shop with its owner,
// the starter roles, and one user per role made through the routes.
#include "app/AppTestBackend.h"

#include "app/client/DispatcherApiClient.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QtTest>

#include <memory>

namespace mwtest {

class FrameTestEnv {
  public:
    FrameTestEnv() {
        const QString assets = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../app/assets");
        ::setenv("MIRROWEN_ASSETS_DIR", assets.toUtf8().constData(), 1);
        owner = backend.setupShop();
        backend.call("POST", "/roles/starters", mw::Json::object(), owner);
        state =
            std::make_unique<mw::AppState>(std::make_unique<mw::DispatcherApiClient>(*backend.dispatcher));
    }
    ~FrameTestEnv() { mw::applyUiLanguage(QStringLiteral("en")); }

    // Gives 0 when no role has that name, and signInAs passes that 0 on as the role_id.
    std::int64_t roleId(const std::string& name) {
        const mw::Json roles = backend.call("GET", "/roles", mw::Json::object(), owner)["data"];
        for (const auto& role : roles)
            if (role["name"] == name)
                return role["id"].get<std::int64_t>();
        return 0;
    }

    std::int64_t addRole(const std::string& name, const mw::Json& permissions) {
        return backend
            .call("POST", "/roles", mw::Json{{"name", name}, {"permissions", permissions}},
                  owner)["data"]["id"]
            .get<std::int64_t>();
    }

    // Signs in as the owner ("Owner") or as a new user on the named role.
    void signInAs(const std::string& role) {
        if (role == "Owner") {
            state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        } else {
            std::string username;
            // The username comes from the role's name, so "Shift Manager" signs in as
            // "shift_manager". Naming the same role twice posts the same username twice.
            for (char c : role)
                username += c == ' ' ? '_' : static_cast<char>(std::tolower(c));
            backend.call("POST", "/users",
                         mw::Json{{"name", role + " Person"},
                                  {"username", username},
                                  {"password", "secret1"},
                                  {"role_id", roleId(role)}},
                         owner);
            state->signIn(QString::fromStdString(username), QStringLiteral("secret1"));
        }
        QCoreApplication::processEvents();
    }

    // The theme is built for the language just applied, and is made the active one before the
    // application is styled with it. The destructor puts back the language but not the theme.
    static void useTheme(mw::ThemeBrightness brightness, const QString& language) {
        mw::applyUiLanguage(language);
        const mw::Theme theme = mw::buildTheme(brightness, language);
        mw::ActiveTheme::set(theme);
        mw::applyTheme(*qApp, theme);
    }

    TempConfigHome config;
    AppTestBackend backend;
    std::string owner;
    // Declared last so that it is destroyed first, while the dispatcher its client was built on
    // still exists.
    std::unique_ptr<mw::AppState> state;
};

}  // namespace mwtest
