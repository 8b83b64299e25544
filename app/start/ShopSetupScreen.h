#pragma once
// The first-run setup: the shop, its language, country and kind of business, and the
// owner's account, in one form. On success the owner is signed in and the gate shows home.
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mw {

class BusinessTypeChooser;
class BusySpinner;
class FormField;
class LanguagePicker;
class RegionPresetSummary;
struct Theme;

class ShopSetupScreen : public QWidget {
    Q_OBJECT
  public:
    explicit ShopSetupScreen(std::function<void()> onDone, QWidget* parent = nullptr);

    // The country part of a locale name ("en_GB", "de-AT.UTF-8") when the region tables know
    // it, else "US". Outdated codes are read as their successors.
    static QString firstCountry(const QString& localeName);

    QString countryCode() const { return countryCode_; }
    QString businessProfile() const { return businessProfile_; }
    bool isBusy() const { return busy_; }
    QString error() const { return error_; }

    // Checks the fields; when they pass, sends the form once the busy state has painted.
    void submit();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The card from the top: the logo and welcome, the shop, its owner's account and the button.
    void addHeading(QFrame* card, QVBoxLayout* form, const Theme& theme);
    void addShopFields(QFrame* card, QVBoxLayout* form);
    void addOwnerFields(QFrame* card, QVBoxLayout* form, const Theme& theme);
    bool checkFields();
    // Scrolls the page to the first field with a message (or the message under the form).
    void showFirstError();
    void send();
    void setBusy(bool busy);
    void setError(const QString& error);

    std::function<void()> onDone_;
    FormField* shopName_ = nullptr;
    FormField* address_ = nullptr;
    FormField* ownerName_ = nullptr;
    FormField* username_ = nullptr;
    FormField* password_ = nullptr;
    FormField* confirm_ = nullptr;
    LanguagePicker* language_ = nullptr;
    RegionPresetSummary* country_ = nullptr;
    BusinessTypeChooser* business_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
    QVBoxLayout* form_ = nullptr;
    QPushButton* button_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    QString countryCode_;
    QString businessProfile_ = QStringLiteral("general");
    bool busy_ = false;
    QString error_;
};

}  // namespace mw
