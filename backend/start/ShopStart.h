#pragma once
// Opens a shop's data folder one step at a time: the folder and its lock, the database key,
// the backup work that must run before the database opens, the database and the dispatcher.
// The program's start-up runs the steps behind its progress screen and every developer tool
// runs them in one go, so the two open a folder alike and refuse alike. Each step runs once;
// what a step makes is kept for the life of this object.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mw {

class ApiDispatcher;
class DataFolderLock;
class Db;

class ShopStart {
  public:
    explicit ShopStart(std::string dataFolder);
    ~ShopStart();
    ShopStart(const ShopStart&) = delete;
    ShopStart& operator=(const ShopStart&) = delete;

    const std::string& dataFolder() const { return dataFolder_; }
    Db* database() const { return database_.get(); }
    ApiDispatcher* dispatcher() const { return dispatcher_.get(); }

    // Makes the folder and locks it before anything in it is read or written. ShopDataError
    // when the folder cannot be made, or when another program has it open.
    void prepareFolder();
    // Reads the key, or makes one for a folder without a database. ShopDataError, and no key
    // written, when the key file is missing beside an encrypted database.
    void secureData();
    // The backup work of a start (leftovers of an interrupted backup, old plain backups, a
    // staged restore) as a job that touches nothing of this object, so it may run on a worker.
    // The job keeps its own copy of the key, wiped when the job is let go.
    std::function<void()> backupTasks() const;
    // Opens the database; its failures say what to do in the shop owner's words.
    void openDatabase();
    void startEngine();

    // Every step in order, then the key is wiped: how a developer tool opens the folder.
    void runAll();
    // Wipes the key; the steps that need it are over.
    void forgetKey();
    // Lets go of the folder at once, as a start-up that failed must.
    void releaseLock();

  private:
    std::string dataFolder_;
    bool folderReady_ = false;
    std::optional<std::string> key_;
    // Declared before the database, so it is let go after the database closes.
    std::unique_ptr<DataFolderLock> lock_;
    std::unique_ptr<Db> database_;
    std::unique_ptr<ApiDispatcher> dispatcher_;
};

}  // namespace mw
