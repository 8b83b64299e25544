// The supplier editor against the real backend: what a form filled from an account shows and
// sends (terms and limits read as typed in either decimal mark, the opening balance only when
// typed), checks that send nothing, and a new supplier whose Save failed after it was created
// keeping its id on the next Save instead of making a second supplier.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/extrafields/CustomFieldsSection.h"
#include "documents/PictureField.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/suppliers/SupplierEditor.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// The object name is built around the field, so "Terms" looks up "supplierEditTermsEdit".
QLineEdit* editorEdit(QWidget* d, const char* field) {
    return mwtest::child<QLineEdit>(d, (std::string("supplierEdit") + field + "Edit").c_str());
}

// Clears first because typed keys add to what is there; an empty text therefore leaves the field
// empty. Real key events are used so the field reacts as it does to a user.
void editorRetype(QWidget* d, const char* field, const QString& text) {
    QLineEdit* e = editorEdit(d, field);
    e->clear();
    QTest::keyClicks(e, text);
}

// Presses Save and waits for its answer: the dialog closed, or a message under the form.
QString editorSave(QWidget* d) {
    auto* ok = mwtest::child<QPushButton>(d, "supplierEditor_ok");
    auto* error = mwtest::child<QLabel>(d, "supplierEditorError");
    // Hidden first so that a message left by an earlier Save cannot end the wait below.
    error->hide();
    QTest::mouseClick(ok, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return !d->isVisible() || (ok->isEnabled() && error->isVisible()); }, 5000);
    // An empty result means the dialog closed. If neither outcome came within five seconds, this
    // is whatever text the label holds.
    return d->isVisible() ? error->text() : QString();
}

// Counts exact matches in the backend's own list, so a second supplier made by a repeated Save
// would show as 2.
int supplierCountNamed(mwtest::ScreenTestEnv& env, const std::string& name) {
    int n = 0;
    const Json suppliers = env.call("GET", "/suppliers")["data"];
    for (const Json& s : suppliers)
        n += s["name"] == name ? 1 : 0;
    return n;
}

}  // namespace

class SupplierEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void editingReadsAndSends();
    void checksSendNothing();
    void aFailedNewSupplierKeepsItsIdOnRetry();
    void extraFieldsThatDidNotLoadAreNotWritten();
    void typedByTabEachValueLandsInItsField();
};

// The cases share one supplier and run in order, each opening on what the one before stored. The
// bill of 60 stays in the balance throughout, so an opening of 40.5 gives 100.5 and an opening of
// 0 brings it back to 60.
void SupplierEditorTest::editingReadsAndSends() {
    mwtest::ScreenTestEnv env;
    const std::int64_t id = suppliertest::addSupplier(env, "Gulf Foods", Json{{"notes", "Calls on Mondays"}});
    suppliertest::receiveBill(env, id, "Bread Loaf", 1, 60);
    env.signInAs("owner");
    const std::string meta = "/supplier-accounts/" + std::to_string(id) + "/meta";
    const QString dec = mw::MoneyFormat::current().decimalSeparator;
    // Takes the grouping mark to be the other of comma and point, so 1500 is typed as "1,500.00"
    // or "1.500,00".
    const QString group = dec == "," ? "." : ",";

    // What is typed in one round, what the request must hold, and the balance afterwards.
    struct Case {
        QString terms, limit, opening;
        Json termsSent, limitSent, openingSent;  // null: the key is left out
        double balance;
    };
    const std::vector<Case> cases{
        // Terms 0 and limit 0 show empty, and empty sends 0; no opening typed leaves it be.
        {"", "", "", 0, 0.0, Json(), 60},
        // Letters make the terms 0; the shop's grouping mark is read in an amount.
        {"30 days", "1" + group + "500" + dec + "00", "", 0, 1500.0, Json(), 60},
        {"45", "250", "40" + dec + "5", 45, 250.0, 40.5, 100.5},
        // 0 typed sets the opening entry to 0.
        {"45", "250" + dec + "00", "0", 45, 250.0, 0.0, 60},
    };
    for (const Case& c : cases) {
        // Fetched again for each case, so the form is filled from the last save and not from the
        // first state.
        const Json account = suppliertest::account(env, id);
        QString shownTerms, shownLimit, shownOpening, shownNotes, message;
        // The shown texts are read before anything is retyped, since retyping clears them.
        auto run = mwtest::whenModal([&](QWidget* d) {
            shownTerms = editorEdit(d, "Terms")->text();
            shownLimit = editorEdit(d, "CreditLimit")->text();
            shownOpening = editorEdit(d, "Opening")->text();
            editorRetype(d, "Terms", c.terms);
            editorRetype(d, "CreditLimit", c.limit);
            editorRetype(d, "Opening", c.opening);
            message = editorSave(d);
        });
        {
            mw::SupplierEditor editor(account);
            // Blocks until the dialog closes, which is why the steps are set up before it.
            editor.exec();
            QVERIFY(editor.stored());
        }
        QVERIFY(run.ran());
        QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
        QCOMPARE(message, QString());
        // Holds in the last case too, where an opening of 40.5 is already stored: the form does
        // not show it, so an untouched field can mean "leave it be".
        QCOMPARE(shownOpening, QString());
        const Json sent = env.calls().bodies.at(meta);
        QCOMPARE(sent["terms_days"], c.termsSent);
        QCOMPARE(sent["credit_limit"].get<double>(), c.limitSent.get<double>());
        // A typed 0 must be sent and an empty field must not, so the presence of the key is
        // checked apart from its value.
        QCOMPARE(sent.contains("opening_balance"), !c.openingSent.is_null());
        if (!c.openingSent.is_null())
            QCOMPARE(sent["opening_balance"].get<double>(), c.openingSent.get<double>());
        // The notes are not touched in the form but go out with each save, unchanged.
        QCOMPARE(sent["notes"], Json("Calls on Mondays"));
        QCOMPARE(suppliertest::account(env, id)["balance"].get<double>(), c.balance);
        // The account has no terms or limit yet, and both zeros show as empty fields.
        if (&c == &cases.front()) {
            QCOMPARE(shownTerms, QString());
            QCOMPARE(shownLimit, QString());
        }
        // Opens on what the third case stored, 45 days and 250, with the limit written as the shop
        // writes amounts.
        if (&c == &cases.back()) {
            QCOMPARE(shownTerms, QString("45"));
            QCOMPARE(shownLimit, mw::moneyInputText(250));
        }
    }
}

// Three presses of Save in one dialog: a blank name, then a missing required extra field, then a
// complete form. Only the last may reach the backend.
void SupplierEditorTest::checksSendNothing() {
    mwtest::ScreenTestEnv env;
    // Made before the editor opens, so the form has the field to show.
    env.call("POST", "/custom-fields",
             Json{{"entity", "supplier"}, {"label", "Licence"}, {"field_type", "text"}, {"required", true}});
    env.signInAs("owner");
    QStringList messages;
    auto run = mwtest::whenModal([&](QWidget* d) {
        // Three blanks count as no name.
        QTest::keyClicks(editorEdit(d, "Name"), "   ");
        messages << editorSave(d);
        editorRetype(d, "Name", "Indus Packaging");
        messages << editorSave(d);
        // The input is found by the field's key, "licence", while the message to the user has its
        // label, "Licence".
        auto* licence =
            mwtest::child<QLineEdit>(d, qPrintable(mw::CustomFieldsSection::inputName("licence")));
        QVERIFY(licence);
        QTest::keyClicks(licence, "LHR-204");
        messages << editorSave(d);
    });
    mw::SupplierEditor editor(std::nullopt);
    editor.exec();
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(messages, (QStringList{"Enter the supplier name.", "Please fill in Licence.", QString()}));
    // One request for three presses: the two failed checks sent none.
    QCOMPARE(env.calls().count("POST", "/suppliers"), 1);
    const std::string values = "/custom-values/supplier/" + std::to_string(*editor.supplierId());
    QCOMPARE(env.calls().bodies.at(values).dump().find("LHR-204") != std::string::npos, true);
}

// A new supplier is created first and its terms are sent after that, so the second step can fail
// with the supplier already there. The next Save must go on with that supplier's id.
void SupplierEditorTest::aFailedNewSupplierKeepsItsIdOnRetry() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    QString refused;
    bool keptTyping = false;
    auto run = mwtest::whenModal([&](QWidget* d) {
        QTest::keyClicks(editorEdit(d, "Name"), "Sialkot Steel");
        // Above the limit of 365 days, so the supplier is created but its terms are refused.
        QTest::keyClicks(editorEdit(d, "Terms"), "400");
        QTest::keyClicks(editorEdit(d, "Opening"), "80");
        refused = editorSave(d);
        keptTyping =
            editorEdit(d, "Name")->text() == "Sialkot Steel" && editorEdit(d, "Terms")->text() == "400";
        // Only the terms are corrected; the name and the opening balance go out again as first
        // typed.
        editorRetype(d, "Terms", "60");
        QCOMPARE(editorSave(d), QString());
    });
    mw::SupplierEditor editor(std::nullopt);
    editor.exec();
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(refused, QString("The terms days field must not be greater than 365."));
    QVERIFY(keptTyping);
    QCOMPARE(env.calls().count("POST", "/suppliers"), 1);
    QCOMPARE(supplierCountNamed(env, "Sialkot Steel"), 1);
    const Json account = suppliertest::account(env, *editor.supplierId());
    QCOMPARE(account["terms_days"], Json(60));
    QCOMPARE(account["balance"].get<double>(), 80.0);
    // One entry for the opening of 80, so the two saves did not book it twice.
    QCOMPARE(account["ledger"].size(), std::size_t(1));
}

// If the stored extra values could not be read, saving must not write blanks over them. The phone
// is changed so that there is a real save to watch.
void SupplierEditorTest::extraFieldsThatDidNotLoadAreNotWritten() {
    mwtest::ScreenTestEnv env;
    env.call("POST", "/custom-fields",
             Json{{"entity", "supplier"}, {"label", "Licence"}, {"field_type", "text"}});
    const std::int64_t id = suppliertest::addSupplier(env, "Thar Salt");
    env.call("PUT", "/custom-values/supplier/" + std::to_string(id),
             Json{{"values", Json{{"licence", "TS-9"}}}});
    env.signInAs("owner");
    // Only the reading of values fails; a write would still go through and be counted.
    env.calls().failing = {"GET /custom-values/"};
    // Starts as true so that the check below needs the steps to have run and found no input.
    bool sectionShown = true;
    auto run = mwtest::whenModal([&](QWidget* d) {
        sectionShown = mwtest::child<QLineEdit>(d, qPrintable(mw::CustomFieldsSection::inputName("licence")));
        editorRetype(d, "Phone", "0333-1");
        QCOMPARE(editorSave(d), QString());
    });
    mw::SupplierEditor editor(suppliertest::account(env, id));
    editor.exec();
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QVERIFY(!sectionShown);
    // The PUT that stored "TS-9" above went through env.call and is not counted, so a 1 here would
    // come from the editor.
    QCOMPARE(env.calls().count("PUT", "/custom-values/supplier/" + std::to_string(id)), 0);
    // Lifted before the values are read back through the same path.
    env.calls().failing.clear();
    const Json values = env.call("GET", "/custom-values/supplier/" + std::to_string(id));
    QVERIFY(values.dump().find("TS-9") != std::string::npos);
}

// A supplier entered from the keyboard alone: each value typed, then Tab to the next field.
// A space typed on the picture's "Choose" would open the file chooser and the text after it
// would go nowhere.
void SupplierEditorTest::typedByTabEachValueLandsInItsField() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    int chooserOpened = 0;
    QString focusedAfterNotes, refused;
    auto run = mwtest::whenModal([&](QWidget* d) {
        // Stands in for the real file chooser, which would wait for a user. It counts its openings
        // and returns an empty path, as if nothing was chosen.
        mwtest::child<mw::PictureField>(d, "pictureField")->setFileChooser([&chooserOpened] {
            ++chooserOpened;
            return QString();
        });
        editorEdit(d, "Name")->setFocus();
        // Listed in the order Tab must visit the fields. Several values contain spaces, so a stop
        // on a button in between would press it.
        const QStringList typed{"Gulf Foods",
                                "Imran Qureshi",
                                "041-8765432",
                                "orders@gulf.example",
                                "Plot 12, Faisalabad",
                                "NTN 4410223-7",
                                "30",
                                "500",
                                "120",
                                "Calls on Mondays"};
        for (const QString& text : typed) {
            // The focused widget is looked up for each key action because Tab has moved it since
            // the last one.
            QTest::keyClicks(d->focusWidget(), text);
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        }
        // Read before Save, which closes the dialog when it succeeds.
        focusedAfterNotes = d->focusWidget()->objectName();
        refused = editorSave(d);
        // A refused Save leaves the dialog open and exec() waiting; closing it lets the test go on
        // and report the message.
        if (d->isVisible())
            static_cast<QDialog*>(d)->reject();
    });
    mw::SupplierEditor editor(std::nullopt);
    editor.exec();
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(refused, QString());
    QCOMPARE(chooserOpened, 0);
    // The picture's "Choose" is reached where it is drawn: after the notes come the buttons.
    QCOMPARE(focusedAfterNotes, QString("supplierEditor_cancel"));
    // Checked before the id is used below, since it is empty when no supplier was stored.
    QVERIFY(editor.supplierId());
    const Json account = suppliertest::account(env, *editor.supplierId());
    // Each value is read back under its own key, so text that landed one field too early or too
    // late is caught.
    QCOMPARE(account["name"], Json("Gulf Foods"));
    QCOMPARE(account["contact_person"], Json("Imran Qureshi"));
    QCOMPARE(account["phone"], Json("041-8765432"));
    QCOMPARE(account["email"], Json("orders@gulf.example"));
    QCOMPARE(account["address"], Json("Plot 12, Faisalabad"));
    QCOMPARE(account["tax_number"], Json("NTN 4410223-7"));
    QCOMPARE(account["terms_days"], Json(30));
    QCOMPARE(account["credit_limit"].get<double>(), 500.0);
    // This supplier has no bills, so the balance is just the opening amount typed.
    QCOMPARE(account["balance"].get<double>(), 120.0);
    QCOMPARE(account["notes"], Json("Calls on Mondays"));
}

MIRROWEN_QTEST_MAIN(SupplierEditorTest)
#include "tst_SupplierEditor.moc"
