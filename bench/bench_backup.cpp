// Backups and restores of a keyed database of about 100 MB against copying the same file with
// std::filesystem::copy_file, and the peak memory of making and reading a backup.
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/db/backup/BackupFiles.h"
#include "core/db/backup/BackupFormat.h"
#include "core/db/backup/BackupService.h"
#include "core/memory/HeapReuse.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// Times the same work in two ways: first as registered benchmark cases, then by hand in
// printRatios, which also reports ratios and memory. Both share one Shop, a temporary folder with
// the filled database, which main creates before the first case so that filling it is not timed.
// makeBackup returns the path of a backup, which readBackup turns into a separate file and
// stageAndApply restores onto the shop's own database. A restore therefore has to run while no
// handle from this program is open on that database.
const std::string kKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
const std::string kShop = "Bench Shop";
// The service that makes backups and the direct call to readBackupFile get this same value, so
// that both sides work with matching secrets.
const mw::BackupSecrets kSecrets{std::string(64, 'a'), "bench-salt"};

// One data folder with the database, made once for the whole run.
struct Shop {
    // The database, the plain copy and the restored file lie below this folder, so that removing
    // it clears them together.
    fs::path root;
    std::string data, db;
    Shop() {
        // mkdtemp writes the folder's final name over the X characters, so it needs a writable
        // string and not a literal.
        std::string t = (fs::temp_directory_path() / "mirrowen-bench-XXXXXX").string();
        root = mkdtemp(t.data());
        data = (root / "shop-data").string();
        db = mw::databasePathOf(data);
        fs::create_directories(data);
        auto h = mw::openShopDb(db, kKey);
        h->insert("tenants", Json{{"name", kShop}});
        h->execute("CREATE TABLE filler (v BLOB)");
        // 25,000 rows of 4,000 bytes make 100,000,000 bytes, about 95.4 MiB before SQLite's own
        // overhead. Random content leaves nothing to gain from compression.
        h->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 25000) "
            "INSERT INTO filler SELECT randomblob(4000) FROM n");
        // Moves rows still in the write-ahead log into the main file. copyFile and the size in
        // printRatios look at that one file, so rows left in the log would be missing from both.
        h->execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~Shop() { fs::remove_all(root); }
    mw::BackupService service() const { return mw::BackupService(data, kSecrets); }
};

// The static is built on the first call and destroyed when the process exits normally, which is
// when the folder is removed.
Shop& shop() {
    static Shop s;
    return s;
}

// Wall time in seconds from a clock that does not jump when the system time is set; callers
// multiply by 1e3 to print milliseconds.
double seconds(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void copyFile() {
    // The target is the same file in each round, and without overwrite_existing the second copy
    // would fail.
    fs::copy_file(shop().db, shop().root / "copy.sqlite", fs::copy_options::overwrite_existing);
}

std::string makeBackup(mw::Db& db) {
    const auto r = shop().service().createBackup(db);
    return r.folder + "/" + r.name;
}

void readBackup(const std::string& backup) {
    // Successive reads write to this same path, which is apart from the live database.
    const std::string target = (shop().root / "restored.sqlite").string();
    mw::readBackupFile(backup, target, kShop, kSecrets);
    mw::deleteDbSideFiles(target);
}

// Stages the backup and applies it as the next start would; the pre-restore backup is removed
// afterwards so that runs do not pile them up.
void stageAndApply(const std::string& backup) {
    // One service object both stages and applies. It gets just the file name of the backup,
    // without its folder, so the backup has to be one that this shop's service made.
    const auto service = shop().service();
    service.stageRestore(fs::path(backup).filename().string(), 1, kShop);
    service.applyPendingRestore(kKey, shop().db);
}

// rfind with position 0 can match only at the start of the name, so this is a prefix test. Other
// backups stay, which printRatios relies on when it reads the size of its last one afterwards.
void removePreRestoreBackups() {
    for (const auto& e : fs::directory_iterator(mw::backupsDirOf(shop().data)))
        if (e.path().filename().string().rfind("pre-restore-", 0) == 0)
            fs::remove(e.path());
}

void BM_CopyFile(benchmark::State& state) {
    for (auto _ : state)
        copyFile();
}
// Real time is reported because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_MakeBackup(benchmark::State& state) {
    // Opened ahead of the loop so that the cost of opening is not counted as part of a backup.
    auto db = mw::openShopDb(shop().db, kKey);
    for (auto _ : state)
        makeBackup(*db);
}
BENCHMARK(BM_MakeBackup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadBackup(benchmark::State& state) {
    // One backup is made up front and read in each iteration, so making it stays out of the
    // figure.
    std::string backup;
    {
        auto db = mw::openShopDb(shop().db, kKey);
        backup = makeBackup(*db);
    }
    for (auto _ : state)
        readBackup(backup);
}
BENCHMARK(BM_ReadBackup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_StageAndApplyRestore(benchmark::State& state) {
    std::string backup;
    {
        // The handle closes at the end of this block, before the loop replaces the database it was
        // open on.
        auto db = mw::openShopDb(shop().db, kKey);
        backup = makeBackup(*db);
    }
    for (auto _ : state) {
        stageAndApply(backup);
        // Clean-up is kept out of the measured time.
        state.PauseTiming();
        removePreRestoreBackups();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StageAndApplyRestore)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Peak resident memory of a child that does only fn, in MiB, with the child's base.
std::pair<double, double> childPeakMiB(const std::function<void()>& fn) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {0, 0};
    // ru_maxrss is a high-water mark that does not fall when memory is freed, so work done earlier
    // in this process would hide the cost of fn. A child gives a fresh base to measure from.
    const pid_t child = fork();
    if (child == 0) {
        struct rusage before;
        getrusage(RUSAGE_SELF, &before);
        fn();
        struct rusage after;
        getrusage(RUSAGE_SELF, &after);
        const long values[2] = {before.ru_maxrss, after.ru_maxrss};
        const ssize_t written = write(pipeFds[1], values, sizeof values);
        // _exit skips static destructors and the flushing of stdio. A normal exit would run ~Shop
        // in the child and delete the folder the parent still uses, and could print buffered text
        // twice.
        _exit(written == sizeof values ? 0 : 1);
    }
    long values[2] = {0, 0};
    // Waits until the child has done its work and sent both numbers.
    const ssize_t got = read(pipeFds[0], values, sizeof values);
    close(pipeFds[0]);
    close(pipeFds[1]);
    waitpid(child, nullptr, 0);
    if (got != sizeof values)
        return {0, 0};
    // Linux gives ru_maxrss in KiB, so 51,200 becomes 50.0 MiB.
    return {values[0] / 1024.0, values[1] / 1024.0};
}

void printRatios() {
    const double size = static_cast<double>(fs::file_size(shop().db)) / 1048576.0;
    auto db = mw::openShopDb(shop().db, kKey);
    double copy = 0, backup = 0, read = 0;
    std::string made;
    // Copy, backup and read take turns, so a slow spell of the machine falls on the three alike.
    // The sums are divided by 3 below, which gives means and not fastest rounds.
    for (int i = 0; i < 3; ++i) {
        copy += seconds(copyFile);
        // made is overwritten in each round, so the read that follows gets the backup just
        // written, and after the loop it names the last one.
        backup += seconds([&] { made = makeBackup(*db); });
        read += seconds([&] { readBackup(made); });
    }
    // Closes the connection before stageAndApply replaces the database, and before the forks
    // below, since a SQLite connection must not be carried into a child process.
    db.reset();
    copy /= 3;
    backup /= 3;
    read /= 3;
    // Measured once, unlike the three means above.
    const double apply = seconds([&] { stageAndApply(made); });
    removePreRestoreBackups();
    std::printf("database %.1f MiB (keyed), backup file %.1f MiB\n", size,
                static_cast<double>(fs::file_size(made)) / 1048576.0);
    std::printf("copy_file %.0f ms\n", copy * 1e3);
    std::printf("backup %.0f ms, ratio to copy %.2f (aim <= 3)\n", backup * 1e3, backup / copy);
    std::printf("restore read (decrypt to a plain file) %.0f ms, ratio to copy %.2f\n", read * 1e3,
                read / copy);
    std::printf(
        "restore stage + apply (check, pre-restore backup, encrypted export, rename) %.0f ms, ratio to copy "
        "%.2f\n",
        apply * 1e3, apply / copy);

    // The child opens its own connection, so its peak includes the cost of opening as well as that
    // of the backup.
    const auto [backupBase, backupPeak] = childPeakMiB([&] {
        auto h = mw::openShopDb(shop().db, kKey);
        makeBackup(*h);
    });
    const auto [readBase, readPeak] = childPeakMiB([&] { readBackup(made); });
    std::printf("peak memory (ru_maxrss) of a child making one backup: %.1f MiB (%.1f MiB at its start)\n",
                backupPeak, backupBase);
    std::printf("peak memory (ru_maxrss) of a child reading one backup: %.1f MiB (%.1f MiB at its start)\n",
                readPeak, readBase);
}

}  // namespace

int main(int argc, char** argv) {
    mw::keepFreedHeapForReuse();
    mw::silenceCipherLog();
    benchmark::Initialize(&argc, argv);
    // Builds the database now; otherwise the first case to ask for it would pay for filling it.
    shop();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
