#pragma once
// The user's preferences (sign-in token, held sales, theme, interface language): a QSettings
// INI file under the user's configuration folder, readable by the user only (folder 0700,
// file 0600). Every store made with the same path sees the same values. Values are never
// logged: the token lives here.
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace mw {

class PreferenceStore {
  public:
    // $XDG_CONFIG_HOME/mirrowen/preferences.ini (QStandardPaths' config location).
    static QString defaultFilePath();

    explicit PreferenceStore(QString filePath = defaultFilePath());
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::optional<QString> value(const QString& key) const;
    // Writes through to the file; false when it could not be written.
    bool setValue(const QString& key, const QString& value);
    bool remove(const QString& key);
    bool contains(const QString& key) const;

    const QString& filePath() const { return filePath_; }

  private:
    bool flush();

    QString filePath_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace mw
