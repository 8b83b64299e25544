#pragma once
// Where the automatic backup stands: its last message and whether a run is under way.
// changed() tells a new message or the end of a run; automaticBackupEnded() comes first when
// a run has ended, with or without a new file.
#include <QObject>
#include <QString>

#include <optional>

namespace mw {

class BackupStatus : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    std::optional<QString> lastBackupStatus() const { return lastBackupStatus_; }
    bool backupRunning() const { return backupRunning_; }

    // Quiet writes of the app state, which runs the backups.
    void keepStatus(std::optional<QString> status) { lastBackupStatus_ = std::move(status); }
    void keepRunning(bool running) { backupRunning_ = running; }
    void notifyEnded();

  signals:
    void changed();
    void automaticBackupEnded();

  private:
    std::optional<QString> lastBackupStatus_;
    bool backupRunning_ = false;
};

}  // namespace mw
