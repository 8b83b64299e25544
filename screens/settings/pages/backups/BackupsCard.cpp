/*
 * Lists the shop's backups, makes a new one on request and stages a restore. loadBackups()
 * replaces backups_ and folder_ from the reply, and redraw() paints the card from those two and
 * backingUp_, so a change to one of them has to be followed by a redraw. A restore goes from a
 * row's button through a question and a request to a closing dialog, which can end the program
 * through an exit function shared by all cards.
 */
#include "screens/settings/pages/backups/BackupsCard.h"

#include "app/client/EncodePathSegment.h"
#include "app/kit/BusyControl.h"
#include "app/kit/DialogParts.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/SettingsParts.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace mw {

namespace {

// Made at the first call and returned by reference, so setExit() can replace the function that
// later calls run.
BackupsCard::Exit& exitHook() {
    static BackupsCard::Exit hook = [](int code) {
        // Everything that must be saved before the program ends runs on the way out.
        if (auto* state = AppState::instanceOrNull())
            state->announceClosing();
        // A window may refuse its close event; exit() follows regardless, so the event loop is
        // told to end with the code in either case.
        QApplication::closeAllWindows();
        QCoreApplication::exit(code);
    };
    return hook;
}

}  // namespace

void BackupsCard::setExit(Exit exit) {
    // Takes effect for every card until the next call. An empty function must not be passed,
    // because showRestoreReady() calls the hook without testing it.
    exitHook() = std::move(exit);
}

QString BackupsCard::shortStamp(const Json& backup) {
    // Sixteen characters are ten for the date, one space and five for the hour and minute. Seconds
    // and offset are cut off, not converted, so the time shown is the one written in created_at.
    return textAt(backup, "created_at").replace(QLatin1Char('T'), QLatin1Char(' ')).left(16);
}

BackupsCard::BackupsCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BackupsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    backUp_ = new QPushButton(mw::tr("Back up now"), this);
    backUp_->setObjectName(QStringLiteral("backUpNow"));
    onThemeChange(backUp_, [this](const Theme& t) {
        backUp_->setIcon(SettingsIcons::card(SettingsIcons::Backup, 18, t.colors.onPrimary));
    });
    spinner_ = new BusySpinner(ActiveTheme::get().colors.primary, 18, this);
    spinner_->hide();
    last_ = plainLine(QString(), this, "backupsLast");
    setThemedStyleSheet(last_,
                        [](const Theme& t) { return QStringLiteral("color: ") + t.colors.muted.name(); });
    top->addWidget(backUp_);
    top->addWidget(spinner_);
    top->addWidget(last_, 1);
    column->addLayout(top);

    folderLine_ = greyNote(QString(), this, QStringLiteral("backupsFolder"));
    // Lets the user select the path and copy it.
    folderLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(folderLine_);

    rows_ = new QWidget(this);
    rows_->setObjectName(QStringLiteral("backupsRows"));
    auto* rowsColumn = new QVBoxLayout(rows_);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(6);
    // redraw() fetches this guard again through RowActionGuard::of(rows_), so it has to exist
    // before the first redraw at the end of the constructor.
    new RowActionGuard(rows_);
    column->addWidget(rows_);

    column->addWidget(greyNote(
        mw::tr("Copy the newest file to a USB drive regularly. The last 30 backups are kept."), this));
    connect(backUp_, &QPushButton::clicked, this, [this] { backUpNow(); });
    // The timers' backup lands in the list as soon as it is made.
    connect(&AppState::instance().backups(), &BackupStatus::automaticBackupEnded, this,
            [this] { loadBackups(); });
    // Nothing is requested here: until loadBackups() is called, by the owner or after an automatic
    // backup, the card says there are no backups and hides the rows.
    redraw();
}

// "then" runs after a failed load as well as a good one, so a caller that holds a busy state until
// the list is read is released either way. Both paths redraw before calling it.
void BackupsCard::loadBackups(std::function<void()> then) {
    ScreenCall::start(
        this, nullptr, [] { return AppState::instance().api().get("/backups"); },
        [this, then](const Json& reply) {
            const Json& list = reply.at("data");
            // Anything but an array becomes an empty list, since redraw() loops over backups_ and
            // takes its front.
            backups_ = list.is_array() ? list : Json::array();
            // A reply whose folder is absent or not a string clears the earlier one, which hides
            // the folder line.
            const auto folder = reply.find("folder");
            folder_ = folder != reply.end() && folder->is_string()
                          ? std::optional<QString>(QString::fromStdString(folder->get<std::string>()))
                          : std::nullopt;
            redraw();
            if (then)
                then();
        },
        [this, then](const QString&) {
            // A failed load empties the list but leaves folder_ as the last good reply set it.
            backups_ = Json::array();
            redraw();
            if (then)
                then();
        });
}

// Can be called at any time once the constructor has made the widgets. The rows are thrown away
// and made again on each call, so no pointer to a row or its buttons may be kept across one.
void BackupsCard::redraw() {
    BusyControl::set(backUp_, backingUp_);
    // The spinner stands in for the button's icon while the backup runs.
    backUp_->setIcon(
        backingUp_ ? QIcon()
                   : SettingsIcons::card(SettingsIcons::Backup, 18, ActiveTheme::get().colors.onPrimary));
    spinner_->setVisible(backingUp_);
    // A time and a folder read left to right in an Urdu line too ("2026-12-22 09:02", not
    // "09:02 22-12-2026"; "/data/backups", not "data/backups/").
    last_->setText(
        backups_.empty()
            ? mw::tr("No backups yet.")
            : mw::tr("Last backup: {when}",
                     Json{{"when",
                           InterfaceDirection::leftToRightRun(shortStamp(backups_.front())).toStdString()}}));
    folderLine_->setText(
        folder_ ? mw::tr("Saved in: {folder}", Json{{"folder", leftToRightRun(*folder_).toStdString()}})
                : QString());
    folderLine_->setVisible(folder_.has_value());

    auto* column = static_cast<QVBoxLayout*>(rows_->layout());
    clearLayout(column);
    int shown = 0;
    // Entries are taken in the order of the reply; the "Last backup" line above relies on the
    // first being the newest.
    for (const Json& backup : backups_) {
        // At most five rows are made. With seven backups the sixth pass compares 5, stops and
        // leaves the counter at 6, which is harmless because it is later only tested for being
        // above zero.
        if (shown++ == 5)
            break;
        const QString name = textAt(backup, "name");
        auto* row = new QWidget(rows_);
        row->setObjectName(QStringLiteral("backupRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        auto* icon = new QLabel(row);
        onThemeChange(icon, [icon](const Theme& t) {
            icon->setPixmap(SettingsIcons::mark(SettingsIcons::File, 22, t.colors.muted).pixmap(22, 22));
        });
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = plainLine(name, row, "backupName");
        title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Rounded to the nearest whole kilobyte, halves upwards: 1536 bytes are 1.5 and show as 2
        // KB, 400 bytes show as 0 KB. An entry without a size also shows 0.
        const long long kilobytes = std::llround(toDouble(backup.value("size", Json(0))) / 1024.0);
        QLabel* subtitle =
            greyNote(QString::number(kilobytes) + QStringLiteral(" KB · ") + shortStamp(backup), row,
                     QStringLiteral("backupSubtitle"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        // Made before the shop was renamed: still the shop's, restorable like the others.
        if (const auto madeAs = backup.find("made_as"); madeAs != backup.end() && madeAs->is_string())
            texts->addWidget(greyNote(mw::tr("Made as {name}", Json{{"name", madeAs->get<std::string>()}}),
                                      row, QStringLiteral("backupMadeAs")));
        auto* restore = new QPushButton(mw::tr("Restore"), row);
        restore->setObjectName(QStringLiteral("backupRestore"));
        restore->setProperty("variant", QStringLiteral("outlined"));
        // Each row's button has the same object name; this property tells which backup a button
        // belongs to.
        restore->setProperty("backupName", name);
        // The name is captured by value, because the entry it came from is dropped when the next
        // load replaces backups_.
        RowActionGuard::onClick(restore, [this, name] { restoreBackup(name); });
        line->addWidget(icon, 0, Qt::AlignTop);
        line->addLayout(texts, 1);
        line->addWidget(restore, 0, Qt::AlignVCenter);
        column->addWidget(row);
        // Qt keeps a child hidden when it is made after its parent was shown; showing the row here
        // does not wait for the layout to do it.
        row->show();
    }
    rows_->setVisible(shown > 0);
    // Called once all the new rows are in place, as the guard is given the whole container.
    RowActionGuard::of(rows_)->showRows(rows_);
}

void BackupsCard::backUpNow() {
    if (backingUp_)
        return;
    // Set before the redraw, which reads it to hold the button and show the spinner, and before
    // the start, so a second call returns at the test above.
    backingUp_ = true;
    redraw();
    // The file is written off the window's thread; the card hears the end only while it exists.
    AppState::instance().backUpNow(this, [this](std::exception_ptr failure) {
        // A failed backup leaves the list as it was, so the busy state ends here without a reload.
        if (failure) {
            SnackBar::show(this, mw::tr("Backup failed: {reason}",
                                        Json{{"reason", ScreenCall::errorText(failure).toStdString()}}));
            backingUp_ = false;
            redraw();
            return;
        }
        // The card stays busy until the list has been read again, so the new file is normally
        // listed when the message appears. The message also follows a failed reload, since the
        // backup itself was made by then.
        loadBackups([this] {
            backingUp_ = false;
            redraw();
            SnackBar::show(this, mw::tr("Backup saved."));
        });
    });
}

// The name is wrapped as a left to right run so that it keeps its order inside a right to left
// sentence.
bool BackupsCard::askToRestore(const QString& name) {
    return askToConfirm(
        this, QStringLiteral("restoreConfirm"), mw::tr("Restore this backup?"),
        mw::tr("Everything entered after \"{name}\" was made will be replaced by the backup. Your current "
               "data is kept as a safety copy first. The app must be closed and opened again to finish.",
               Json{{"name", leftToRightRun(name).toStdString()}}),
        mw::tr("Restore"), true);
}

void BackupsCard::restoreBackup(const QString& name) {
    // The card may be destroyed while the question is open. The pointer is tested after the answer
    // and before any member is used.
    QPointer<BackupsCard> self(this);
    if (!askToRestore(name) || !self)
        return;
    // The name sits between two fixed parts of the path, so it is encoded by itself and the
    // slashes around it stay separators.
    const std::string path = "/backups/" + encodePathSegment(name) + "/restore";
    ScreenCall::start(
        this, nullptr, [path] { return AppState::instance().api().post(path, Json::object()); },
        [this](const Json&) { showRestoreReady(); },
        [this](const QString& message) { SnackBar::show(this, message); });
}

void BackupsCard::showRestoreReady() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("restoreReady"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    addDialogHeading(&dialog, layout, mw::tr("Restore ready"), QStringLiteral("restoreReadyTitle"));
    layout->addWidget(
        plainLabel(mw::tr("Close the app now, then open it again to finish restoring your data."), &dialog,
                   "restoreReadyText"));
    auto* close = new QPushButton(mw::tr("Close the app"), &dialog);
    close->setObjectName(QStringLiteral("restoreReady_close"));
    close->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    // Tells the button apart from Escape or the window's own close control. Dismissing the dialog
    // those ways leaves the program running, with the restore still staged for the next start.
    bool closing = false;
    // Capturing the locals by reference holds because exec() returns before either goes out of
    // scope.
    connect(close, &QPushButton::clicked, &dialog, [&dialog, &closing] {
        closing = true;
        dialog.accept();
    });
    dialog.setMaximumWidth(Theme::dialogMaxWidth);
    DialogFit::capToScreen(&dialog);
    dialog.exec();
    // The hook runs after exec() has returned, so the dialog's own event loop is over before the
    // program is told to end.
    if (closing)
        exitHook()(0);
}

}  // namespace mw
