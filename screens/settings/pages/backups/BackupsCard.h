#pragma once
// The backups card: the newest backups of the shop's data, read again after each automatic
// backup, "Back up now", and the restore of a chosen backup, staged for the next start. After a restore is
// staged the program offers to close; the restore is applied when it is opened again.
#include "core/values/Json.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mw {

class BusySpinner;

class BackupsCard : public QWidget {
    Q_OBJECT

  public:
    explicit BackupsCard(QWidget* parent = nullptr);

    const Json& backups() const { return backups_; }
    const std::optional<QString>& folder() const { return folder_; }
    bool backingUp() const { return backingUp_; }

    void loadBackups(std::function<void()> then = {});
    void backUpNow();
    void restoreBackup(const QString& name);

    // What "Close the app" does: ends the program with the code (tests put their own in).
    using Exit = std::function<void(int code)>;
    static void setExit(Exit exit);

    // "2026-12-16 14:05" from "2026-12-16T14:05:09+05:00".
    static QString shortStamp(const Json& backup);

  private:
    void redraw();
    bool askToRestore(const QString& name);
    void showRestoreReady();

    Json backups_ = Json::array();
    std::optional<QString> folder_;
    bool backingUp_ = false;
    QPushButton* backUp_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    QLabel* last_ = nullptr;
    QLabel* folderLine_ = nullptr;
    QWidget* rows_ = nullptr;
};

}  // namespace mw
