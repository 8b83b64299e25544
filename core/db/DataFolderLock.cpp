#include "core/db/DataFolderLock.h"

#include "core/db/ShopDataError.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mw {

DataFolderLock::DataFolderLock(const std::string& folder) {
    // The folder itself carries the lock, so no lock file is ever written into the shop's data
    // and a lock dies with its process, however that ends.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw ShopDataError("Could not open the data folder " + folder + ": " +
                            std::error_code(errno, std::generic_category()).message() + ".");
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            throw ShopDataError(alreadyOpenMessage());
        throw ShopDataError("Could not lock the data folder " + folder + ": " +
                            std::error_code(err, std::generic_category()).message() + ".");
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing the last descriptor releases the lock
}

const char* DataFolderLock::alreadyOpenMessage() {
    return "The shop's data is already open in another window. Switch to that window, or close it and "
           "start the program again.";
}

}  // namespace mw
