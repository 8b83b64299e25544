#pragma once
// What every screen shares while the program runs: the API client and sign-in session, and in
// parts of their own the signed-in user with the role's permissions (user()), the shop's
// profile and name (shop()), the till the checkout last fetched with the held sales (till())
// and the automatic-backup status (backups()). Screens made with no arguments reach it through
// AppState::instance(). Each part has its own changed(): a listener connects to the parts it
// shows, so a sale moving the till's figures rebuilds nothing that shows only the user.
//
// Calls are synchronous and throw where the caller must act on a failure (signIn,
// createShop, restoreSession, checkNeedsSetup). The rest never throw.
#include "app/client/ApiClient.h"
#include "app/client/AuthSession.h"
#include "app/state/BackupStatus.h"
#include "app/state/HeldSale.h"
#include "app/state/KeptSale.h"
#include "app/state/PreferenceStore.h"
#include "app/state/ShopState.h"
#include "app/state/SignedInUser.h"
#include "app/state/TillState.h"
#include "core/api/auth/AuthUser.h"
#include "core/values/Json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace mw {

class ApiDispatcher;
// What the automatic backup's files came to; made on a worker.
struct AutomaticBackupOutcome;

class AppState : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* uiLanguageKey = "ui_language";
    // The last automatic-backup message, kept in the preference store between runs.
    static constexpr const char* backupStatusKey = "backup_status";

    // In process over the dispatcher; with none (a failed start-up) an HttpApiClient with
    // the default address. The newest AppState made is the one instance() answers.
    explicit AppState(ApiDispatcher* dispatcher, QObject* parent = nullptr);
    explicit AppState(std::unique_ptr<ApiClient> api, QObject* parent = nullptr);
    ~AppState() override;

    // The app's one state; throws std::logic_error when none has been made.
    static AppState& instance();
    static AppState* instanceOrNull();

    ApiClient& api() { return *api_; }
    AuthSession& session() { return session_; }
    PreferenceStore& preferences() { return preferences_; }

    // What the state holds, in parts that each tell their own changes, so that a listener
    // hears only what it shows.
    SignedInUser& user() { return user_; }
    const SignedInUser& user() const { return user_; }
    ShopState& shop() { return shop_; }
    const ShopState& shop() const { return shop_; }
    TillState& till() { return till_; }
    const TillState& till() const { return till_; }
    BackupStatus& backups() { return backups_; }
    const BackupStatus& backups() const { return backups_; }

    // The three writes of the till. Each replaces till().currentShift() with the reply's shift
    // and notifies; a refusal throws (ApiError) and leaves the till as it was. closeTill answers
    // the closed shift (with its count and difference) and leaves no till open.
    void openTill(double openingFloat);
    void recordCashMovement(const QString& type, double amount, const QString& reason);
    Json closeTill(double countedCash, const QString& note);

    // Keeps the user map of /auth/login, /auth/me or /setup and loads the user's held sales;
    // notifies; reloads the shop profile from the event loop right after (not waited for).
    void setUser(const Json& user);

    // Sales the signed-in user has put aside (till().heldSales()), kept per user in the
    // preference store.
    QString heldSalesKey() const;
    void loadHeldSales();
    void saveHeldSales();
    void addHeldSale(HeldSale sale);
    std::optional<HeldSale> takeHeldSale(const std::string& id);

    // The sale in progress belongs to the signed-in user, not to the till's screen: a till
    // screen that closes with a sale in hand keeps it here, and the next one takes it back.
    // Sign-out and the window's close hold it (holdKeptSale). Keeping a second sale holds the
    // first, so neither is lost; with nobody signed in nothing is kept.
    void keepSale(KeptSale sale);
    // The kept sale of the user signed in now, taken out; nothing for anyone else.
    std::optional<KeptSale> takeKeptSale();
    // The kept sale becomes a held sale of its user, once; a loaded bill is not copied, since
    // it was saved and stays open on its table.
    void holdKeptSale();
    void signIn(const QString& username, const QString& password);
    void createShop(const QString& shopName, const std::optional<QString>& address, const QString& ownerName,
                    const QString& ownerUsername, const QString& password, const QString& countryCode,
                    const QString& businessProfile, const QString& language);
    bool restoreSession();
    bool checkNeedsSetup();
    void reloadShopProfile();

    // Applies the stored "ui_language", when there is one; failures ignored.
    void loadUiLanguage();
    void saveUiLanguage(const QString& code);
    void setLanguage(const QString& code);

    void signOut();

    void clearTimers();
    void startTimers();
    void runAutomaticBackup();
    // "Back up now" for the signed-in user: what POST "/backups" does, with its permission, its
    // file and its audit row. In process the file is written on a worker (the backups of the
    // process take turns, and no automatic backup starts meanwhile); over HTTP the route
    // answers on this thread. done(nullptr) or done(the failure) runs on this thread unless
    // owner has gone meanwhile; the audit row is written even then.
    void backUpNow(QObject* owner, std::function<void(std::exception_ptr failure)> done);
    bool backupTimerActive() const;
    // 45 s to the first check after home shows, then every 600 s; tests shorten them.
    void setBackupIntervals(std::chrono::milliseconds firstCheck, std::chrono::milliseconds period);

    // The program's window is about to close (the frame tells): closing() runs what must be
    // saved first, while the user can still be asked; then the sale in progress is held.
    void announceClosing();

  signals:
    // At the start of signOut(), while the session still holds its token; the sale in
    // progress is held right after.
    void signingOut();
    void closing();

  private:
    void runAutomaticBackupSteps(const Json& settings);
    void finishAutomaticBackup(const AutomaticBackupOutcome& outcome, const std::optional<AuthUser>& user,
                               bool madeOverRoutes, const QString& copyDir);
    void setBackupStatus(const QString& status);
    Json listBackups();

    std::unique_ptr<ApiClient> api_;
    PreferenceStore preferences_;
    AuthSession session_;

    SignedInUser user_;
    ShopState shop_;
    TillState till_;
    BackupStatus backups_;
    std::optional<KeptSale> keptSale_;
    std::optional<std::int64_t> keptFor_;  // the user whose sale it is

    QTimer* backupTimer_ = nullptr;
    int backupsNowRunning_ = 0;
    std::chrono::milliseconds firstCheck_{45000};
    std::chrono::milliseconds period_{600000};
};

}  // namespace mw
