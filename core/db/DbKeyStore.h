#pragma once
// The database key: made once per data folder, kept in "db.key" sealed for the user account,
// read back at every start.
#include <string>

namespace mw {

class DbKeyStore {
  public:
    explicit DbKeyStore(std::string dataFolder);

    // The key of the data folder's database, made and stored when the folder has none.
    // Throws ShopDataError when the key file cannot be read, opened, made or written; a key
    // file that holds no readable key is never replaced.
    std::string loadOrCreateKey();
    std::string keyFile() const;

  private:
    std::string dataFolder_;
};

}  // namespace mw
