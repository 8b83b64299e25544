// The promotions page through the widgets against the real backend: a new promotion's
// defaults, one of each kind made and shown in its summary and applied at the till's price
// check, the dates through the shared picker and its bounds, the server's refusals under the
// form, and pickers that failed to load holding the save back.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ProductPicker.h"
#include "app/widgets/forms/DatePicker.h"
#include "screens/settings/pages/promotions/PromotionEditor.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using mw::Json;

namespace {

// Makes, changes and removes promotions in the editor and follows their effect through the till's
// price check. Entries in the kind and scope boxes are chosen by stored value, as the data rows
// name them. The calendar is replaced by callbacks set on DatePicker; they are shared by the whole
// program and not tied to one dialog, so they are cleared after every test. The refusal tests run
// once per broken rule, each time with an empty store, and the last test breaks one of the
// editor's own loads to see that the save waits for it.
void choosePromotionEntry(QWidget* dialog, const char* name, const QString& value) {
    auto* box = mwtest::child<QComboBox>(dialog, name);
    box->setCurrentIndex(box->findData(value));
}

// The promotions the till's price check takes off one loaf of bread at 10.
double promotionOnBread(mwtest::ScreenTestEnv& env) {
    // The sale is three loaves at 10, so 30 before anything is taken off. The amounts expected in
    // the tests follow from this: 10 % off gives 3.
    const Json body{{"lines", Json::array({Json{{"product_variant_id", env.shop().variants.at("Bread Loaf")},
                                                {"quantity", 3},
                                                {"unit_price", 10}}})}};
    const Json reply = env.call("POST", "/sales/preview", body);
    return reply["data"]["promotions"].get<double>();
}

}  // namespace

// The tests and the data rows are independent of each other, apart from the calendar callbacks
// that cleanup() takes back.
class PromotionsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after every test function and every data row, failed ones included. The
    // callbacks hold references to locals of the test that set them, so they must not be left
    // behind for the next one.
    void cleanup() { mw::DatePicker::setAnswers({}, {}); }
    void promotionsAreMadeAndApplied();
    void refusalsStayUnderTheForm_data();
    void refusalsStayUnderTheForm();
    void pickersThatFailedHoldTheSave();
};

// Follows one sale through the changes: nothing off, 3 off with the percentage, more with the
// bread deal on top, 3 again once that is switched off, and nothing after both are removed.
void PromotionsScreenTest::promotionsAreMadeAndApplied() {
    mwtest::ScreenTestEnv env({.modules = {"promotions"}});
    env.signInAs("owner");
    env.openTill();  // the till's price check needs an open till
    mw::PromotionsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QVERIFY(mwtest::child<QLabel>(&page, "promotionsEmpty"));
    // The starting point. QCOMPARE allows doubles a tolerance relative to their size, so against
    // 0.0 only an exact zero passes.
    QCOMPARE(promotionOnBread(env), 0.0);

    // A new one: percent off everything, buy and get 1, active, no dates.
    QPointer<QWidget> before = page.page()->body();
    auto percent = mwtest::whenModal<mw::PromotionEditor>([&](mw::PromotionEditor* d) {
        // The starting values are read before anything is typed, so they are the editor's own.
        QCOMPARE(d->kind(), QString("percent"));
        QCOMPARE(d->scope(), QString("all"));
        QCOMPARE(mwtest::child<QLineEdit>(d, "promotionBuyEdit")->text(), QString("1"));
        QCOMPARE(mwtest::child<QLineEdit>(d, "promotionGetEdit")->text(), QString("1"));
        QVERIFY(mwtest::child<QCheckBox>(d, "promotionActive")->isChecked());
        QCOMPARE(mwtest::child<QPushButton>(d, "promotionStarts")->text(), QString("Starts: now"));
        QCOMPARE(mwtest::child<QPushButton>(d, "promotionEnds")->text(), QString("Never ends"));
        pagetest::typeInto(d, "promotionNameEdit", "Tenner");
        pagetest::typeInto(d, "promotionValueEdit", "10");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "promotionsAdd"), Qt::LeftButton);
    QVERIFY2(percent.ran() && percent.failure().isEmpty(), qPrintable(percent.failure()));
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "promotion", "Detail"),
             QStringList{QString::fromUtf8("10% off · everything")});
    // 10 % of 30. The kind, the scope and the active mark were left as the editor set them, so a
    // name and a value are enough for a working promotion.
    QCOMPARE(promotionOnBread(env), 3.0);

    // Buy 2 get 1 on one product from a day picked in the shared calendar, within its bounds.
    QDate first, last;
    // Stands in for the calendar: it notes the earliest and latest day the editor offers and
    // answers with the first of January 2025.
    mw::DatePicker::setAnswers(
        [&](QDate from, QDate to, QDate) {
            first = from;
            last = to;
            return std::optional<QDate>(QDate(2025, 1, 1));
        },
        {});
    before = page.page()->body();
    auto buyGet = mwtest::whenModal<mw::PromotionEditor>([&](mw::PromotionEditor* d) {
        pagetest::typeInto(d, "promotionNameEdit", "Bread deal");
        choosePromotionEntry(d, "promotionKind", "buy_x_get_y");
        // The value has no meaning for this kind, so its field goes away.
        QVERIFY(!mwtest::child<QWidget>(d, "promotionValueField")->isVisible());
        // The blanks are dropped. The free number keeps its default of 1, which gives "Buy 2 get 1
        // free" in the summary.
        pagetest::typeInto(d, "promotionBuyEdit", " 2 ");
        choosePromotionEntry(d, "promotionScope", "product");
        // Found by its barcode, as typed or scanned, without reading the catalogue.
        mwtest::pickProduct(d, "promotionProduct", "4006381333", "Bread Loaf");
        // The click asks the callback above, and the button's text changes from "Starts: now" to
        // the day it returned.
        mwtest::click(d, "promotionStarts");
        QCOMPARE(mwtest::child<QPushButton>(d, "promotionStarts")->text(), QString("From 2025-01-01"));
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "promotionsAdd"), Qt::LeftButton);
    QVERIFY2(buyGet.ran() && buyGet.failure().isEmpty(), qPrintable(buyGet.failure()));
    // The product was searched for with a limit; the catalogue was never read whole.
    QCOMPARE(env.calls().count("GET", "/products"), 0);
    // Requests are counted by their full path, query included, which is why the plain path can be
    // zero while this one is not. At least one, because typing may search more than once.
    QVERIFY(env.calls().count("GET", "/products?limit=50&search=4006381333") >= 1);
    // The bounds are fixed at the start and move with today's date at the end, 3650 days ahead.
    QCOMPARE(first, QDate(2020, 1, 1));
    QCOMPARE(last, QDate::currentDate().addDays(3650));
    QVERIFY(pagetest::reloaded(page.page(), before));
    // The newest promotion is listed first, so row 0 below is the bread deal and not "Tenner".
    QCOMPARE(pagetest::rowTexts(&page, "promotion", "Detail").first(),
             QString::fromUtf8("Buy 2 get 1 free · Bread Loaf · from 2025-01-01"));
    // Three loaves at 10: one free, and 10 % off what is left of the other two.
    QVERIFY(promotionOnBread(env) > 3.0);

    // Changing one: it opens with its values; switched off, it no longer applies.
    before = page.page()->body();
    // Only the active mark is changed. The other values are checked as they were opened, product
    // name and start day included.
    auto off = mwtest::whenModal<mw::PromotionEditor>([&](mw::PromotionEditor* d) {
        QCOMPARE(d->kind(), QString("buy_x_get_y"));
        QCOMPARE(mwtest::child<mw::ProductPicker>(d, "promotionProduct")->text(), QString("Bread Loaf"));
        QCOMPARE(d->startDate(), std::optional<QDate>(QDate(2025, 1, 1)));
        mwtest::child<QCheckBox>(d, "promotionActive")->setChecked(false);
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(pagetest::rowButton(&page, "promotion", 0, "Edit"), Qt::LeftButton);
    QVERIFY2(off.ran() && off.failure().isEmpty(), qPrintable(off.failure()));
    QVERIFY(pagetest::reloaded(page.page(), before));
    // Back to what the percentage alone takes off the three loaves.
    QCOMPARE(promotionOnBread(env), 3.0);
    // A promotion that is switched off stays in the list and carries a mark.
    QCOMPARE(mwtest::child<QLabel>(&page, "promotionInactiveMark") != nullptr, true);

    // Deleted at once; the till stops taking it off.
    before = page.page()->body();
    // Takes away the bread deal in row 0 and leaves "Tenner". No handler for a question is set,
    // because none is expected.
    QTest::mouseClick(pagetest::rowButton(&page, "promotion", 0, "Remove"), Qt::LeftButton);
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "promotion").size(), 1);
    // "Tenner" has moved up to row 0. Its button is looked up again after the reload, since the
    // earlier one belonged to the old list.
    QTest::mouseClick(pagetest::rowButton(&page, "promotion", 0, "Remove"), Qt::LeftButton);
    // The label is missing while the old list still stands, so the search is repeated until it
    // turns up.
    QTRY_VERIFY(mwtest::child<QLabel>(&page, "promotionsEmpty"));
    QCOMPARE(promotionOnBread(env), 0.0);
}

// Each row breaks one rule and leaves the rest of the form acceptable, so the message can come
// from that rule alone. The free number is not a column; it keeps its default of 1.
void PromotionsScreenTest::refusalsStayUnderTheForm_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("buy");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<bool>("endBeforeStart");
    QTest::addColumn<QString>("message");
    // Zero itself is refused although the message says "between 0 and 100"; together with 101 this
    // covers both ends.
    QTest::newRow("percent 0") << "percent"
                               << "0"
                               << "1"
                               << "all" << false << "A percentage discount must be between 0 and 100.";
    QTest::newRow("percent 101") << "percent"
                                 << "101"
                                 << "1"
                                 << "all" << false << "A percentage discount must be between 0 and 100.";
    // An emptied amount is refused like a missing one.
    QTest::newRow("amount 0") << "fixed"
                              << ""
                              << "1"
                              << "all" << false << "Enter the amount taken off each item.";
    // The empty value does no harm, as this kind does not use it. The emptied buy number is what
    // is refused: it does not fall back to the 1 it started with.
    QTest::newRow("buy emptied") << "buy_x_get_y"
                                 << ""
                                 << ""
                                 << "all" << false << "Enter how many to buy and how many are free.";
    // The scope is set to one product, but none is picked.
    QTest::newRow("no product") << "percent"
                                << "5"
                                << "1"
                                << "product" << false << "Choose the product this promotion is for.";
    QTest::newRow("no category") << "percent"
                                 << "5"
                                 << "1"
                                 << "category" << false << "Choose the category this promotion is for.";
    // The flag makes the test pick both dates, the end one day before the start.
    QTest::newRow("ends first") << "percent"
                                << "5"
                                << "1"
                                << "all" << true << "The end date is before the start date.";
}

void PromotionsScreenTest::refusalsStayUnderTheForm() {
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, buy);
    QFETCH(QString, scope);
    QFETCH(bool, endBeforeStart);
    QFETCH(QString, message);
    // No row picks a product or category or checks a price, so the catalogue is left out and no
    // till is opened.
    mwtest::ScreenTestEnv env({.modules = {"promotions"}, .seedCatalog = false});
    env.signInAs("owner");
    mw::PromotionsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    // Counts down with each date asked for: the start, clicked first, gets 10 May and the end gets
    // 9 May. Clicking them the other way round would give a valid range.
    int day = 10;
    mw::DatePicker::setAnswers(
        [&](QDate, QDate, QDate) { return std::optional<QDate>(QDate(2026, 5, day--)); }, {});
    QString shown, keptName, unseen;
    auto editor = mwtest::whenModal<mw::PromotionEditor>([&](mw::PromotionEditor* d) {
        pagetest::typeInto(d, "promotionNameEdit", "Offer");
        choosePromotionEntry(d, "promotionKind", kind);
        // Value and buy number are filled in for every kind, even when the kind chosen does not
        // use them.
        pagetest::typeInto(d, "promotionValueEdit", value);
        pagetest::typeInto(d, "promotionBuyEdit", buy);
        choosePromotionEntry(d, "promotionScope", scope);
        if (endBeforeStart) {
            mwtest::click(d, "promotionStarts");
            mwtest::click(d, "promotionEnds");
        }
        // The message, its visibility and the name are read in this order while the dialog is
        // open. The refused save does not close it, so reject() has to.
        shown = pagetest::save(d);
        unseen = mwtest::whyNotShownWholeSoon(mwtest::child<QWidget>(d, "promotionError"));
        keptName = mwtest::child<QLineEdit>(d, "promotionNameEdit")->text();
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "promotionsAdd"), Qt::LeftButton);
    QVERIFY2(editor.ran() && editor.failure().isEmpty(), qPrintable(editor.failure()));
    QCOMPARE(shown, message);
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
    QCOMPARE(keptName, QString("Offer"));
    // Whatever the rule, the refused promotion must not have reached the store.
    QCOMPARE(env.call("GET", "/promotions")["data"].size(), 0u);
}

// The form is filled in correctly, so the failed load is the only thing that can hold the save
// back.
void PromotionsScreenTest::pickersThatFailedHoldTheSave() {
    mwtest::ScreenTestEnv env({.modules = {"promotions"}});
    env.signInAs("owner");
    mw::PromotionsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    // Set after the page has loaded and before the editor opens, so that the failure hits the
    // editor's own load.
    env.calls().failing = {"GET /categories"};
    QString held;
    // Starts at -1 so that a handler that stops early cannot pass for one that counted no
    // requests.
    int posts = -1;
    auto editor = mwtest::whenModal<mw::PromotionEditor>([&](mw::PromotionEditor* d) {
        QVERIFY(mwtest::child<QWidget>(d, "promotionPartError")->isVisible());
        pagetest::typeInto(d, "promotionNameEdit", "Later");
        pagetest::typeInto(d, "promotionValueEdit", "5");
        // Clicked directly and the message read at once: the editor turns this save down by
        // itself, without asking the backend.
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        held = d->message();
        // Has to be counted here, because the accepted save further down posts as well.
        posts = env.calls().count("POST", "/promotions");
        env.calls().failing.clear();
        // The failure was lifted just before; otherwise the retry would fail again. What was typed
        // stays, so the save after it needs no new input.
        mwtest::click(d, "errorRetryButton");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "promotionsAdd"), Qt::LeftButton);
    QVERIFY2(editor.ran() && editor.failure().isEmpty(), qPrintable(editor.failure()));
    QVERIFY(!held.isEmpty());
    QCOMPARE(posts, 0);
    // Exactly one: the held click was dropped and not sent later along with the second save.
    QCOMPARE(env.call("GET", "/promotions")["data"].size(), 1u);
}

MIRROWEN_QTEST_MAIN(PromotionsScreenTest)
#include "tst_PromotionsScreen.moc"
