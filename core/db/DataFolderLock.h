#pragma once
// One program per data folder: an exclusive lock on the folder itself, held for as long as the
// object lives. A second program that asks for it is refused at once and has touched nothing.
#include <string>

namespace mw {

class DataFolderLock {
  public:
    // Locks the existing folder. Throws ShopDataError: the already-open message when another
    // program holds it, else why the folder could not be locked.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static const char* alreadyOpenMessage();

  private:
    int fd_ = -1;
};

}  // namespace mw
