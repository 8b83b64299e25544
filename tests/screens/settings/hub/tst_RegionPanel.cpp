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

#include <QComboBox>
#include <QLabel>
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

MIRROWEN_QTEST_MAIN(RegionPanelTest)
#include "tst_RegionPanel.moc"
