#pragma once
// The region and money settings the settings page edits: country, currency and symbol, how
// amounts are written, the tax name and the default rate. The panel writes into it; the page
// fills it from the server and saves it. changed() follows every change.
#include "core/values/Json.h"
#include "i18n/MoneyFormat.h"

#include <QObject>
#include <QString>

#include <optional>

namespace mw {

class RegionSettings : public QObject {
    Q_OBJECT

  public:
    explicit RegionSettings(QObject* parent = nullptr);

    std::optional<QString> countryCode;
    QString currencyCode = QStringLiteral("USD");
    QString symbolText = QStringLiteral("$");
    QString taxNameText = QStringLiteral("Tax");
    QString rateText = QStringLiteral("0");
    int decimals = 2;
    QString decimalSeparator = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");
    bool lakhGrouping = false;
    bool symbolAfter = false;
    bool symbolSpace = false;

    // settings: the "data" of GET /settings; profile: the shop profile.
    void loadFrom(const Json& settings, const Json& profile);
    // The whole form from the country's preset; the language stays.
    void applyCountry(const QString& code);
    // The currency from the table: code, symbol and decimals; separators and tax stay.
    void applyCurrency(const QString& code);
    // The decimal separator; a thousands separator equal to it moves out of its way.
    void setDecimalSeparator(const QString& separator);

    // The money keys of PUT /settings.
    Json settingsBody() const;
    // The body of PUT /shop-profile, with the interface language in use.
    Json profileBody(const QString& language) const;
    MoneyFormat previewFormat() const;

    void notify() { emit changed(); }

    // A rate as the form writes it: "18", "7.5"; missing or not a number is "0".
    static QString rateTextOf(const Json& value);
    static QString rateTextOf(double rate);

  signals:
    void changed();
};

}  // namespace mw
