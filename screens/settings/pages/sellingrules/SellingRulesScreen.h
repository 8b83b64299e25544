#pragma once
// The selling rules card: the tax rates and promotions pages, the service charge on dine-in
// orders, cash rounding and loyalty points. It loads and saves the shop's app settings on its
// own; a load that failed shows the error with Retry instead of an empty form, so an empty
// form is never saved over the stored rules.
#include "core/values/Json.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace mw {

class FormField;
class ListPage;

class SellingRulesScreen : public QWidget {
    Q_OBJECT

  public:
    explicit SellingRulesScreen(QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    // The values the Save button sends, from the fields as they stand.
    Json values() const;
    void save();

  private:
    QWidget* buildForm();
    void followModules();

    ListPage* page_ = nullptr;
    Json loaded_ = Json::object();  // the settings of the last load
    QWidget* form_ = nullptr;
    QPushButton* promotions_ = nullptr;
    FormField* service_ = nullptr;
    FormField* rounding_ = nullptr;
    QCheckBox* loyalty_ = nullptr;
    QWidget* loyaltyNumbers_ = nullptr;
    FormField* earnPer_ = nullptr;
    FormField* pointValue_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace mw
