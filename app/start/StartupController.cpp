/*
 * Walks a fixed list of steps, each started from the end of the one before. A step publishes its
 * caption, waits for it to be shown, then runs its work on the controller's thread or hands a job
 * to a worker. Both ways meet in endStep(), which turns an exception into the final error text or
 * moves on. The order matters: the database is opened after the folder is prepared and the data
 * secured, and the engine starts after that.
 */
#include "app/start/StartupController.h"

#include "app/jobs/JobRunner.h"
#include "app/start/DataFolderTakeover.h"
#include "backend/start/ShopStart.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace mw {

namespace {

// Refuses to replace a value already present, so a repeated step ends in an error instead of
// losing what the first one found.
template <class T>
void setOnce(std::optional<T>& field, T value, const char* name) {
    if (field)
        throw std::logic_error(std::string("The start-up already set its ") + name + ".");
    field = std::move(value);
}

}  // namespace

StartupController::StartupController(QObject* parent)
    : StartupController(defaultDataPath(), QString(), parent) {}

StartupController::StartupController(QString dataPath, QString installFolder, QObject* parent)
    : QObject(parent),
      progress_(StartupProgress{0.04, mw::tr("Starting up…")}),
      plannedDataPath_(std::move(dataPath)),
      installFolder_(std::move(installFolder)),
      shop_(std::make_unique<ShopStart>(plannedDataPath_.toStdString())) {
    // With no install folder given, the parent of the data folder is used: /srv/shop/shop-data
    // gives /srv/shop.
    if (installFolder_.isEmpty())
        installFolder_ = QFileInfo(plannedDataPath_).absolutePath();
}

StartupController::~StartupController() = default;

Db* StartupController::database() const {
    return shop_->database();
}

ApiDispatcher* StartupController::dispatcher() const {
    return shop_->dispatcher();
}

QString StartupController::defaultDataPath() {
    const QString overridden = qEnvironmentVariable("MIRROWEN_DATA_DIR");
    // A relative override is resolved against the current working directory.
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shop-data"));
}

std::vector<StartupController::Step> StartupController::steps() {
    return {
        {"Checking your files…", 0.08, [this] { prepareFiles(); }},
        {"Securing your data…", 0.2, [this] { shop_->secureData(); }},
        {"Checking your backups…", 0.35, {}, [this] { return shop_->backupTasks(); }},
        {"Checking your database…", 0.55, [this] { openDatabase(); }},
        {"Starting the shop engine…", 0.85, [this] { shop_->startEngine(); }},
        {"Shop engine is ready", 0.94, [] {}},
    };
}

void StartupController::run() {
    if (ran_ || running_) {
        // Everything the steps make is set once per process.
        QTimer::singleShot(0, this,
                           [this] { emit finished(QStringLiteral("The start-up has already run.")); });
        return;
    }
    running_ = true;
    // Kept in a member because later callbacks look the steps up by index, after run() has
    // returned.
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
            // Asking for the job happens on this thread and may itself throw; the exception is
            // then carried into endStep() so that it ends the start-up like a failure of the work.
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
            // The outcome is read inside endStep()'s try block, so whatever get() throws becomes
            // the error text.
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
    // whenShown() defers the work to the event loop, so the steps do not nest on the stack.
    startStep(index + 1);
}

void StartupController::finish(const QString& errorText) {
    running_ = false;
    ran_ = true;
    // The key is dropped on success and on failure alike.
    shop_->forgetKey();
    // A failed start-up opens nothing more, so the data is free for the next start.
    if (!errorText.isEmpty())
        shop_->releaseLock();
    // Emitted last, so listeners find the flags settled and, after a failure, the lock already
    // released.
    emit finished(errorText);
}

void StartupController::prepareFiles() {
    shop_->prepareFolder();
    auto older = DataFolderTakeover(shop_->dataFolder(), installFolder_.toStdString()).run();
    if (older)
        setOnce(oldDatabaseFile_, *older, "older database");
}

void StartupController::openDatabase() {
    shop_->openDatabase();
    // Reached only if opening did not throw, so a failed opening leaves the older file in place.
    if (oldDatabaseFile_) {
        // A file that stays is harmless: the new one exists.
        DataFolderTakeover::removeOlderDatabase(*oldDatabaseFile_);
        oldDatabaseFile_.reset();
    }
}

}  // namespace mw
