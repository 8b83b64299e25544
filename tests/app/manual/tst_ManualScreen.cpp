// The built-in manual: the five tables share one shape, the search rules, and the screen's
// choice of topic, language, direction, layout and picture placeholder.
#include "app/FrameTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/manual/ManualIndexView.h"
#include "app/manual/ManualPictureView.h"
#include "app/manual/ManualScreen.h"
#include "app/manual/ManualSearch.h"
#include "app/manual/ManualTables.h"
#include "app/manual/ManualTopicView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The order of the topics is kept, so comparing the result with a list checks which topics came
// back and in what order.
QStringList keysOf(const std::vector<mw::ManualTopic>& topics) {
    QStringList keys;
    for (const auto& t : topics)
        keys << t.key;
    return keys;
}

// Kinds and picture names: what every language must share.
QStringList shapeOf(const mw::ManualTopic& topic) {
    // The key comes first, then one text for each section: kind number, picture name and step
    // count joined by colons. A section of kind 1 with no picture and three steps gives "1::3".
    // Steps are counted rather than quoted because their wording differs between languages.
    QStringList shape{topic.key};
    for (const auto& s : topic.sections) {
        shape << QString::number(static_cast<int>(s.kind)) + ":" + s.pictureName + ":" +
                     QString::number(s.steps.size());
    }
    return shape;
}

}  // namespace

class ManualScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before each test function. The direction test ends with Urdu still set,
    // and the tests after it compare English texts such as "Getting started".
    void init() { mw::applyUiLanguage("en"); }

    void everyLanguageHasTheSameTopicsAndShape();
    void englishGroupsTitlesAndCaptions();
    void searchMatchesEveryWordOfTitleAndTexts();
    void screenFollowsSearchAndChoice();
    void screenUsesTheLanguagesTableAndDirection();
    void narrowFormUsesADropDown();
    void missingPicturesShowThePlaceholder();
};

// English is the yardstick: each other table must match it topic by topic, in the same order. The
// sizes are compared first, and a failed QCOMPARE leaves the function, so english[i] is not read
// past its end.
void ManualScreenTest::everyLanguageHasTheSameTopicsAndShape() {
    const auto& english = mw::ManualTables::forLanguage("en");
    QCOMPARE(english.size(), std::size_t(14));
    for (const QString& code : mw::ManualTables::languages()) {
        const auto& table = mw::ManualTables::forLanguage(code);
        QCOMPARE(table.size(), english.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            QCOMPARE(shapeOf(table[i]), shapeOf(english[i]));
            QVERIFY(!table[i].title.isEmpty() && !table[i].group.isEmpty());
            for (const auto& s : table[i].sections) {
                // A section may leave out some of its parts but not all three, or the reader would
                // meet an empty block.
                QVERIFY(!(s.text.isEmpty() && s.caption.isEmpty() && s.steps.isEmpty()));
                for (const auto& step : s.steps)
                    QVERIFY(!step.isEmpty());
            }
            // A title equal to the English one counts as left untranslated. The message names the
            // language and topic, since the loop covers them all in one test function.
            if (code != "en")
                QVERIFY2(table[i].title != english[i].title, qPrintable(code + " " + table[i].key));
        }
    }
    // A code without a table reads the English one.
    QCOMPARE(&mw::ManualTables::forLanguage("fr"), &english);
    // Addresses are compared, not contents: the fallback has to be the English table itself, so
    // forLanguage must return a reference to a table that outlives the call.
    QCOMPARE(&mw::ManualTables::forLanguage(""), &english);
}

// The key list also fixes the positions used below: index 6 is "suppliers-vendors" and index 13 is
// "backup". Inserting or moving a topic means changing those indexes too.
void ManualScreenTest::englishGroupsTitlesAndCaptions() {
    const auto& en = mw::ManualTables::forLanguage("en");
    QCOMPARE(keysOf(en), (QStringList{"start", "dashboard", "till", "payment", "history", "products",
                                      "suppliers-vendors", "purchasing", "customers", "reports", "staff",
                                      "settings", "restaurant", "backup"}));
    QCOMPARE(en[6].title, QString("Suppliers and vendors: not the same thing"));
    QCOMPARE(en[6].group, QString("Stock and buying"));
    QCOMPARE(en[13].group, QString("Setup"));
    // The list counts a picture once per section that uses it, while the map holds one caption per
    // name and a later section would replace an earlier one. The total of 16 therefore comes from
    // the list.
    QStringList pictures;
    QMap<QString, QString> captions;
    for (const auto& t : en)
        for (const auto& s : t.sections)
            if (s.kind == mw::ManualSection::Kind::Picture) {
                pictures << s.pictureName;
                captions[s.pictureName] = s.caption;
            }
    QCOMPARE(pictures.size(), 16);
    QCOMPARE(captions["palette"], QString("Press Ctrl+K to jump to any screen."));
    QCOMPARE(captions["vendors"], QString("Vendors (makers and brands)."));
    // The topic on where data is kept names this machine's folders.
    QVERIFY(en[0].sections[0].text.contains("\"shop-data\""));
    QVERIFY(en[13].sections[0].text.contains("\"backups\""));
}

void ManualScreenTest::searchMatchesEveryWordOfTitleAndTexts() {
    const auto& en = mw::ManualTables::forLanguage("en");
    QCOMPARE(mw::manualSearch(en, "   \t ").size(), en.size());
    QCOMPARE(mw::manualSearch(en, "").size(), en.size());
    // One word in a step ("Receive"), the other in a picture's caption ("Purchase orders.").
    QCOMPARE(keysOf(mw::manualSearch(en, "receive orders.")), QStringList{"purchasing"});
    // Swapped order and capitals must give the same topic as the search above: the words are
    // matched one by one and without regard to case.
    QCOMPARE(keysOf(mw::manualSearch(en, "ORDERS. RECEIVE")), QStringList{"purchasing"});
    // Words in any order, each a substring somewhere in the topic.
    QCOMPARE(keysOf(mw::manualSearch(en, "glance dashboard")), QStringList{"dashboard"});
    // Group names and picture names are not searched.
    QCOMPARE(keysOf(mw::manualSearch(en, "people and money")), QStringList{});
    // The hyphen matters here. The title has "sales history" with a space, so a hit on
    // "sales-history" could come only from the picture's name.
    QCOMPARE(keysOf(mw::manualSearch(en, "sales-history")), QStringList{});
    QCOMPARE(keysOf(mw::manualSearch(en, "settings-features")), QStringList{});
    QVERIFY(!mw::manualSearchText(en[4]).contains("sales-history"));
    // The searched text is in lower case and begins with the title. The blank after "returns"
    // shows that something separates the title from what follows, so their words do not run
    // together.
    QVERIFY(mw::manualSearchText(en[4]).startsWith("sales history and returns "));
}

void ManualScreenTest::screenFollowsSearchAndChoice() {
    mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Light, "en");
    mw::ManualScreen screen;
    screen.resize(1100, 800);
    screen.show();
    // Nothing has been chosen yet, so the screen falls back to the first topic of the table.
    QCOMPARE(screen.shownKey(), std::optional<QString>("start"));
    QVERIFY(screen.findChild<mw::ManualTopicView*>("manualTopic_start"));

    QTest::mouseClick(screen.findChild<QPushButton*>("help_topic_customers"), Qt::LeftButton);
    QCOMPARE(screen.shownKey(), std::optional<QString>("customers"));
    // The key is compared right after the click, but the view is waited for: it may be put in
    // place on a later turn of the event loop.
    QTRY_VERIFY(screen.findChild<mw::ManualTopicView*>("manualTopic_customers"));

    // A search that hides the chosen topic shows the first match; emptying it brings the
    // chosen one back.
    auto* search = screen.findChild<QLineEdit*>("manualSearch");
    QTest::keyClicks(search, "Backup");
    // The expected key is taken from the screen's own matches, so the test does not depend on
    // which topics happen to mention the word.
    QCOMPARE(screen.shownKey(), std::optional<QString>(screen.matches().front().key));
    QVERIFY(screen.shownKey() != std::optional<QString>("customers"));
    search->clear();
    // The choice outlives a search that hides it, so the chosen topic has to be remembered apart
    // from the one on show.
    QCOMPARE(screen.shownKey(), std::optional<QString>("customers"));

    QTest::keyClicks(search, "qqqzzz");
    QVERIFY(!screen.shownKey());
    QVERIFY(screen.findChild<QLabel*>("manualNoMatches")->isVisible());
    QCOMPARE(screen.findChild<QLabel*>("manualNoMatches")->text(), QString("No matches"));
    // Searched for without an object name, so a view left over from whichever topic would be
    // found.
    QTRY_VERIFY(!screen.findChild<mw::ManualTopicView*>());
}

void ManualScreenTest::screenUsesTheLanguagesTableAndDirection() {
    mw::applyUiLanguage("es");
    {
        // Built after the language is set, and built anew for each language, so the test covers
        // what a screen picks up when it is created.
        mw::ManualScreen screen;
        QCOMPARE(screen.matches().front().title, mw::ManualTables::forLanguage("es").front().title);
        QCOMPARE(screen.layoutDirection(), Qt::LeftToRight);
    }
    mw::applyUiLanguage("ur");
    {
        mw::ManualScreen screen;
        screen.resize(1100, 800);
        screen.show();
        QCOMPARE(screen.matches().front().title, mw::ManualTables::forLanguage("ur").front().title);
        QCOMPARE(screen.layoutDirection(), Qt::RightToLeft);
        // The index stands at the start side, which is the right.
        auto* index = screen.findChild<mw::ManualIndexView*>();
        auto* topic = screen.findChild<QWidget*>("manualTopicArea");
        // Waited for because the two areas get their places from the layout, which may run after
        // show() returns.
        QTRY_VERIFY(index->geometry().left() > topic->geometry().left());
        QCOMPARE(index->width(), mw::ManualScreen::indexWidth);
    }
}

// The two widths sit on either side of the switch: 859 pixels gives the drop-down and 860, set at
// the end, is the first wide form.
void ManualScreenTest::narrowFormUsesADropDown() {
    mw::ManualScreen screen;
    screen.resize(859, 800);
    screen.show();
    QTRY_VERIFY(!screen.isWide());
    auto* picker = screen.findChild<QComboBox*>("manualTopicPicker");
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->count(), 14);
    QCOMPARE(picker->currentText(), QString("Getting started"));
    // Emits the signal a user's pick would send, without moving the combo box itself. Entry 3 is
    // "payment", counting "start" as 0.
    picker->activated(3);
    QCOMPARE(screen.shownKey(), std::optional<QString>("payment"));
    QTest::keyClicks(screen.findChild<QLineEdit*>("manualSearch"), "nothing-like-this");
    QVERIFY(!picker->isVisible());
    screen.resize(860, 800);
    QTRY_VERIFY(screen.isWide());
}

void ManualScreenTest::missingPicturesShowThePlaceholder() {
    ::setenv("MIRROWEN_ASSETS_DIR", "/nonexistent-assets", 1);
    // Created after the variable points at a folder that does not exist, so its pictures have
    // nothing to load.
    mw::ManualScreen screen;
    screen.resize(1100, 800);
    screen.show();
    auto* picture = screen.findChild<mw::ManualPictureView*>("help_img_login");
    QVERIFY(picture);
    QVERIFY(!picture->loaded());
    // With no image there are no proportions to follow, yet the placeholder must still claim a
    // height: 120 for a width of 700.
    QCOMPARE(picture->heightForWidth(700), 120);
    QVERIFY(screen.findChild<mw::ManualPictureView*>("help_img_palette"));
    QVERIFY(screen.findChild<QLabel*>("manualTopicTitle"));
    ::unsetenv("MIRROWEN_ASSETS_DIR");
}

MIRROWEN_QTEST_MAIN(ManualScreenTest)
#include "tst_ManualScreen.moc"
