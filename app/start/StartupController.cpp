#include "app/start/StartupController.h"

#include "app/i18n/Translation.h"
#include "app/jobs/JobRunner.h"
#include "app/start/DataFolderTakeover.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/backup/BackupService.h"
#include "core/db/DataFolderLock.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/DbKeyStore.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <sodium.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace mw {

namespace {

template <class T>
void setOnce(std::optional<T>& field, T value, const char* name) {
    if (field) throw std::logic_error(std::string("The start-up already set its ") + name + ".");
    field = std::move(value);
}

template <class T>
void setOnce(std::unique_ptr<T>& field, std::unique_ptr<T> value, const char* name) {
    if (field) throw std::logic_error(std::string("The start-up already set its ") + name + ".");
    field = std::move(value);
}

std::string toStd(const QString& s) {
    return s.toStdString();
}

// SQLite's own words ("file is not a database") say little to a shop owner; keep them and
// add what to do.
[[noreturn]] void databaseOpenFailed(const std::string& path, const SqliteError& e) {
    const std::string what = "The shop database " + path + " could not be opened (" + e.what() + "). ";
    switch (e.code() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw ShopDataError(what +
                            "The file is damaged, or the key file db.key beside it does not belong to it. "
                            "Restore your latest backup, or put back the db.key that was made with this database.");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw ShopDataError(what + "Check that your user account may read and write the folder " +
                            fs::path(path).parent_path().string() + " and the files in it.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw ShopDataError(what + "Another program is using it. Close it, or restart the computer, and try again.");
    case SQLITE_FULL:
        throw ShopDataError(what + "The disk is full. Free some space and try again.");
    default:
        throw ShopDataError(what + "Restore your latest backup if this keeps happening.");
    }
}

}  // namespace

StartupController::StartupController(QObject* parent)
    : StartupController(defaultDataPath(), QString(), parent) {}

StartupController::StartupController(QString dataPath, QString installFolder, QObject* parent)
    : QObject(parent),
      progress_(StartupProgress{0.04, mw::tr("Starting up…")}),
      plannedDataPath_(std::move(dataPath)),
      installFolder_(std::move(installFolder)) {
    if (installFolder_.isEmpty()) installFolder_ = QFileInfo(plannedDataPath_).absolutePath();
}

StartupController::~StartupController() {
    sodium_memzero(key_.data(), key_.size());
}

QString StartupController::defaultDataPath() {
    const QString overridden = qEnvironmentVariable("MIRROWEN_DATA_DIR");
    if (!overridden.isEmpty()) return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shop-data"));
}

std::vector<StartupController::Step> StartupController::steps() {
    return {
        {"Checking your files…", 0.08, [this] { prepareFiles(); }},
        {"Securing your data…", 0.2, [this] { secureData(); }},
        {"Checking your backups…", 0.35, {}, [this] { return backupTasks(); }},
        {"Checking your database…", 0.55, [this] { openDatabase(); }},
        {"Starting the shop engine…", 0.85, [this] { startEngine(); }},
        {"Shop engine is ready", 0.94, [] {}},
    };
}

void StartupController::run() {
    if (ran_ || running_) {
        // Everything the steps make is set once per process.
        QTimer::singleShot(0, this, [this] { emit finished(QStringLiteral("The start-up has already run.")); });
        return;
    }
    running_ = true;
    steps_ = steps();
    startStep(0);
}

void StartupController::startStep(std::size_t index) {
    if (index >= steps_.size()) {
        finish(QString());
        return;
    }
    progress_.set(StartupProgress{steps_[index].fraction, mw::tr(steps_[index].caption)});
    // The work waits until the new caption has painted: a step may block for a while, and the
    // window must say what it is doing meanwhile.
    progress_.whenShown(this, [this, index] {
        if (!steps_[index].workerJob) {
            endStep(index, steps_[index].work);
            return;
        }
        std::function<void()> job;
        try {
            job = steps_[index].workerJob();
        } catch (...) {
            endStep(index, [error = std::current_exception()] { std::rethrow_exception(error); });
            return;
        }
        std::function<bool()> work = [job = std::move(job)] {
            job();
            return true;
        };
        JobRunner::run<bool>(this, std::move(work), [this, index](const JobRunner::Outcome<bool>& outcome) {
            endStep(index, [&outcome] { outcome.get(); });
        });
    });
}

// Runs the step's work (or what it ended with), then the next step or the failure.
void StartupController::endStep(std::size_t index, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        finish(QString::fromStdString(e.what()));
        return;
    } catch (...) {
        finish(mw::tr("An unknown error stopped the start-up."));
        return;
    }
    startStep(index + 1);
}

void StartupController::finish(const QString& errorText) {
    running_ = false;
    ran_ = true;
    sodium_memzero(key_.data(), key_.size());
    key_.clear();
    // A failed start-up opens nothing more, so the data is free for the next start.
    if (!errorText.isEmpty()) folderLock_.reset();
    emit finished(errorText);
}

void StartupController::prepareFiles() {
    const std::string dataPath = toStd(plannedDataPath_);
    std::error_code ec;
    fs::create_directories(dataPath, ec);
    if (!ec && !fs::is_directory(dataPath, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw ShopDataError("Could not create the data folder " + dataPath + ": " + ec.message() +
                            ". Check that your user account may write to the folder " +
                            fs::path(dataPath).parent_path().string() + ".");
    // Before anything in the folder is read or written: a second program on the same data would
    // shred the first one's snapshots and could replace its database under it.
    if (!folderLock_) folderLock_ = std::make_unique<DataFolderLock>(dataPath);
    setOnce(dataPathSet_, dataPath, "data folder");
    auto older = DataFolderTakeover(dataPath, toStd(installFolder_)).run();
    if (older) setOnce(oldDatabaseFile_, *older, "older database");
}

void StartupController::secureData() {
    DbKeyStore keys(*dataPathSet_);
    // A new key can never open a database that is already encrypted: say so, and write none.
    const std::string database = databasePathOf(*dataPathSet_);
    std::error_code ec;
    if (!fs::exists(keys.keyFile(), ec) && fs::is_regular_file(database, ec) && fs::file_size(database, ec) > 0 &&
        !ec && !isPlainSqliteFile(database))
        throw ShopDataError("The database key file " + keys.keyFile() +
                            " is missing, so the shop database beside it cannot be opened. Put back the db.key "
                            "that was made with this database, or restore your latest backup.");
    key_ = keys.loadOrCreateKey();
    setOnce(dataFolder_, *dataPathSet_, "data folder");
}

std::function<void()> StartupController::backupTasks() const {
    // The same start-up work as the developer tool: clear what an interrupted backup left,
    // then convert old plain backups and apply a staged restore when there are any. They read
    // and write whole databases through connections of their own, so the progress screen
    // keeps painting meanwhile. The worker keeps its own copy of the key, wiped as it goes.
    std::shared_ptr<std::string> key(new std::string(key_), [](std::string* k) {
        sodium_memzero(k->data(), k->size());
        delete k;
    });
    return [folder = *dataFolder_, key] {
        const BackupService backups(folder);
        backups.removeLeftovers();
        if (backups.startupTasksNeeded())
            backups.runStartupTasks(*key, databasePathOf(folder));
    };
}

void StartupController::openDatabase() {
    const std::string path = databasePathOf(*dataFolder_);
    std::unique_ptr<Db> db;
    try {
        db = openShopDb(path, key_);
    } catch (const SqliteError& e) {
        databaseOpenFailed(path, e);
    }
    setOnce(database_, std::move(db), "database");
    if (oldDatabaseFile_) {
        // A file that stays is harmless: the new one exists.
        DataFolderTakeover::removeOlderDatabase(*oldDatabaseFile_);
        oldDatabaseFile_.reset();
    }
}

void StartupController::startEngine() {
    setOnce(dispatcher_, std::make_unique<ApiDispatcher>(*database_, *dataFolder_, buildRouteTable()), "dispatcher");
}

}  // namespace mw
