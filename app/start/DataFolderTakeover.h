#pragma once
// Brings the data of an older installation, which kept it in a folder "backend" beside the
// program, into the data folder: the database, the backups and a staged restore.
#include <optional>
#include <string>

namespace mw {

class DataFolderTakeover {
  public:
    DataFolderTakeover(std::string dataPath, std::string installFolder);

    // Copies what there is to take over and answers the older database file, which the caller
    // removes once the new database has opened; nothing when there was nothing to take over.
    // The database is copied last: its arrival is what marks the take-over as done, so a run
    // that was cut short is simply repeated at the next start. Every file is copied under a
    // temporary name and moved into place, and an existing file is never overwritten. Links are
    // never followed: a linked backup or staged restore is left out, a linked database refused.
    // What the older database's "-wal" or "-journal" still holds is folded into the copy.
    // Throws ShopDataError.
    std::optional<std::string> run() const;

    std::string olderDatabase() const;
    std::string olderBackupsFolder() const;
    std::string olderRestorePending() const;

    // Copies source to target unless target exists; answers whether it copied.
    static bool copyIfAbsent(const std::string& source, const std::string& target);

    // Removes the older plain database once the new one has opened, as plain copies of the shop
    // are removed everywhere: overwritten, with its "-wal" and "-journal", then deleted. Never throws.
    static void removeOlderDatabase(const std::string& path);

  private:
    std::string dataPath_;
    std::string installFolder_;
};

}  // namespace mw
