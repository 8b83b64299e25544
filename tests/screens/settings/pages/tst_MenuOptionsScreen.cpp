// The menu options page through the widgets against the real backend: a group made from its
// option rows (nameless rows left out, signed prices read with the shop's decimal mark, the
// order kept after a removal), the group on a product, a refusal under the form, removal after
// the question.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/widgets/forms/FormField.h"
#include "i18n/MoneyFormat.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/menuoptions/OptionGroupEditor.h"

#include <QCheckBox>
#include <QtTest>

using mw::Json;

namespace {

// Builds option groups row by row in the editor and compares what is sent, stored and shown.
// Prices are typed the way the shop writes them: "1.50" becomes "1,50" where the decimal mark is a
// comma, so the same test holds for both settings. The first test makes a group and puts it on a
// product; the second opens a stored group, saves it unchanged and then removes another. Both rely
// on the groups Milk and Extras that the environment starts with, in that order, since rows are
// addressed by index.
QString optionPriceText(mwtest::ScreenTestEnv& env, const char* dotted) {
    QString text = QString::fromLatin1(dotted);
    return env.commaDecimal() ? text.replace('.', ',') : text;
}

}  // namespace

// The tests share no state: each has its own environment, so the removal of Milk in one cannot
// upset the list the other expects.
class MenuOptionsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void aGroupIsMadeFromItsRows();
    void editingStartsFromTheGroupAndRemovalAsks();
};

// One dialog is used for a refused save and an accepted one, so the second also starts from what
// the first left in the form.
void MenuOptionsScreenTest::aGroupIsMadeFromItsRows() {
    mwtest::ScreenTestEnv env({.modules = {"modifiers"}});
    env.signInAs("owner");
    mw::MenuOptionsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QCOMPARE(pagetest::rowTexts(&page, "optionGroup"), (QStringList{"Milk", "Extras"}));

    QPointer<QWidget> before = page.page()->body();
    QString emptyRefusal;
    Json sent;
    auto add = mwtest::whenModal<mw::OptionGroupEditor>([&](mw::OptionGroupEditor* d) {
        QCOMPARE(d->windowTitle(), QString("New option group"));
        // A new group opens with one blank option row, the one whose remove button is off.
        QCOMPARE(d->options().size(), 1u);
        // The last row cannot go.
        QVERIFY(!mwtest::child<QToolButton>(d->options()[0].row, "optionRemove")->isEnabled());
        // The blanks must be gone in the store, where the group is looked up as "Size".
        pagetest::typeInto(d, "optionGroupNameEdit", " Size ");
        // Rows with only a price are sent as an empty list, which the server refuses.
        pagetest::typeInto(d->options()[0].row, "optionPriceEdit", "1");
        // The dialog stays open after the refusal. The price "1" is still in the first row and is
        // replaced further down.
        emptyRefusal = pagetest::save(d);

        // Three rows on top of the first make four, enough to remove one from the middle.
        mwtest::click(d, "optionAdd");
        mwtest::click(d, "optionAdd");
        mwtest::click(d, "optionAdd");
        QCOMPARE(d->options().size(), 4u);
        // Every row has children with the same names, so the search starts at the row and not at
        // the dialog.
        pagetest::typeInto(d->options()[0].row, "optionNameEdit", "Small");
        // A negative price is allowed and lowers the product's price; it goes out as the number
        // -0.5.
        pagetest::typeInto(d->options()[0].row, "optionPriceEdit", optionPriceText(env, "-0.50"));
        // Placed second so that its removal moves the rows behind it: Medium goes from index 2 to
        // 1 and Large from 3 to 2, each with its own price.
        pagetest::typeInto(d->options()[1].row, "optionNameEdit", "Gone");
        pagetest::typeInto(d->options()[2].row, "optionNameEdit", "Medium");
        pagetest::typeInto(d->options()[3].row, "optionNameEdit", " Large ");
        pagetest::typeInto(d->options()[3].row, "optionPriceEdit", optionPriceText(env, "1.50"));
        QTest::mouseClick(mwtest::child<QToolButton>(d->options()[1].row, "optionRemove"), Qt::LeftButton);
        QCOMPARE(d->options().size(), 3u);
        mwtest::child<QCheckBox>(d, "optionGroupRequired")->setChecked(true);
        // Taken just before the save, while the dialog still exists, and compared after it has
        // closed.
        sent = d->optionsBody();
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "menuOptionsAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    QVERIFY2(!emptyRefusal.isEmpty(), "an empty option list is refused under the form");
    // Medium had no price typed and is sent with 0. The three numbers have exact binary forms, so
    // they can be compared without a tolerance.
    QCOMPARE(sent, (Json::array({Json{{"name", "Small"}, {"price_delta", -0.5}},
                                 Json{{"name", "Medium"}, {"price_delta", 0.0}},
                                 Json{{"name", "Large"}, {"price_delta", 1.5}}})));
    const Json size = pagetest::rowWhere(env, "/modifier-groups", "name", "Size");
    QCOMPARE(size["required"], Json(true));
    // The box for several choices was never touched, so it stays off.
    QCOMPARE(size["multi"], Json(false));
    QCOMPARE(size["options"].size(), 3u);

    QVERIFY(pagetest::reloaded(page.page(), before));
    // The expected text uses the page's own money format, so no currency or decimal mark is fixed
    // here. An option without a price, like Medium, shows no brackets.
    const auto& money = mw::MoneyFormat::current();
    const QString line =
        "Small (" + money.format(-0.5) + QString::fromUtf8(") · Medium · Large (") + money.format(1.5) + ")";
    // The new group comes after Milk and Extras, so its detail is the last.
    QCOMPARE(pagetest::rowTexts(&page, "optionGroup", "Detail").last(), line);
    QCOMPARE(page.findChildren<QLabel*>("optionGroupRequiredMark").size(), 2);  // Milk and Size

    // The group made here is one the product can carry.
    const std::string bread = std::to_string(env.shop().products.at("Bread Loaf"));
    env.call("PUT", "/products/" + bread + "/modifier-groups",
             Json{{"group_ids", Json::array({size["id"]})}});
    // The reply is keyed by the product's id as text, and the product carries just this one group.
    QCOMPARE(env.call("GET", "/product-modifiers")["data"][bread], Json::array({size["id"]}));
}

// The stored group is changed before the page loads, so that it has what the editor must bring
// back: several choices, a limit, a priced option and a free one.
void MenuOptionsScreenTest::editingStartsFromTheGroupAndRemovalAsks() {
    mwtest::ScreenTestEnv env({.modules = {"modifiers"}});
    env.call("PUT", "/modifier-groups/" + std::to_string(env.shop().optionGroups.at("Extras")),
             Json{{"name", "Extras"},
                  {"required", false},
                  {"multi", true},
                  {"max_choices", 2},
                  {"options", Json::array({Json{{"name", "Extra shot"}, {"price_delta", 1.5}},
                                           Json{{"name", "Syrup"}, {"price_delta", 0}}})}});
    env.signInAs("owner");
    mw::MenuOptionsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));

    // Gathered in the handler, since the editor's widgets may be gone once the dialog has closed.
    QStringList names, prices;
    bool multi = false;
    QPointer<QWidget> before = page.page()->body();
    auto edit = mwtest::whenModal<mw::OptionGroupEditor>([&](mw::OptionGroupEditor* d) {
        multi = mwtest::child<QCheckBox>(d, "optionGroupMulti")->isChecked();
        for (const auto& draft : d->options()) {
            names << draft.name->text();
            prices << draft.price->text();
        }
        // Nothing was edited, so anything missing from the store afterwards was lost between
        // opening and saving.
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(pagetest::rowButton(&page, "optionGroup", 1, "Edit"), Qt::LeftButton);
    QVERIFY2(edit.ran() && edit.failure().isEmpty(), qPrintable(edit.failure()));
    QVERIFY(multi);
    QCOMPARE(names, (QStringList{"Extra shot", "Syrup"}));
    // The shop's decimals and mark; a free option opens empty.
    QCOMPARE(prices, (QStringList{optionPriceText(env, "1.50"), QString()}));
    // The editor does not show the choice limit; the save keeps it.
    QCOMPARE(pagetest::rowWhere(env, "/modifier-groups", "name", "Extras")["max_choices"], Json(2));
    // The rows are built anew after the save. Without this wait the next click could hit a button
    // of the old list.
    QVERIFY(pagetest::reloaded(page.page(), before));

    // The question: Cancel sends nothing; Remove takes the group away.
    const int deletes = env.calls().countMethod("DELETE");
    QString title;
    auto no = mwtest::whenModal<QDialog>([&](QDialog* d) {
        title = d->windowTitle();
        mwtest::click(d, "confirmRemoval_cancel");
    });
    QTest::mouseClick(pagetest::rowButton(&page, "optionGroup", 0, "Remove"), Qt::LeftButton);
    QVERIFY(no.ran());
    QCOMPARE(title, QString("Remove \"Milk\"?"));
    // A short wait, so that a delete sent by mistake would be counted before the comparison.
    QTest::qWait(50);
    QCOMPARE(env.calls().countMethod("DELETE"), deletes);
    // The body noted earlier was replaced by the reload after the edit, so a new mark is needed
    // for this one.
    before = page.page()->body();
    auto yes = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "confirmRemoval_ok"); });
    QTest::mouseClick(pagetest::rowButton(&page, "optionGroup", 0, "Remove"), Qt::LeftButton);
    QVERIFY(yes.ran());
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "optionGroup"), QStringList{"Extras"});
    // Asked of the backend too, because the page could drop the row without the group being
    // deleted.
    QVERIFY(pagetest::rowWhere(env, "/modifier-groups", "name", "Milk").is_null());
}

MIRROWEN_QTEST_MAIN(MenuOptionsScreenTest)
#include "tst_MenuOptionsScreen.moc"
