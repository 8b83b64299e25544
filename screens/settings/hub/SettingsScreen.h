#pragma once
// The Settings section: the shop's settings in one scrolling column of cards, with "Save
// changes" in a bar at the foot of the window. The shop profile, the region form and the
// receipt texts are saved together by that button; the selling rules, features, printers and
// automatic backup cards save on their own; the backups card makes and restores backups.
// The column is built one card per turn of the event loop, the shop profile first: the page
// paints and answers while the cards below it are still being made.
#include "screens/settings/hub/SettingsScreenState.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace mw {

class BackupsCard;
class BusinessTypeChooser;
class FeaturesPanel;
class FormField;
class ListPage;
class PrinterSettingsScreen;

class SettingsScreen : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsScreen(QWidget* parent = nullptr);
    ~SettingsScreen() override;

    SettingsScreenState& state() { return state_; }
    ListPage* page() const { return page_; }
    QScrollArea* scrollArea() const { return scroll_; }
    BackupsCard* backups() const { return backups_; }
    // Every card of the loaded page is made.
    bool isComplete() const { return scroll_ && pendingCards_.empty(); }

    void save();
    void applyStarters();

  private:
    bool takeLoad(const Json& reply);
    QWidget* buildPage();
    void buildNextCard();
    void buildRemainingCards();
    void finishPage();
    QWidget* card(int icon, const QString& title, const QString& subtitle, QWidget* content,
                  const QString& name, QLabel** titleLabel = nullptr);
    QWidget* shopProfileCard();
    QWidget* businessTypeCard();
    QWidget* receiptTextCard();
    QWidget* menuAndTablesCard();
    void followModules();
    // The tax number's read failed: its error in place of the field, with Retry unless refused.
    void showTaxFailure(std::exception_ptr failure);
    void retryTaxNumber();
    bool confirmRename(const QString& oldName, const QString& newName);

    SettingsScreenState state_;
    ListPage* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPointer<QWidget> column_;                        // the cards of the current build
    std::deque<std::function<void()>> pendingCards_;  // the cards still to make, in order
    QWidget* bar_ = nullptr;
    QPushButton* save_ = nullptr;
    FormField* name_ = nullptr;
    FormField* taxNumber_ = nullptr;
    QPointer<QWidget> taxError_;  // goes with the page it stands in
    bool taxLoaded_ = false;
    std::exception_ptr taxFailure_;                       // what the page's read of the tax number threw
    std::shared_ptr<std::exception_ptr> readTaxFailure_;  // the same, as the latest read leaves it
    FormField* address_ = nullptr;
    FormField* header_ = nullptr;
    FormField* footer_ = nullptr;
    BusinessTypeChooser* chooser_ = nullptr;
    FeaturesPanel* features_ = nullptr;
    PrinterSettingsScreen* receiptPrinter_ = nullptr;
    PrinterSettingsScreen* kitchenPrinter_ = nullptr;
    QWidget* menuCard_ = nullptr;
    QLabel* menuTitle_ = nullptr;
    QPushButton* menuOptions_ = nullptr;
    QPushButton* tables_ = nullptr;
    QWidget* kitchenCard_ = nullptr;
    QWidget* kitchenHolder_ = nullptr;
    BackupsCard* backups_ = nullptr;
};

}  // namespace mw
