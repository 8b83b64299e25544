#pragma once
// One printer's settings panel: the receipt printer (prefix "printer") or the kitchen printer
// (prefix "kitchen"). It chooses the kind of printer, the system printer or the network
// address, paper, how to print and the switches, saves them as the shop's app settings under
// its prefix and prints a test page. A load that failed shows the error with Retry instead of
// the default form, so a save never overwrites the stored printer.
#include "output/printer/PrinterSettings.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mw {

class FormField;
class ListPage;

class PrinterSettingsScreen : public QWidget {
    Q_OBJECT

  public:
    // shopName: the first line of the test page ("Test print" when empty).
    PrinterSettingsScreen(const QString& shopName, const QString& prefix, QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    const QStringList& printers() const { return printers_; }
    // The form as printer settings: the stored name also when it is not in the list.
    PrinterSettings formSettings() const;
    void setShopName(const QString& name) { shopName_ = name; }
    void save(bool quiet = false);
    void testPrint();
    void lookAgain();
    // While a test page is under way (its settings saved, then printed).
    bool busy() const;

  private:
    QWidget* buildForm();
    void fillPrinterList();
    void showKind();
    QString key(const char* field) const;
    void showMessage(const QString& text);
    // Gives Save back and tells how the test page went: a failure stays until it is read.
    void endTestPrint(const std::optional<QString>& failure);

    QString shopName_;
    QString prefix_;
    ListPage* page_ = nullptr;
    PrinterSettings loaded_;
    QString name_;  // the chosen system printer, kept when it is no longer installed
    QStringList printers_;

    QComboBox* type_ = nullptr;
    QWidget* systemRow_ = nullptr;
    QComboBox* printerName_ = nullptr;
    QLabel* noPrinters_ = nullptr;
    QToolButton* lookAgain_ = nullptr;
    QWidget* networkRow_ = nullptr;
    FormField* host_ = nullptr;
    FormField* port_ = nullptr;
    QWidget* paperBox_ = nullptr;
    QComboBox* paper_ = nullptr;
    QComboBox* mode_ = nullptr;
    QCheckBox* cut_ = nullptr;
    QCheckBox* drawer_ = nullptr;
    QCheckBox* autoprint_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* test_ = nullptr;
};

}  // namespace mw
