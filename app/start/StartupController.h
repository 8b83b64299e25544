#pragma once
// Prepares the data folder and builds the backend, one step at a time, publishing each
// step's caption and fraction as it starts. The steps are those of ShopStart, which the
// developer tools run too, with the take-over of an older installation's data between the
// folder and the key. Owns the database and the dispatcher for the life of the process.
#include "app/start/StartupProgressValue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class ApiDispatcher;
class Db;
class ShopStart;

class StartupController : public QObject {
    Q_OBJECT
  public:
    // The data folder "shop-data" beside the executable, or the folder named by the
    // environment variable MIRROWEN_DATA_DIR. An older installation is looked for beside it.
    explicit StartupController(QObject* parent = nullptr);
    StartupController(QString dataPath, QString installFolder, QObject* parent = nullptr);
    ~StartupController() override;

    static QString defaultDataPath();

    StartupProgressValue& progress() { return progress_; }
    const QString& dataPath() const { return plannedDataPath_; }
    Db* database() const;
    ApiDispatcher* dispatcher() const;
    const std::optional<std::string>& oldDatabaseFile() const { return oldDatabaseFile_; }

    // Starts the steps and returns at once; between two steps the event loop runs, so the
    // progress screen paints. Emits finished once: with an empty text when every step
    // succeeded, else with the first error's text (no later step runs). A second run
    // finishes with an error.
    void run();

  signals:
    void finished(const QString& errorText);

  private:
    struct Step {
        const char* caption;
        double fraction;
        std::function<void()> work;
        // When set, asked on the window's thread as the step starts for work that runs on a
        // worker and touches nothing of the controller; its end starts the next step.
        std::function<std::function<void()>()> workerJob = {};
    };
    std::vector<Step> steps();
    void startStep(std::size_t index);
    void endStep(std::size_t index, const std::function<void()>& work);
    void finish(const QString& errorText);

    void prepareFiles();
    void openDatabase();

    StartupProgressValue progress_;
    QString plannedDataPath_;
    QString installFolder_;
    std::vector<Step> steps_;
    bool running_ = false;
    bool ran_ = false;

    // The folder's lock, key, database and dispatcher: the lock is held from the first step to
    // the end of the process, and let go at once when the start-up fails.
    std::unique_ptr<ShopStart> shop_;
    std::optional<std::string> oldDatabaseFile_;
};

}  // namespace mw
