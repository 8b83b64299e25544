// The extra fields page through the widgets against the real backend: one kind at a time
// without a new load, a choice field's choices as typed, a type change that sends no choices,
// the server's refusal under the form, removal after the question.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/widgets/lists/SectionTabs.h"
#include "screens/settings/pages/extrafields/ExtraFieldEditor.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using mw::Json;

namespace {

// Works through the extra fields page: switching between kinds, making and changing a choice
// field, and removing a field with a question first. Requests are counted as well as results,
// because several rules here say that nothing is sent: no new load for a switch, no delete after a
// refused question. Each test has its own environment and waits for the first load before it takes
// a count, so later requests belong to the step under test. The field type is picked by its stored
// value and not by its label, so the tests do not depend on the wording in the box.
void chooseFieldType(QWidget* dialog, const char* type) {
    auto* box = mwtest::child<QComboBox>(dialog, "extraFieldType");
    box->setCurrentIndex(box->findData(QString::fromLatin1(type)));
}

}  // namespace

class ExtraFieldsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void kindsSwitchWithoutALoad();
    void aChoiceFieldIsMadeAndChanged();
    void removalAsksFirst();
};

// The only stored field belongs to customers while the page opens on products, so the first view
// is empty and the field appears after the switch alone.
void ExtraFieldsScreenTest::kindsSwitchWithoutALoad() {
    mwtest::ScreenTestEnv env;
    env.call("POST", "/custom-fields",
             Json{{"entity", "customer"},
                  {"label", "Birthday"},
                  {"field_type", "date"},
                  {"required", true},
                  {"on_receipt", true}});
    env.signInAs("owner");
    mw::ExtraFieldsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QVERIFY(mwtest::child<QLabel>(&page, "extraFieldsEmpty")->isVisible());
    // Counted after the first load has ended, so that a load caused by the switch would show as a
    // higher number.
    const int loads = env.calls().count("GET", "/custom-fields");
    page.kinds()->setCurrentIndex(1);
    QCOMPARE(page.state().entity, QString("customer"));
    // No reload marks the end of a switch, so the comparison is repeated until the row is there or
    // the time is up.
    QTRY_COMPARE(pagetest::rowTexts(&page, "extraField"), QStringList{"Birthday"});
    QCOMPARE(pagetest::rowTexts(&page, "extraField", "Detail"),
             QStringList{QString::fromUtf8("Date · required · on receipt")});
    // The first load therefore brought the fields of the other kinds too, and the switch picks
    // from what the page already holds. Checked before the save further down.
    QCOMPARE(env.calls().count("GET", "/custom-fields"), loads);
    // A type this program does not know shows as it is stored.
    QCOMPARE(mw::ExtraFieldsScreen::detailText(Json{{"type", "colour"}}), QString("colour"));

    // A new field takes the kind shown.
    QString title;
    // Only the label is typed. The kind comes from the page, as the title and the stored entity
    // confirm below.
    auto add = mwtest::whenModal<mw::ExtraFieldEditor>([&](mw::ExtraFieldEditor* d) {
        title = d->windowTitle();
        pagetest::typeInto(d, "extraFieldLabelEdit", "Loyalty card");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "extraFieldsAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(title, QString("New customer field"));
    QCOMPARE(pagetest::rowWhere(env, "/custom-fields", "label", "Loyalty card")["entity"], Json("customer"));
    // The extra parentheses are needed: the macro would take the comma inside the braces as the
    // start of another argument.
    QTRY_COMPARE(pagetest::rowTexts(&page, "extraField"), (QStringList{"Birthday", "Loyalty card"}));
}

// Makes a choice field through a refused and an accepted save in the same dialog, then opens it
// again and turns it into text.
void ExtraFieldsScreenTest::aChoiceFieldIsMadeAndChanged() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::ExtraFieldsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));

    // A choice field without choices: the server's message, everything kept; then the choices
    // as typed, trimmed, empty pieces dropped.
    QString refused;
    bool checkedKept = false;
    auto add = mwtest::whenModal<mw::ExtraFieldEditor>([&](mw::ExtraFieldEditor* d) {
        QCOMPARE(d->windowTitle(), QString("New product field"));
        // The choices are hidden for the type a new field starts with and appear once the choice
        // type is picked.
        QVERIFY(!mwtest::child<QWidget>(d, "extraFieldChoicesField")->isVisible());
        pagetest::typeInto(d, "extraFieldLabelEdit", "Grind");
        chooseFieldType(d, "choice");
        QVERIFY(mwtest::child<QWidget>(d, "extraFieldChoicesField")->isVisible());
        // Ticked before the save that is refused, to see that the refusal does not reset the form.
        mwtest::child<QCheckBox>(d, "extraFieldOnReceipt")->setChecked(true);
        refused = pagetest::save(d);
        checkedKept = mwtest::child<QCheckBox>(d, "extraFieldOnReceipt")->isChecked();
        // Split at the commas this gives " Fine ", nothing, " Coarse " and a blank; trimmed, just
        // "Fine" and "Coarse" are left.
        pagetest::typeInto(d, "extraFieldChoicesEdit", " Fine ,, Coarse , ");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "extraFieldsAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(refused, QString("Add at least one choice for a choice field."));
    QVERIFY(checkedKept);
    Json grind = pagetest::rowWhere(env, "/custom-fields", "label", "Grind");
    QCOMPARE(grind["options"], (Json::array({"Fine", "Coarse"})));
    QCOMPARE(grind["on_receipt"], Json(true));
    QTRY_COMPARE(pagetest::rowTexts(&page, "extraField", "Detail"),
                 QStringList{QString::fromUtf8("Choice from a list · on receipt")});

    // Opened again: the choices joined; changed to text, the choices are not sent.
    QString startChoices;
    auto edit = mwtest::whenModal<mw::ExtraFieldEditor>([&](mw::ExtraFieldEditor* d) {
        QCOMPARE(d->windowTitle(), QString("Edit field"));
        startChoices = mwtest::child<QLineEdit>(d, "extraFieldChoicesEdit")->text();
        // The choices were filled when the dialog opened, so this shows that the save goes by the
        // type now chosen and not by what the choices edit held.
        chooseFieldType(d, "text");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(pagetest::rowButton(&page, "extraField", 0, "Edit"), Qt::LeftButton);
    QVERIFY2(edit.ran() && edit.failure().isEmpty(), qPrintable(edit.failure()));
    QCOMPARE(startChoices, QString("Fine, Coarse"));
    // Read again, because the copy from before the edit still has the old type. A field is sent
    // with "field_type" but comes back with "type".
    grind = pagetest::rowWhere(env, "/custom-fields", "label", "Grind");
    QCOMPARE(grind["type"], Json("text"));
    // Looks at the body sent to this field's own path. at() throws if no such request was
    // recorded, so a save that never went out cannot pass as one without options.
    QCOMPARE(env.calls()
                 .bodies.at("/custom-fields/" + std::to_string(grind["id"].get<std::int64_t>()))
                 .contains("options"),
             false);
}

// Asks three times for the same row: the question is turned down, the backend fails, then the
// removal goes through.
void ExtraFieldsScreenTest::removalAsksFirst() {
    mwtest::ScreenTestEnv env;
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Origin"}, {"field_type", "text"}});
    env.signInAs("owner");
    mw::ExtraFieldsScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    const int loads = env.calls().count("GET", "/custom-fields");
    QString title;
    auto no = mwtest::whenModal<QDialog>([&](QDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    QTest::mouseClick(pagetest::rowButton(&page, "extraField", 0, "Remove"), Qt::LeftButton);
    QVERIFY(no.ran());
    QCOMPARE(title, QString("Remove \"Origin\"?"));
    // There is no event to wait for when nothing should happen. The pause gives a wrongly sent
    // request time to show up before the counts are compared.
    QTest::qWait(50);
    QCOMPARE(env.calls().countMethod("DELETE"), 0);
    QCOMPARE(env.calls().count("GET", "/custom-fields"), loads);

    // A refused removal says why and keeps the row.
    env.calls().failing = {"DELETE /custom-fields"};
    auto failing = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "confirmRemoval_ok"); });
    QTest::mouseClick(pagetest::rowButton(&page, "extraField", 0, "Remove"), Qt::LeftButton);
    QVERIFY(failing.ran());
    // Any text will do here. Once it is shown the failed answer has arrived, so the row check
    // after it is not made too early.
    QTRY_VERIFY(!mwtest::snackText(&page).isEmpty());
    QCOMPARE(pagetest::rowTexts(&page, "extraField"), QStringList{"Origin"});
    env.calls().failing.clear();

    // The failure has been lifted by now, so this removal reaches the backend. The body is noted
    // just before the click that replaces it.
    QPointer<QWidget> before = page.page()->body();
    auto yes = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "confirmRemoval_ok"); });
    QTest::mouseClick(pagetest::rowButton(&page, "extraField", 0, "Remove"), Qt::LeftButton);
    QVERIFY(yes.ran());
    QVERIFY(pagetest::reloaded(page.page(), before));
    // With its last field gone the page shows the empty label again.
    QVERIFY(mwtest::child<QLabel>(&page, "extraFieldsEmpty"));
    QVERIFY(pagetest::rowWhere(env, "/custom-fields", "label", "Origin").is_null());
}

MIRROWEN_QTEST_MAIN(ExtraFieldsScreenTest)
#include "tst_ExtraFieldsScreen.moc"
