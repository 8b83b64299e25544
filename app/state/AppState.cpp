#include "app/state/AppState.h"

#include "app/client/DispatcherApiClient.h"
#include "app/client/HttpApiClient.h"
#include "app/jobs/JobRunner.h"
#include "app/kit/BackendText.h"
#include "core/api/backup/ScheduledBackup.h"
#include "core/values/Clock.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace mw {

namespace {

AppState* theInstance = nullptr;

std::unique_ptr<ApiClient> clientFor(ApiDispatcher* dispatcher) {
    if (dispatcher)
        return std::make_unique<DispatcherApiClient>(*dispatcher);
    return std::make_unique<HttpApiClient>();
}

QString jsonText(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

std::string randomHex(int bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const auto b = QRandomGenerator::system()->bounded(256);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Copies a file next to its target under a temporary name, flushes it and renames it into
// place, so a half-copied backup never carries the final name.
void copyIntoPlace(const std::filesystem::path& source, const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    std::string tempName = ".";
    tempName.append(target.filename().string()).append("-").append(randomHex(6)).append(".tmp");
    const fs::path temp = target.parent_path() / tempName;
    try {
        fs::copy_file(source, temp, fs::copy_options::overwrite_existing);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int err = errno;
            if (fd >= 0)
                ::close(fd);
            throw fs::filesystem_error("cannot flush the copy", temp,
                                       std::error_code(err, std::generic_category()));
        }
        ::close(fd);
        fs::rename(temp, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

}  // namespace

AppState::AppState(ApiDispatcher* dispatcher, QObject* parent) : AppState(clientFor(dispatcher), parent) {}

AppState::AppState(std::unique_ptr<ApiClient> api, QObject* parent)
    : QObject(parent),
      api_(api ? std::move(api) : std::make_unique<HttpApiClient>()),
      session_(*api_, preferences_) {
    theInstance = this;
    backups_.keepStatus(preferences_.value(QString::fromUtf8(backupStatusKey)));
}

AppState::~AppState() {
    if (theInstance == this)
        theInstance = nullptr;
}

AppState& AppState::instance() {
    if (!theInstance)
        throw std::logic_error("The app state has not been made yet.");
    return *theInstance;
}

AppState* AppState::instanceOrNull() {
    return theInstance;
}

void AppState::setUser(const Json& user) {
    // A sign-in over another session holds that user's sale in progress first.
    holdKeptSale();
    user_.take(user);
    user_.notifyChanged();
    loadHeldSales();
    // Not waited for: the caller (a sign-in or setup screen) carries on first. Loading the
    // profile may switch the language, which rebuilds every screen.
    QTimer::singleShot(0, this, [this] {
        try {
            reloadShopProfile();
        } catch (...) {
            // Nothing may leave an event handler; the profile simply stays as it was.
        }
    });
}

void AppState::signIn(const QString& username, const QString& password) {
    setUser(session_.login(username.toStdString(), password.toStdString()));
}

void AppState::createShop(const QString& shopName, const std::optional<QString>& address,
                          const QString& ownerName, const QString& ownerUsername, const QString& password,
                          const QString& countryCode, const QString& businessProfile,
                          const QString& language) {
    const Json body{{"shop_name", shopName.toStdString()},
                    {"address", address ? Json(address->toStdString()) : Json(nullptr)},
                    {"admin_name", ownerName.toStdString()},
                    {"admin_username", ownerUsername.toStdString()},
                    {"admin_password", password.toStdString()},
                    {"country_code", countryCode.toStdString()},
                    {"business_profile", businessProfile.toStdString()},
                    {"language", language.toStdString()}};
    const Json reply = api_->post("/setup", body);
    if (!reply.is_object() || !reply.contains("token") || !reply["token"].is_string() ||
        !reply.contains("user") || !reply["user"].is_object()) {
        throw std::runtime_error("The setup reply holds no token or no user.");
    }
    session_.setToken(reply["token"].get<std::string>());
    setUser(reply["user"]);
}

bool AppState::restoreSession() {
    std::optional<Json> user = session_.restore();
    if (!user)
        return false;
    setUser(*user);
    return true;
}

bool AppState::checkNeedsSetup() {
    const Json health = api_->get("/health");
    auto it = health.find("needs_setup");
    return it != health.end() && it->is_boolean() && it->get<bool>();
}

void AppState::reloadShopProfile() {
    Json profile;
    try {
        const Json reply = api_->get("/shop-profile");
        profile = reply.at("data");
        if (!profile.is_object())
            return;
    } catch (...) {
        return;  // the previous values stay
    }
    shop_.keepProfile(profile);
    MoneyFormat::setCurrent(moneyFormatFromProfile(profile));
    try {
        const Json config = api_->get("/pos/config").at("data");
        auto name = config.find("shop_name");
        shop_.keepName(name == config.end() || name->is_null() ? std::nullopt
                                                               : std::optional<QString>(jsonText(*name)));
    } catch (...) {
        // Users without the till's permission keep the shop name they had.
    }
    if (auto language = profile.find("language"); language != profile.end() && language->is_string()) {
        const QString code = QString::fromStdString(language->get<std::string>());
        applyUiLanguage(code);
        saveUiLanguage(code);
    }
    shop_.notifyChanged();
}

void AppState::loadUiLanguage() {
    if (auto code = preferences_.value(uiLanguageKey))
        applyUiLanguage(*code);
}

void AppState::saveUiLanguage(const QString& code) {
    preferences_.setValue(uiLanguageKey, code);
}

void AppState::setLanguage(const QString& code) {
    applyUiLanguage(code);
    saveUiLanguage(code);
    try {
        api_->put("/shop-profile/language", Json{{"language", code.toStdString()}});
        Json copy = shop_.shopProfile().is_object() ? shop_.shopProfile() : Json::object();
        copy["language"] = code.toStdString();
        shop_.keepProfile(std::move(copy));
    } catch (...) {
        // The interface already speaks the new language; the shop keeps its stored one.
    }
}

void AppState::signOut() {
    emit signingOut();
    holdKeptSale();
    clearTimers();
    shop_.keepProfile(Json::object());
    session_.logout();
    user_.clear();
    till_.setShift(nullptr, false);
    // In memory only: the stored held sales wait for this user's next sign-in.
    till_.editHeldSales([](std::vector<HeldSale>& held) { held.clear(); });
    user_.notifyChanged();
    shop_.notifyChanged();
}

namespace {

// The shift of a till write's reply; a reply without one is a fault of the backend, never
// a till to show.
Json shiftOfReply(const Json& reply) {
    auto it = reply.find("data");
    if (it == reply.end() || !it->is_object())
        throw std::runtime_error("The till reply holds no till.");
    return *it;
}

}  // namespace

void AppState::openTill(double openingFloat) {
    till_.setCurrentShift(shiftOfReply(api_->post("/shifts/open", Json{{"opening_float", openingFloat}})));
}

void AppState::recordCashMovement(const QString& type, double amount, const QString& reason) {
    till_.setCurrentShift(shiftOfReply(api_->post(
        "/shifts/cash-movement",
        Json{{"type", type.toStdString()}, {"amount", amount}, {"reason", reason.toStdString()}})));
}

Json AppState::closeTill(double countedCash, const QString& note) {
    Json body{{"counted_cash", countedCash}};
    if (!note.isEmpty())
        body["note"] = note.toStdString();
    const Json reply = api_->post("/shifts/close", body);
    // The till is closed once the backend said yes, whatever the reply holds.
    till_.setCurrentShift(nullptr);
    return shiftOfReply(reply);
}

QString AppState::heldSalesKey() const {
    return QStringLiteral("held_sales_") + QString::number(user_.userId().value_or(0));
}

void AppState::loadHeldSales() {
    till_.editHeldSales([this](std::vector<HeldSale>& held) {
        held.clear();
        try {
            if (auto text = preferences_.value(heldSalesKey())) {
                held = HeldSale::listFromText(text->toStdString());
            }
        } catch (...) {
            // A damaged list is dropped whole: no part of it is kept.
            held.clear();
        }
    });
}

void AppState::saveHeldSales() {
    try {
        preferences_.setValue(heldSalesKey(),
                              QString::fromStdString(HeldSale::listToText(till_.heldSales())));
    } catch (...) {
        // A failed write is ignored; the list stays in memory.
    }
}

void AppState::addHeldSale(HeldSale sale) {
    till_.editHeldSales([&](std::vector<HeldSale>& held) {
        held.push_back(std::move(sale));
        saveHeldSales();
    });
}

void AppState::keepSale(KeptSale sale) {
    const std::optional<std::int64_t> user = user_.userId();
    if (sale.isEmpty() || !user)
        return;
    if (keptSale_)
        holdKeptSale();
    keptSale_ = std::move(sale);
    keptFor_ = user;
}

std::optional<KeptSale> AppState::takeKeptSale() {
    if (!keptSale_ || !user_.userId() || keptFor_ != user_.userId())
        return std::nullopt;
    std::optional<KeptSale> taken = std::exchange(keptSale_, std::nullopt);
    keptFor_.reset();
    return taken;
}

void AppState::holdKeptSale() {
    std::optional<KeptSale> sale = std::exchange(keptSale_, std::nullopt);
    const std::optional<std::int64_t> owner = std::exchange(keptFor_, std::nullopt);
    // Held sales are kept per user: another user's sale cannot go into this user's list.
    if (!sale || sale->lines.empty() || sale->openBill.is_object() || owner != user_.userId())
        return;
    std::optional<std::int64_t> customerId;
    std::optional<std::string> customerName;
    if (sale->customer.is_object()) {
        const Json id = sale->customer.value("id", Json());
        const Json name = sale->customer.value("name", Json());
        if (id.is_number_integer())
            customerId = id.get<std::int64_t>();
        if (name.is_string())
            customerName = name.get<std::string>();
    }
    addHeldSale(HeldSale::ofCart(std::move(sale->lines), customerId, std::move(customerName)));
}

void AppState::announceClosing() {
    emit closing();
    holdKeptSale();
}

std::optional<HeldSale> AppState::takeHeldSale(const std::string& id) {
    std::optional<HeldSale> taken;
    till_.editHeldSales([&](std::vector<HeldSale>& held) {
        for (auto it = held.begin(); it != held.end();) {
            if (it->id == id) {
                if (!taken)
                    taken = std::move(*it);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        saveHeldSales();
    });
    return taken;
}

void AppState::clearTimers() {
    if (!backupTimer_)
        return;
    backupTimer_->stop();
    backupTimer_->deleteLater();
    backupTimer_ = nullptr;
}

void AppState::startTimers() {
    clearTimers();
    backupTimer_ = new QTimer(this);
    backupTimer_->setInterval(period_);
    connect(backupTimer_, &QTimer::timeout, this, &AppState::runAutomaticBackup);
    backupTimer_->start();
    // Not kept: a sign-out does not cancel it, and with nobody signed in it does nothing.
    QTimer::singleShot(firstCheck_, this, &AppState::runAutomaticBackup);
}

bool AppState::backupTimerActive() const {
    return backupTimer_ && backupTimer_->isActive();
}

void AppState::setBackupIntervals(std::chrono::milliseconds firstCheck, std::chrono::milliseconds period) {
    firstCheck_ = firstCheck;
    period_ = period;
}

struct AutomaticBackupOutcome {
    std::optional<BackupResult> made;
    bool copied = false;
    std::exception_ptr error;
};

namespace {

// The part of the automatic backup that reads and writes files, run on a worker: the backup
// when one is due (through a connection of its own to the database), then the copy of the
// newest backup to the second folder.
struct AutomaticBackupJob {
    std::function<BackupResult()> make;  // none when the newest backup is fresh enough
    std::string folder;                  // the backups folder; empty when unknown
    std::string newest;                  // the newest backup before this run
    QString copyDir;

    AutomaticBackupOutcome run() const {
        namespace fs = std::filesystem;
        AutomaticBackupOutcome outcome;
        try {
            if (make)
                outcome.made = make();
            const std::string name = outcome.made ? outcome.made->name : newest;
            if (!copyDir.isEmpty() && !folder.empty() && !name.empty()) {
                const fs::path targetFolder = fs::path(copyDir.toStdString());
                const fs::path target = targetFolder / name;
                if (!fs::exists(target)) {
                    fs::create_directories(targetFolder);
                    copyIntoPlace(fs::path(folder) / name, target);
                    outcome.copied = true;
                }
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }
};

}  // namespace

void AppState::runAutomaticBackup() {
    if (backups_.backupRunning() || backupsNowRunning_ > 0 || !user_.signedIn())
        return;
    backups_.keepRunning(true);
    std::optional<QString> failed;
    try {
        const Json settings = api_->get("/app-settings").at("data");
        auto automatic = settings.find("backup.auto");
        if (automatic != settings.end() && automatic->is_string() && automatic->get<std::string>() == "1") {
            // Ends the run when its files are done.
            runAutomaticBackupSteps(settings);
            return;
        }
    } catch (const std::exception& e) {
        failed = mw::tr("Automatic backup problem") + QStringLiteral(": ") +
                 BackendText::message(QString::fromUtf8(e.what()));
    } catch (...) {
        failed = mw::tr("Automatic backup problem") + QStringLiteral(": ?");
    }
    backups_.keepRunning(false);
    if (failed) {
        setBackupStatus(*failed);
        // Over HTTP a file may have been made before the step that failed.
        backups_.notifyEnded();
    }
}

void AppState::backUpNow(QObject* owner, std::function<void(std::exception_ptr failure)> done) {
    QPointer<QObject> guard(owner);
    auto tell = [guard, done = std::move(done)](std::exception_ptr failure) {
        if (guard && done)
            done(failure);
    };
    ApiDispatcher* local = api_->localDispatcher();
    if (!local) {
        std::exception_ptr failure;
        try {
            api_->post("/backups", Json::object());
        } catch (...) {
            failure = std::current_exception();
        }
        tell(failure);
        return;
    }
    std::optional<ScheduledBackup::Started> started;
    try {
        // The route's own refusal, before anything is copied.
        started = ScheduledBackup::start(*local, "settings.manage");
    } catch (...) {
        tell(std::current_exception());
        return;
    }
    ++backupsNowRunning_;
    JobRunner::run<BackupResult>(
        this, std::move(started->work),
        [this, local, user = started->user, tell](const JobRunner::Outcome<BackupResult>& outcome) {
            --backupsNowRunning_;
            std::exception_ptr failure;
            try {
                ScheduledBackup::record(*local, user, outcome.get());
            } catch (...) {
                failure = std::current_exception();
            }
            tell(failure);
        });
}

void AppState::setBackupStatus(const QString& status) {
    backups_.keepStatus(status);
    // Kept past the end of the program, so that a problem met during a cashier's day is still
    // on the backup card when the owner next looks.
    preferences_.setValue(QString::fromUtf8(backupStatusKey), status);
}

// In process the program backs itself up through the backup service, whoever is signed in;
// over HTTP only the routes are there.
Json AppState::listBackups() {
    if (auto* local = dynamic_cast<DispatcherApiClient*>(api_.get()))
        return ScheduledBackup::list(local->dispatcher());
    return api_->get("/backups");
}

void AppState::runAutomaticBackupSteps(const Json& settings) {
    Json reply = listBackups();
    auto list = [&reply]() -> const Json& {
        static const Json empty = Json::array();
        auto it = reply.find("data");
        return it != reply.end() && it->is_array() ? *it : empty;
    };

    bool fresh = false;
    if (!list().empty()) {
        // "created_at" carries its UTC offset, so the age is right whatever the local zone.
        const auto created =
            QDateTime::fromString(jsonText(list().front().value("created_at", Json())), Qt::ISODate);
        if (created.isValid()) {
            const auto nowUs =
                std::chrono::duration_cast<std::chrono::microseconds>(now().time_since_epoch()).count();
            const long long ageUs = nowUs - created.toMSecsSinceEpoch() * 1000LL;
            fresh = ageUs / 3600000000LL < 20;
        }
    }

    AutomaticBackupJob job;
    std::optional<AuthUser> user;
    auto* local = dynamic_cast<DispatcherApiClient*>(api_.get());
    bool madeOverRoutes = false;
    if (!fresh && local) {
        ScheduledBackup::Started started = ScheduledBackup::start(local->dispatcher());
        user = std::move(started.user);
        job.make = std::move(started.work);
    } else if (!fresh) {
        // The routes answer on this thread only.
        api_->post("/backups", Json::object());
        reply = listBackups();
        madeOverRoutes = true;
    }
    if (auto it = settings.find("backup.copy_dir"); it != settings.end() && it->is_string())
        job.copyDir = QString::fromStdString(it->get<std::string>()).trimmed();
    if (auto folder = reply.find("folder"); folder != reply.end() && folder->is_string())
        job.folder = folder->get<std::string>();
    if (!list().empty())
        job.newest = list().front().value("name", std::string());

    const QString copyDir = job.copyDir;
    std::function<AutomaticBackupOutcome()> work = [job = std::move(job)] { return job.run(); };
    JobRunner::run<AutomaticBackupOutcome>(
        this, std::move(work),
        [this, user, madeOverRoutes, copyDir](const JobRunner::Outcome<AutomaticBackupOutcome>& result) {
            finishAutomaticBackup(result.get(), user, madeOverRoutes, copyDir);
        });
}

void AppState::finishAutomaticBackup(const AutomaticBackupOutcome& outcome,
                                     const std::optional<AuthUser>& user, bool madeOverRoutes,
                                     const QString& copyDir) {
    try {
        if (outcome.made && user) {
            if (auto* local = dynamic_cast<DispatcherApiClient*>(api_.get()))
                ScheduledBackup::record(local->dispatcher(), *user, *outcome.made);
        }
        if (outcome.made || madeOverRoutes) {
            const auto nowMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
            const QString stamp = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm"));
            setBackupStatus(mw::tr("Automatic backup made") + QStringLiteral(": ") + stamp);
        }
        if (outcome.copied)
            setBackupStatus(mw::tr("Backup copied to") + QStringLiteral(" ") + copyDir);
        if (outcome.error)
            std::rethrow_exception(outcome.error);
    } catch (const std::exception& e) {
        setBackupStatus(mw::tr("Automatic backup problem") + QStringLiteral(": ") +
                        BackendText::message(QString::fromUtf8(e.what())));
    } catch (...) {
        setBackupStatus(mw::tr("Automatic backup problem") + QStringLiteral(": ?"));
    }
    backups_.keepRunning(false);
    backups_.notifyEnded();
}

}  // namespace mw
