/*
 * Loads the app settings, shows one printer's part of them as a form, saves that form and prints a
 * test page from it. The list page runs the load, which fills loaded_, name_ and printers_, and
 * then calls buildForm(), so the form's widgets exist only after a successful load. formSettings()
 * is the one way back from widgets to settings and serves both save() and testPrint(). The prefix
 * picks the stored keys and names the widgets, and "kitchen" also leaves out two switches. Save
 * and test exclude each other through the busy state of their buttons.
 */
#include "screens/settings/pages/printers/PrinterSettingsScreen.h"

#include "app/kit/BusyControl.h"
#include "app/kit/ListPage.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "documents/TestPagePrint.h"
#include "i18n/Translation.h"
#include "output/printer/Spooler.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/SettingsParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace mw {

namespace {

// Any failure to list the printers counts as having none: the form still opens, with its note
// about adding a printer, and the network kind stays usable.
QStringList systemPrinters() {
    try {
        return listWindowsPrinters();
    } catch (...) {
        return {};
    }
}

}  // namespace

// Source and views are both set before reload(), as the load needs the first and showing its
// result needs the second.
PrinterSettingsScreen::PrinterSettingsScreen(const QString& shopName, const QString& prefix, QWidget* parent)
    : QWidget(parent), shopName_(shopName), prefix_(prefix) {
    setObjectName(prefix + QStringLiteral("SettingsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(prefix + QStringLiteral("PrinterBody"), this);
    page_->setSource([] { return AppState::instance().api().get("/app-settings"); },
                     [this](const Json& reply) {
                         loaded_ = printerSettingsFrom(reply.at("data"), prefix_.toStdString());
                         // The chosen name is held apart from the drop-down, which can only select
                         // printers that are in its list.
                         name_ = loaded_.name;
                         // The installed printers are looked up on each load, before buildForm()
                         // fills the drop-down from them.
                         printers_ = systemPrinters();
                         return true;
                     });
    page_->setViews(mw::tr("Could not load the printer settings."), {}, [this] { return buildForm(); });
    column->addWidget(page_);
    page_->reload();
}

// Prefix "kitchen" and field "Host" give "kitchenHost", so two panels in one window keep distinct
// object names.
QString PrinterSettingsScreen::key(const char* field) const {
    return prefix_ + QString::fromLatin1(field);
}

// Runs in three steps whose order matters: create the widgets, put the loaded values in, then
// connect the signals. Filling the form therefore triggers none of the handlers, and showKind() is
// called once by hand at the end.
QWidget* PrinterSettingsScreen::buildForm() {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool kitchen = prefix_ == QLatin1String("kitchen");

    type_ = new QComboBox;
    type_->setObjectName(key("Type"));
    // The second argument is the value that is stored and compared; the label is translated and
    // must not be used for either.
    type_->addItem(mw::tr("None (screen and PDF only)"), QStringLiteral("none"));
    // "windows" is the stored name of the kind: the printers the system itself knows.
    type_->addItem(mw::tr("A printer set up on this computer (USB, Bluetooth...)"),
                   QStringLiteral("windows"));
    type_->addItem(mw::tr("A network printer (IP address)"), QStringLiteral("network"));
    column->addWidget(labelledDropDown(kitchen ? mw::tr("Kitchen printer") : mw::tr("Receipt printer"), type_,
                                       type_->objectName(), form));

    systemRow_ = new QWidget(form);
    auto* systemColumn = new QVBoxLayout(systemRow_);
    systemColumn->setContentsMargins(0, 0, 0, 0);
    systemColumn->setSpacing(4);
    printerName_ = new QComboBox;
    printerName_->setObjectName(key("Name"));
    lookAgain_ = new QToolButton(systemRow_);
    lookAgain_->setObjectName(key("LookAgain"));
    lookAgain_->setToolTip(mw::tr("Look again"));
    lookAgain_->setAccessibleName(mw::tr("Look again"));
    lookAgain_->setIconSize(QSize(20, 20));
    onThemeChange(lookAgain_,
                  [this](const Theme& t) { lookAgain_->setIcon(SettingsIcons::refresh(20, t.colors.text)); });
    systemColumn->addWidget(labelledDropDown(mw::tr("Printer"), printerName_, printerName_->objectName(),
                                             systemRow_, lookAgain_));
    noPrinters_ =
        greyNote(mw::tr("No printers found. First add the printer in this computer's printer settings."),
                 systemRow_, key("NoPrinters"));
    systemColumn->addWidget(noPrinters_);
    column->addWidget(systemRow_);

    host_ = new FormField(key("Host"), mw::tr("Printer IP address"));
    host_->edit()->setPlaceholderText(QStringLiteral("192.168.1.50"));
    port_ = new FormField(key("Port"), mw::tr("Port"));
    port_->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Addresses and numbers read left to right in every language.
    host_->edit()->setLayoutDirection(Qt::LeftToRight);
    port_->edit()->setLayoutDirection(Qt::LeftToRight);
    networkRow_ = sideBySide(form, {host_, port_}, {3, 1});
    column->addWidget(networkRow_);

    paperBox_ = new QWidget(form);
    auto* paperColumn = new QVBoxLayout(paperBox_);
    paperColumn->setContentsMargins(0, 0, 0, 0);
    paperColumn->setSpacing(4);
    paper_ = new QComboBox;
    paper_->setObjectName(key("Paper"));
    // The width is kept as a number in the item's data, and formSettings() reads it back with
    // toInt().
    paper_->addItem(mw::tr("80 mm"), 80);
    paper_->addItem(mw::tr("58 mm"), 58);
    mode_ = new QComboBox;
    mode_->setObjectName(key("Mode"));
    mode_->addItem(mw::tr("Automatic"), QStringLiteral("auto"));
    mode_->addItem(mw::tr("Plain text (fastest)"), QStringLiteral("text"));
    mode_->addItem(mw::tr("Picture (any language)"), QStringLiteral("graphic"));
    paperColumn->addWidget(sideBySide(
        paperBox_, {labelledDropDown(mw::tr("Paper width"), paper_, paper_->objectName(), paperBox_),
                    labelledDropDown(mw::tr("Print as"), mode_, mode_->objectName(), paperBox_)}));
    cut_ = addSwitchRow(paperBox_, key("Cut"), mw::tr("Cut the paper after each receipt"), QString());
    // For the kitchen printer drawer_ and autoprint_ stay null, so any use of them has to test the
    // pointer first.
    if (!kitchen) {
        drawer_ =
            addSwitchRow(paperBox_, key("Drawer"), mw::tr("Open the cash drawer on cash sales"), QString());
        autoprint_ =
            addSwitchRow(paperBox_, key("Autoprint"), mw::tr("Print a receipt after every sale"), QString());
    }
    column->addWidget(paperBox_);

    save_ = saveButton(mw::tr("Save printer"), key("Save"), form);
    test_ = new QPushButton(mw::tr("Print test page"), form);
    test_->setObjectName(key("Test"));
    test_->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(test_, [this](const Theme& t) {
        test_->setIcon(SettingsIcons::card(SettingsIcons::Printer, 18, t.colors.primary));
    });
    column->addWidget(leadingRow(form, {save_, test_}));
    QLabel* note = greyNote(
        mw::tr("Works with ESC/POS receipt printers (Epson, Xprinter, Rongta, Star in ESC/POS mode and most "
               "others). \"Automatic\" prints plain text for English receipts and a picture when the receipt "
               "uses another script."),
        form, key("Note"));
    QFont small = note->font();
    small.setPixelSize(12);
    note->setFont(small);
    column->addWidget(note);

    selectData(type_, loaded_.type);
    // When no entry matches the stored kind, the first one, "none", is selected, so the form opens
    // with a definite kind.
    if (type_->currentIndex() < 0)
        type_->setCurrentIndex(0);
    host_->edit()->setText(loaded_.host);
    port_->edit()->setText(QString::number(loaded_.port));
    selectData(paper_, loaded_.paper);
    selectData(mode_, loaded_.mode);
    cut_->setChecked(loaded_.cut);
    // Null in the kitchen panel, as is the switch after it.
    if (drawer_)
        drawer_->setChecked(loaded_.drawer);
    if (autoprint_)
        autoprint_->setChecked(loaded_.autoprint);
    // Needs name_ from the load, and selects that printer if it is installed.
    fillPrinterList();

    connect(type_, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    // activated fires only when the user picks an entry. currentIndexChanged would also fire while
    // fillPrinterList() clears and refills the list, and would overwrite the remembered name.
    connect(printerName_, &QComboBox::activated, this,
            [this](int index) { name_ = index < 0 ? QString() : printerName_->itemText(index); });
    connect(lookAgain_, &QToolButton::clicked, this, [this] { lookAgain(); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(test_, &QPushButton::clicked, this, [this] { testPrint(); });
    // The type was selected before its signal was connected, so the rows have not been matched to
    // it yet.
    showKind();
    return form;
}

// Rebuilds the drop-down from printers_ without changing name_, so a printer that is missing now
// is selected again once a later look finds it.
void PrinterSettingsScreen::fillPrinterList() {
    printerName_->clear();
    for (const QString& printer : printers_)
        printerName_->addItem(printer);
    // The first item added to an empty drop-down becomes current by itself. findText() gives -1
    // for an unknown name, which clears that selection, so the form does not show a printer nobody
    // chose.
    printerName_->setCurrentIndex(printerName_->findText(name_));
    noPrinters_->setVisible(printers_.isEmpty());
}

// "windows" shows the system printer row, "network" the address row, and both show paper and test.
// "none" hides all four and leaves Save, so that choice can still be stored.
void PrinterSettingsScreen::showKind() {
    const QString type = type_->currentData().toString();
    systemRow_->setVisible(type == QLatin1String("windows"));
    networkRow_->setVisible(type == QLatin1String("network"));
    // currentData() is empty when nothing is selected, and that is treated like "none".
    const bool some = !type.isEmpty() && type != QLatin1String("none");
    paperBox_->setVisible(some);
    test_->setVisible(some);
}

void PrinterSettingsScreen::lookAgain() {
    // The drop-down does not exist until a load has succeeded.
    if (!printerName_)
        return;
    printers_ = systemPrinters();
    fillPrinterList();
}

// Starts from the loaded settings and replaces what the form shows, so a field without a widget
// here is saved back as it came. Before the form is loaded it returns those settings unchanged.
PrinterSettings PrinterSettingsScreen::formSettings() const {
    PrinterSettings out = loaded_;
    if (!type_ || page_->status() != ListPage::Status::Loaded)
        return out;
    const QString type = type_->currentData().toString();
    out.type = type.isEmpty() ? QStringLiteral("none") : type;
    // Name, host and port are taken whatever the kind, also from hidden rows, so switching from
    // network to system printer and saving does not lose the address.
    out.name = name_;
    out.host = host_->text().trimmed();
    std::int64_t port = 0;
    // Accepts 1 to 65535: "8000" gives 8000, while an empty field, "0" or "70000" gives 9100. The
    // range is checked on 64 bits, before the cast to int could cut the value.
    out.port = parseIntText(port_->text().trimmed().toStdString(), port) && port > 0 && port <= 65535
                   ? static_cast<int>(port)
                   : 9100;
    // With nothing selected, for instance because the stored width matches no entry, 80 is used;
    // the mode below falls back to "auto" in the same way.
    out.paper = paper_->currentIndex() < 0 ? 80 : paper_->currentData().toInt();
    out.mode = mode_->currentIndex() < 0 ? QStringLiteral("auto") : mode_->currentData().toString();
    out.cut = cut_->isChecked();
    // The kitchen printer shows no drawer or automatic printing: those stay as loaded.
    if (drawer_)
        out.drawer = drawer_->isChecked();
    if (autoprint_)
        out.autoprint = autoprint_->isChecked();
    return out;
}

void PrinterSettingsScreen::showMessage(const QString& text) {
    SnackBar::show(this, text);
}

// quiet silences only the message of success; a failure is shown in either case. Nothing happens
// before the form is loaded or while a test page is under way.
void PrinterSettingsScreen::save(bool quiet) {
    if (page_->status() != ListPage::Status::Loaded || !save_ || busy())
        return;
    // The body is made before the call starts and copied into it, so the call reads no widget and
    // later typing does not change what is sent.
    const Json body{{"values", formSettings().toSettingsMap(prefix_.toStdString())}};
    ScreenCall::start(
        this, save_, [body] { return AppState::instance().api().put("/app-settings", body); },
        [this, quiet](const Json&) {
            if (!quiet)
                showMessage(mw::tr("Printer settings saved."));
        },
        [this](const QString& message) { showMessage(mw::tr("Could not save: ") + message); });
}

bool PrinterSettingsScreen::busy() const {
    // Test is busy through the save (the call) and then through the print (the printing job).
    return BusyControl::isBusy(test_);
}

// Both endings of a test come here, the print's own result and a failed call, so Save is released
// on either path. No value in failure means the page was sent.
void PrinterSettingsScreen::endTestPrint(const std::optional<QString>& failure) {
    BusyControl::set(save_, false);
    if (failure)
        SnackBar::showFailure(this, *failure);
    else
        showMessage(mw::tr("Test page sent. Check the printer."));
}

// Saves the form and then prints from the same settings. Save is held busy for the whole run, and
// Test through the call and the print, so neither a second test nor a save can start in between.
void PrinterSettingsScreen::testPrint() {
    if (page_->status() != ListPage::Status::Loaded || !test_ || busy())
        return;
    // One copy serves both the save and the print, so edits made while the save runs do not reach
    // the test page.
    const PrinterSettings settings = formSettings();
    const Json body{{"values", settings.toSettingsMap(prefix_.toStdString())}};
    // The save's failure is shown; the test page goes out with the form's settings all the same.
    auto saveFailure = std::make_shared<QString>();
    const auto print = [this, settings, saveFailure] {
        if (!saveFailure->isEmpty())
            showMessage(mw::tr("Could not save: ") + *saveFailure);
        // A name of spaces alone also counts as empty here, so the page still gets a readable
        // first line.
        const QString title = shopName_.trimmed().isEmpty() ? QStringLiteral("Test print") : shopName_;
        printTestPageFrom(test_, settings, title,
                          [this](const std::optional<QString>& failure) { endTestPrint(failure); });
    };
    // Set before the call starts, so there is no moment in which Save could be pressed next to a
    // running test.
    BusyControl::set(save_, true);
    const bool started = ScreenCall::start(
        this, test_,
        [body, saveFailure] {
            // Everything thrown by the save is caught and kept as text. If it escaped, the call
            // would end as failed and the print step would not run.
            try {
                AppState::instance().api().put("/app-settings", body);
            } catch (...) {
                *saveFailure = ScreenCall::errorText(std::current_exception());
            }
            // The reply is not used; returning normally is what leads on to print().
            return Json::object();
        },
        [print](const Json&) { print(); },
        [this](const QString& message) { endTestPrint(mw::tr("Could not print: ") + message); });
    // When the call did not start, no callback follows to reach endTestPrint(), so Save has to be
    // released here.
    if (!started)
        BusyControl::set(save_, false);
}

}  // namespace mw
