// The region form on its own values: the presets a country brings, the separators that stay
// apart, the rate and symbol rules of what is sent, and a thousands separator of a narrow space
// stored as chosen.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/start/RegionPresetSummary.h"
#include "screens/settings/hub/RegionSettings.h"
#include "screens/settings/hub/RegionSettingsPanel.h"
#include "screens/settings/hub/SettingsScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using mw::Json;

namespace {

QStringList itemTexts(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The preview as read: its amounts' direction marks left out.
QString previewOf(const mw::RegionSettingsPanel& panel) {
    QString text = panel.previewText();
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

QStringList rateButtons(QWidget* panel) {
    QStringList out;
    for (auto* b : mwtest::child<QWidget>(panel, "regionRateButtons")->findChildren<QPushButton*>())
        if (!b->isHidden())
            out << b->text();
    return out;
}

// Types into a searchable drop-down as a user does, then either presses Return in the field or
// takes the first name its list of matches offers.
enum class Then { pressReturn, pickFirstMatch };
void typeInto(QComboBox* combo, const QString& text, Then then) {
    QLineEdit* edit = combo->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // Letters beyond ASCII come as a keyboard's input method gives them.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent typed;
            typed.setCommitString(QString(c));
            QApplication::sendEvent(edit, &typed);
        }
    }
    // While the list of matches shows, it takes the keys (as its keyboard grab does on a desktop).
    auto* completer = combo->findChild<QCompleter*>("searchMatches");
    QVERIFY(completer);
    QAbstractItemView* matches = completer->popup();
    if (then == Then::pickFirstMatch) {
        QTRY_VERIFY(matches->isVisible());
        QTest::keyClick(matches, Qt::Key_Down);
    }
    QTest::keyClick(matches->isVisible() ? static_cast<QWidget*>(matches) : edit, Qt::Key_Return);
    QTRY_VERIFY(!matches->isVisible());
    edit->clearFocus();
}

}  // namespace

class RegionPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithDollarsAndFillsFromACountry();
    void separatorsStayApart();
    void rateAndSymbolRules();
    void narrowSpaceSeparatorIsStored();
    void urduShowsNoEnglish();
    void urduRegionNamesAreTranslated();
    void countriesAndCurrenciesAreFoundByTheirShownNames();
    void listsFollowTheShownNamesInTheLanguagesOrder();
};

void RegionPanelTest::startsWithDollarsAndFillsFromACountry() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::RegionSettings settings;
    mw::RegionSettingsPanel panel(settings);
    panel.show();
    QCOMPARE(previewOf(panel), QStringLiteral("Preview:  $1,234,567.89   ·   -$45.50"));

    settings.applyCountry("IN");
    QCOMPARE(settings.currencyCode, QStringLiteral("INR"));
    QCOMPARE(settings.symbolText, QStringLiteral("₹"));
    QCOMPARE(settings.taxNameText, QStringLiteral("GST"));
    QCOMPARE(settings.rateText, QStringLiteral("18"));
    QCOMPARE(settings.decimals, 2);
    QVERIFY(settings.lakhGrouping && !settings.symbolAfter && !settings.symbolSpace);
    QCOMPARE(rateButtons(&panel), (QStringList{"40%", "18%", "5%", "0%"}));
    QVERIFY(previewOf(panel).startsWith(QStringLiteral("Preview:  ₹12,34,567.89")));
    QCOMPARE(mwtest::child<QLabel>(&panel, "regionSummary")->text(),
             QStringLiteral("Indian Rupee (INR) · ₹12,34,567.50 · GST 18%"));
    QCOMPARE(mwtest::child<QComboBox>(&panel, "regionCurrency")->currentData().toString(),
             QStringLiteral("INR"));

    // A rate button writes its rate into the form.
    mwtest::click(&panel, "regionRate_5");
    QCOMPARE(mwtest::fieldEdit(&panel, "regionRate")->text(), QStringLiteral("5"));

    settings.applyCountry("US");
    QCOMPARE(settings.taxNameText, QStringLiteral("Sales tax"));
    QCOMPARE(settings.rateText, QStringLiteral("0"));
    QVERIFY(mwtest::child<QLabel>(&panel, "regionSummary")
                ->text()
                .endsWith(QStringLiteral("Sales tax not preset")));
    QCOMPARE(rateButtons(&panel), QStringList{"0%"});

    // Choosing a currency takes its symbol and decimals and keeps the rest.
    mwtest::chooseData(mwtest::child<QComboBox>(&panel, "regionCurrency"), QStringLiteral("JPY"));
    QCOMPARE(settings.currencyCode, QStringLiteral("JPY"));
    QCOMPARE(settings.decimals, 0);
    QCOMPARE(settings.taxNameText, QStringLiteral("Sales tax"));
}

void RegionPanelTest::separatorsStayApart() {
    mwtest::ScreenTestEnv env({.commaDecimal = false, .seedCatalog = false});
    env.signInAs("owner");
    mw::RegionSettings settings;
    mw::RegionSettingsPanel panel(settings);
    auto* decimal = mwtest::child<QComboBox>(&panel, "regionDecimalSep");
    auto* group = mwtest::child<QComboBox>(&panel, "regionGroupSep");
    QVERIFY(!itemTexts(group).contains(QStringLiteral("Dot  1.234")));
    mwtest::chooseData(decimal, QStringLiteral(","));
    QCOMPARE(settings.groupSeparator, QStringLiteral("."));
    QCOMPARE(group->currentData().toString(), QStringLiteral("."));
    QVERIFY(!itemTexts(group).contains(QStringLiteral("Comma  1,234")));
    QCOMPARE(itemTexts(group).size(), 4);
    QCOMPARE(previewOf(panel), QStringLiteral("Preview:  $1.234.567,89   ·   -$45,50"));
}

void RegionPanelTest::rateAndSymbolRules() {
    mw::RegionSettings settings;
    settings.loadFrom(Json{{"default_tax_rate", "7.50"}, {"currency_code", "PKR"}, {"currency_symbol", "Rs"}},
                      Json{{"country_code", "PK"}, {"symbol_space", true}, {"group_style", "lakh"}});
    QCOMPARE(settings.rateText, QStringLiteral("7.5"));
    QVERIFY(settings.symbolSpace && settings.lakhGrouping);
    QCOMPARE(*settings.countryCode, QStringLiteral("PK"));
    const struct {
        const char* typed;
        double sent;
    } rates[] = {{"12,5", 12.5}, {" 18 ", 18}, {"abc", 0}, {"", 0}};
    for (const auto& r : rates) {
        settings.rateText = r.typed;
        QCOMPARE(settings.settingsBody()["default_tax_rate"].get<double>(), r.sent);
    }
    settings.symbolText = "";
    QCOMPARE(settings.settingsBody()["currency_symbol"], Json("PKR"));
    QVERIFY(settings.previewFormat().format(1).contains(QStringLiteral("PKR")));
    settings.taxNameText = "  ";
    const Json profile = settings.profileBody("ur");
    QCOMPARE(profile["tax_name"], Json("Tax"));
    QCOMPARE(profile["language"], Json("ur"));
    QCOMPARE(profile["symbol_space"], Json(true));
}

void RegionPanelTest::narrowSpaceSeparatorIsStored() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(mwtest::pageLoaded(screen.page()));
    QTRY_VERIFY(screen.isComplete());
    auto* decimal = mwtest::child<QComboBox>(&screen, "regionDecimalSep");
    mwtest::chooseData(decimal, QStringLiteral(","));
    mwtest::chooseData(mwtest::child<QComboBox>(&screen, "regionGroupSep"), QString(QChar(0x202F)));
    QVERIFY(mwtest::child<QComboBox>(&screen, "regionGroupSep")->currentText().startsWith("Space"));
    mwtest::clearSnacks(&screen);
    mwtest::click(&screen, "settingsSave");
    QCOMPARE(mwtest::nextSnack(&screen), QStringLiteral("Settings saved."));
    const Json profile = env.call("GET", "/shop-profile")["data"];
    QCOMPARE(QString::fromStdString(profile["group_sep"].get<std::string>()), QString(QChar(0x202F)));
    QCOMPARE(profile["decimal_sep"], Json(","));
}

// The preview, the separators' names and the tax note in Urdu: no English word is left.
void RegionPanelTest::urduShowsNoEnglish() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    QStringList english;
    {
        mw::RegionSettings settings;
        mw::RegionSettingsPanel panel(settings);
        panel.show();
        QStringList shown{panel.previewText(), mwtest::child<QLabel>(&panel, "regionTaxNote")->text()};
        for (const char* box : {"regionDecimalSep", "regionGroupSep"})
            shown << itemTexts(mwtest::child<QComboBox>(&panel, box));
        for (const QString& text : shown)
            for (const QString& word :
                 text.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts))
                english << word;
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    english.removeDuplicates();
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
}

// The region table's names read in Urdu: every country and currency of the drop-downs, and the summary line
// and note of presets with each common kind of tax. Only the currency's code and symbol, and
// short capital names of taxes and offices inside a note, stay in Latin letters.
void RegionPanelTest::urduRegionNamesAreTranslated() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression capitals(QStringLiteral("\\b[A-Z]{2,}\\b"));
    QStringList english;
    {
        mw::RegionSettings settings;
        mw::RegionSettingsPanel panel(settings);
        panel.show();
        for (const QString& country : itemTexts(mwtest::child<QComboBox>(&panel, "countryCombo")))
            if (country.contains(latin))
                english << country;
        auto* currencies = mwtest::child<QComboBox>(&panel, "regionCurrency");
        for (int i = 0; i < currencies->count(); ++i)
            if (currencies->itemText(i).remove(currencies->itemData(i).toString()).contains(latin))
                english << currencies->itemText(i);
        // Malaysia's "SST" and Brazil's "ICMS" are the taxes' own names; their notes still read in Urdu.
        for (const char* code : {"PK", "US", "IN", "BD", "GB", "JP", "CA", "AE", "AW", "MM", "MY", "BR"}) {
            settings.applyCountry(code);
            QString summary = mwtest::child<QLabel>(&panel, "regionSummary")->text();
            summary.remove(settings.currencyCode).remove(settings.symbolText);
            if (qstrcmp(code, "MY") == 0 || qstrcmp(code, "BR") == 0)
                summary.remove(settings.taxNameText);
            if (summary.contains(latin))
                english << QString::fromLatin1(code) + QStringLiteral(": ") + summary;
            for (QString note :
                 {mwtest::child<QLabel>(&panel, "regionTaxNote")->text(),
                  mwtest::child<mw::RegionPresetSummary>(&panel, "regionPresetSummary")->note()})
                if (note.remove(capitals).contains(latin))
                    english << QString::fromLatin1(code) + QStringLiteral(" note: ") + note;
        }
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("\n") + english.join(QLatin1Char('\n'))));
}

// The country and the currency are found by any part of the name shown, whatever its case;
// text that names nothing keeps the choice there was.
void RegionPanelTest::countriesAndCurrenciesAreFoundByTheirShownNames() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::RegionSettings settings;
    mw::RegionSettingsPanel panel(settings);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* country = mwtest::child<QComboBox>(&panel, "countryCombo");
    auto* currency = mwtest::child<QComboBox>(&panel, "regionCurrency");

    typeInto(country, "India", Then::pressReturn);
    QCOMPARE(settings.countryCode, std::optional<QString>("IN"));
    QCOMPARE(country->currentText(), QString("India"));
    // Part of one name only.
    typeInto(country, "bangla", Then::pressReturn);
    QCOMPARE(settings.countryCode, std::optional<QString>("BD"));
    QCOMPARE(country->currentText(), QString("Bangladesh"));
    QCOMPARE(settings.currencyCode, QString("BDT"));
    // Nothing, or part of several names ("India", "Indonesia"): the choice stays.
    for (const char* typed : {"Narnia", "ind"}) {
        typeInto(country, typed, Then::pressReturn);
        QCOMPARE(settings.countryCode, std::optional<QString>("BD"));
        QCOMPARE(country->currentText(), QString("Bangladesh"));
    }
    // A name inside another ("Niger" in "Nigeria") takes the one typed.
    typeInto(country, "niger", Then::pressReturn);
    QCOMPARE(settings.countryCode, std::optional<QString>("NE"));
    typeInto(country, "pakis", Then::pickFirstMatch);
    QCOMPARE(settings.countryCode, std::optional<QString>("PK"));

    // The page shows the country's currency again as the field is left: the match taken stays.
    typeInto(currency, "indian", Then::pickFirstMatch);
    QCOMPARE(settings.currencyCode, QString("INR"));
    QCOMPARE(currency->currentText(), QString("Indian Rupee (INR)"));
    typeInto(currency, "rupee", Then::pressReturn);
    QCOMPARE(settings.currencyCode, QString("INR"));
    typeInto(currency, "pakistani", Then::pickFirstMatch);
    QCOMPARE(settings.currencyCode, QString("PKR"));
    typeInto(currency, "Rupee Dollar", Then::pressReturn);
    QCOMPARE(settings.currencyCode, QString("PKR"));
    QCOMPARE(currency->currentData().toString(), QString("PKR"));
    QCOMPARE(currency->currentText(), currency->itemText(currency->findData("PKR")));

    // In Bengali the names typed are the Bengali ones.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("bn"));
    {
        mw::RegionSettings bengali;
        mw::RegionSettingsPanel shown(bengali);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        typeInto(mwtest::child<QComboBox>(&shown, "countryCombo"), QString::fromUtf8("বাংলা"),
                 Then::pickFirstMatch);
        QCOMPARE(bengali.countryCode, std::optional<QString>("BD"));
        typeInto(mwtest::child<QComboBox>(&shown, "regionCurrency"), QString::fromUtf8("পাকিস্তানি"),
                 Then::pickFirstMatch);
        QCOMPARE(bengali.currencyCode, QString("PKR"));
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
}

// Both lists stand in the order of the names as shown, in the interface language's own order.
void RegionPanelTest::listsFollowTheShownNamesInTheLanguagesOrder() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    // Each language's names of Japan, Pakistan, Bangladesh and India, and of two currencies, in
    // the order its alphabet gives them.
    const struct {
        const char* language;
        QStringList countries, currencies;
    } cases[] = {
        {"en", {"Bangladesh", "India", "Japan", "Pakistan"}, {"Euro", "Indian Rupee"}},
        {"es", {u("Bangladés"), "India", u("Japón"), u("Pakistán")}, {"Euro", "Rupia india"}},
        {"ur", {u("بنگلہ دیش"), u("بھارت"), u("پاکستان"), u("جاپان")}, {u("بھارتی روپیہ"), u("یورو")}},
        {"hi", {u("जापान"), u("पाकिस्तान"), u("बांग्लादेश"), u("भारत")}, {u("भारतीय रुपया"), u("यूरो")}},
        {"bn", {u("জাপান"), u("পাকিস্তান"), u("বাংলাদেশ"), u("ভারত")}, {u("ইউরো"), u("ভারতীয় রুপি")}},
    };
    for (const auto& c : cases) {
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QString::fromLatin1(c.language));
        mw::RegionSettings settings;
        mw::RegionSettingsPanel panel(settings);
        const QStringList countries = itemTexts(mwtest::child<QComboBox>(&panel, "countryCombo"));
        const QStringList currencies = itemTexts(mwtest::child<QComboBox>(&panel, "regionCurrency"));
        const auto order = [](const QStringList& items, const QStringList& names, bool prefix) {
            QStringList found;
            for (const QString& item : items)
                for (const QString& name : names)
                    if (prefix ? item.startsWith(name + QLatin1Char(' ')) || item == name : item == name)
                        found << name;
            return found;
        };
        QCOMPARE(order(countries, c.countries, false), c.countries);
        QCOMPARE(order(currencies, c.currencies, true), c.currencies);
        if (qstrcmp(c.language, "en") == 0)
            QCOMPARE(countries.mid(0, 3), (QStringList{"Afghanistan", u("Åland Islands"), "Albania"}));
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
}

MIRROWEN_QTEST_MAIN(RegionPanelTest)
#include "tst_RegionPanel.moc"
