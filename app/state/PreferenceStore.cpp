#include "app/state/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The folder 0700 and the file 0600 before QSettings first writes: QSettings replaces the
// file through a temporary that keeps the permissions of the file it replaces, so the
// token never sits in a file that others can read.
void prepareFile(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray path = QFile::encodeName(filePath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    ::chmod(path.constData(), 0600);
}

}  // namespace

QString PreferenceStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mirrowen/preferences.ini");
}

PreferenceStore::PreferenceStore(QString filePath) : filePath_(std::move(filePath)) {
    prepareFile(filePath_);
    settings_ = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
}

PreferenceStore::~PreferenceStore() = default;

std::optional<QString> PreferenceStore::value(const QString& key) const {
    settings_->sync();  // pick up what another store of the same file wrote
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool PreferenceStore::setValue(const QString& key, const QString& value) {
    settings_->setValue(key, value);
    return flush();
}

bool PreferenceStore::remove(const QString& key) {
    settings_->remove(key);
    return flush();
}

bool PreferenceStore::contains(const QString& key) const {
    settings_->sync();
    return settings_->contains(key);
}

bool PreferenceStore::flush() {
    settings_->sync();
    if (QFile::exists(filePath_) && QFile::permissions(filePath_) != ownerOnly) {
        QFile::setPermissions(filePath_, ownerOnly);
    }
    return settings_->status() == QSettings::NoError;
}

}  // namespace mw
