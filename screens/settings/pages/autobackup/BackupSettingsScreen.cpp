/*
 * Reads the two automatic backup settings through a ListPage, shows them in a short form and
 * writes both back in one request. A reply fills autoBackup_ and copyDir_ first; buildForm then
 * copies them into the widgets, so the form starts from loaded values. The status line under the
 * form follows BackupStatus and is refreshed both when the page changes state and when a backup is
 * reported.
 */
#include "screens/settings/pages/autobackup/BackupSettingsScreen.h"

#include "app/kit/ListPage.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

BackupSettingsScreen::BackupSettingsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BackupSettingsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("autoBackupBody"), this);
    page_->setSource([] { return AppState::instance().api().get("/app-settings"); },
                     [this](const Json& reply) {
                         const Json& data = reply.at("data");
                         // Only the text "1" turns the switch on; "0", which save() writes for
                         // off, and any other text leave it off.
                         autoBackup_ = settingText(data, "backup.auto") == QLatin1String("1");
                         copyDir_ = settingText(data, "backup.copy_dir");
                         return true;
                     });
    page_->setViews(mw::tr("Could not load the backup settings."), {}, [this] { return buildForm(); });
    column->addWidget(page_);
    // The status line needs both a loaded form and a backup report, and either can come last, so
    // both signals lead to showStatus().
    connect(page_, &ListPage::statusChanged, this, [this] { showStatus(); });
    connect(&AppState::instance().backups(), &BackupStatus::changed, this, [this] { showStatus(); });
    // Started last, so that the source, the views and the status connection are in place before
    // the first reply.
    page_->reload();
}

QWidget* BackupSettingsScreen::buildForm() {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    switch_ =
        addSwitchRow(form, QStringLiteral("autoBackupSwitch"), mw::tr("Back up automatically once a day"),
                     mw::tr("Done in the background while the app is open."));
    switch_->setChecked(autoBackup_);
    folder_ = new FormField(QStringLiteral("backupCopyDir"),
                            mw::tr("Also copy each backup to this folder (optional)"), form);
    // An example of a path, the same in every language, in the form of this machine's paths.
    const QString example = QStringLiteral("/media/usb/ShopBackups");
    folder_->edit()->setPlaceholderText(example);
    folder_->edit()->setText(copyDir_);
    // A path keeps its left to right order even when the interface runs right to left.
    folder_->edit()->setLayoutDirection(Qt::LeftToRight);
    // The note is placed inside the field's own column, directly under its input; with another
    // kind of layout no note is made.
    if (auto* fieldColumn = qobject_cast<QVBoxLayout*>(folder_->layout()))
        fieldColumn->addWidget(greyNote(
            mw::tr("Use a USB drive or a network folder so a copy survives if this PC fails."), folder_));
    column->addWidget(folder_);
    save_ = saveButton(mw::tr("Save"), QStringLiteral("autoBackupSave"), form);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(leadingRow(form, {save_}));
    status_ = greyNote(QString(), form, QStringLiteral("autoBackupStatus"));
    column->addWidget(status_);
    return form;
}

void BackupSettingsScreen::showStatus() {
    // BackupStatus can report before the form exists, while status_ is still null.
    if (!status_ || page_->status() != ListPage::Status::Loaded)
        return;
    const auto status = AppState::instance().backups().lastBackupStatus();
    status_->setText(status.value_or(QString()));
    status_->setVisible(status.has_value() && !status->isEmpty());
}

void BackupSettingsScreen::save() {
    // save() is public and can be called before a load has built the controls it reads.
    if (page_->status() != ListPage::Status::Loaded || !save_)
        return;
    // Both settings go in each save. The widgets are read here and the request keeps its own copy,
    // so typing during the call does not alter what is sent.
    const Json body{{"values",
                     {{"backup.auto", switch_->isChecked() ? "1" : "0"},
                      {"backup.copy_dir", folder_->text().trimmed().toStdString()}}}};
    ScreenCall::start(
        this, save_, [body] { return AppState::instance().api().put("/app-settings", body); },
        [this](const Json&) {
            // Reached only when the save succeeded. The check queued next has AppState as its
            // context, not this card, so it still runs if the card is gone by then.
            SnackBar::show(this, mw::tr("Settings saved."));
            // The check runs after this reply has been shown, without holding the button.
            QTimer::singleShot(0, &AppState::instance(), [] { AppState::instance().runAutomaticBackup(); });
        },
        [this](const QString& message) { SnackBar::show(this, message); });
}

}  // namespace mw
