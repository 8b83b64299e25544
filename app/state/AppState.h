#pragma once
// What every screen shares while the program runs: the API client and sign-in session, the
// signed-in user and the role's permissions, the shop profile, the shop name, the till the
// checkout last fetched and the automatic-backup status. Screens made with no arguments
// reach it through AppState::instance(); every change that screens can see ends in changed().
//
// Calls are synchronous and throw where the caller must act on a failure (signIn,
// createShop, restoreSession, checkNeedsSetup). The rest never throw.
#include "app/client/ApiClient.h"
#include "app/client/AuthSession.h"
#include "app/state/HeldSale.h"
#include "app/state/PreferenceStore.h"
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

    std::optional<std::int64_t> userId() const { return userId_; }
    std::optional<std::int64_t> tenantId() const { return tenantId_; }
    std::optional<QString> userName() const { return userName_; }
    std::optional<QString> roleName() const { return roleName_; }
    const QStringList& permissions() const { return permissions_; }
    bool signedIn() const { return userId_.has_value(); }

    const Json& shopProfile() const { return shopProfile_; }
    // A shop profile a write has answered with (the features saved); notifies.
    void setShopProfile(Json profile) {
        shopProfile_ = std::move(profile);
        emit changed();
    }
    std::optional<QString> shopName() const { return shopName_; }
    std::optional<QString> lastBackupStatus() const { return lastBackupStatus_; }
    bool backupRunning() const { return backupRunning_; }

    // Written by the checkout screens; they call notifyChanged() when they are done.
    const Json& currentShift() const { return currentShift_; }  // null when none
    void setCurrentShift(Json shift) { currentShift_ = std::move(shift); }
    bool shiftLoaded() const { return shiftLoaded_; }
    void setShiftLoaded(bool loaded) { shiftLoaded_ = loaded; }

    // The three writes of the till. Each replaces currentShift() with the reply's shift and
    // notifies; a refusal throws (ApiError) and leaves the till as it was. closeTill answers
    // the closed shift (with its count and difference) and leaves no till open.
    void openTill(double openingFloat);
    void recordCashMovement(const QString& type, double amount, const QString& reason);
    Json closeTill(double countedCash, const QString& note);

    // Keeps the user map of /auth/login, /auth/me or /setup; notifies; reloads the shop
    // profile from the event loop right after (not waited for).
    void setUser(const Json& user);

    // Sales the signed-in user has put aside, kept per user in the preference store.
    const std::vector<HeldSale>& heldSales() const { return heldSales_; }
    QString heldSalesKey() const;
    void loadHeldSales();
    void saveHeldSales();
    void addHeldSale(HeldSale sale);
    std::optional<HeldSale> takeHeldSale(const std::string& id);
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

    bool hasModule(const QString& key) const;
    bool hasPermission(const QString& permission) const;
    bool can(const QString& area, const QString& action) const;
    bool canOpen(const QString& area) const;

    void notifyChanged() { emit changed(); }
    // The program's window is about to close (the frame tells): closing() runs what must be
    // saved first, while the user can still be asked.
    void announceClosing() { emit closing(); }

  signals:
    void changed();
    // At the start of signOut(), while the session still holds its token.
    void signingOut();
    // An automatic backup run has ended, with or without a new file; changed() follows.
    void automaticBackupEnded();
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

    std::optional<std::int64_t> userId_;
    std::vector<HeldSale> heldSales_;
    std::optional<std::int64_t> tenantId_;
    std::optional<QString> userName_;
    std::optional<QString> roleName_;
    QStringList permissions_;
    Json currentShift_;
    bool shiftLoaded_ = false;

    QTimer* backupTimer_ = nullptr;
    std::optional<QString> lastBackupStatus_;
    bool backupRunning_ = false;
    int backupsNowRunning_ = 0;
    std::chrono::milliseconds firstCheck_{45000};
    std::chrono::milliseconds period_{600000};

    Json shopProfile_ = Json::object();
    std::optional<QString> shopName_;
};

}  // namespace mw
