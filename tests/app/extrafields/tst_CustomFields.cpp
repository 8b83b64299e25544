// The extra fields of a record's form against a real backend: what is loaded, the required
// check, what is saved, and that a form which could not load the values never writes them.
#include "app/AppTestBackend.h"
#include "app/CountingApiClient.h"
#include "app/client/DispatcherApiClient.h"
#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "support/QtTestRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using mw::Json;

// Loads, edits and saves a product's extra fields through CustomFieldsController, and through the
// CustomFieldsSection widgets that show and change its values. Requests pass through a counting
// client, which records them and can make chosen ones fail, and then reach a backend in the same
// process. Before each test init builds a fresh shop with five fields and one product, so no test
// sees another's changes. Results are checked on both sides: what the client sent, and what the
// backend has stored.
class TestCustomFields : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::TempConfigHome> config;
    // A chain: api wraps direct, and direct works on the backend's dispatcher, so the three are
    // built in this order.
    std::unique_ptr<mwtest::AppTestBackend> backend;
    std::unique_ptr<mw::DispatcherApiClient> direct;
    std::unique_ptr<mwtest::CountingApiClient> api;
    std::string owner;
    std::int64_t product = 0;
    // Kept so that a test can change the choices of this field later.
    std::int64_t gradeField = 0;

    // Options are left out of the body when null, as for the types that have no choices. Returns
    // the created field, including its id.
    Json addField(const std::string& label, const std::string& type, bool required,
                  const Json& options = nullptr) {
        Json body{{"entity", "product"}, {"label", label}, {"field_type", type}, {"required", required}};
        if (!options.is_null())
            body["options"] = options;
        return backend->call("POST", "/custom-fields", body, owner)["data"];
    }

    // Also the key under which the counting client keeps the saved body. Valid once init has set
    // product.
    std::string valuesPath() const { return "/custom-values/product/" + std::to_string(product); }

    // Asks the backend directly, so the read is neither counted nor hit by a failure set on api.
    Json storedValues() { return backend->call("GET", valuesPath(), Json::object(), owner)["data"]; }

  private slots:
    void init() {
        config = std::make_unique<mwtest::TempConfigHome>();
        backend = std::make_unique<mwtest::AppTestBackend>();
        owner = backend->setupShop();
        // Requests made through the client then run as the owner, like the direct calls.
        backend->dispatcher->token = owner;
        direct = std::make_unique<mw::DispatcherApiClient>(*backend->dispatcher);
        api = std::make_unique<mwtest::CountingApiClient>(*direct);
        // The tests use keys formed from the labels, so "Best before" becomes best_before. The
        // order here is the order of the definitions, which decides the field a message names
        // first.
        addField("Brand", "text", true);
        addField("Size", "number", false);
        addField("Best before", "date", false);
        addField("Organic", "yesno", true);
        gradeField = addField("Grade", "choice", true, Json::array({"A", "B"}))["id"].get<std::int64_t>();
        product =
            backend
                ->call("POST", "/products", Json{{"name", "Honey"}, {"cost_price", 1}, {"sale_price", 2}},
                       owner)["data"]["id"]
                .get<std::int64_t>();
        // Numbers and switches are stored as text, "250" and "1". Best before gets no value, so a
        // test can fill it in.
        backend->call(
            "PUT", valuesPath(),
            Json{{"values", Json{{"brand", "Bee Co"}, {"size", "250"}, {"organic", "1"}, {"grade", "B"}}}},
            owner);
    }

    // Undone in reverse order, so that no client outlives what it refers to and the temporary
    // config home goes last.
    void cleanup() {
        api.reset();
        direct.reset();
        backend.reset();
        config.reset();
    }

    void entityWithoutFieldsSendsNothing() {
        mw::CustomFieldsController c(QStringLiteral("supplier"));
        c.load(*api, 5);
        // Having no fields is a normal result and must not be mistaken for a failed load.
        QVERIFY(!c.hasFields() && !c.loadFailed());
        // Without definitions there are no values to ask for, so the second request is skipped.
        QCOMPARE(api->count("GET", "/custom-values/supplier/5"), 0);
        c.save(*api, 5);
        QCOMPARE(api->countMethod("PUT"), 0);
        QVERIFY(!c.missingRequiredMessage());
        mw::CustomFieldsSection section(&c);
        QVERIFY(section.isHidden());
    }

    void loadsAndSavesEveryField() {
        mw::CustomFieldsController c(QStringLiteral("product"));
        // Attached before the load, which emits its signal before it returns.
        QSignalSpy changed(&c, &mw::CustomFieldsController::changed);
        c.load(*api, product);
        QCOMPARE(changed.count(), 1);
        // All five are listed, though four have a stored value.
        QCOMPARE(c.definitions().size(), std::size_t(5));
        // Typed fields are read with inputText, chosen ones such as a grade with storedValue.
        QCOMPARE(c.inputText("brand"), QStringLiteral("Bee Co"));
        QCOMPARE(c.storedValue("grade"), QStringLiteral("B"));

        c.setInputText("brand", QStringLiteral("  Hive  "));
        c.setValue("best_before", QStringLiteral("2026-03-05"));
        QVERIFY(!c.missingRequiredMessage());
        c.save(*api, product);
        // Every field of the entity, in the definitions' order, text trimmed, empty as "".
        QCOMPARE(api->bodies[valuesPath()], (Json{{"values", Json{{"brand", "Hive"},
                                                                  {"size", "250"},
                                                                  {"best_before", "2026-03-05"},
                                                                  {"organic", "1"},
                                                                  {"grade", "B"}}}}));
        // Read back from the backend, so the save is proven beyond the request body.
        QCOMPARE(storedValues()["brand"], Json("Hive"));
        QCOMPARE(storedValues()["best_before"], Json("2026-03-05"));
    }

    void requiredChecks_data() {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("message");
        QTest::newRow("all filled") << "Bee"
                                    << "A"
                                    << "";
        QTest::newRow("text only blanks") << "   "
                                          << "A"
                                          << "Please fill in Brand.";
        QTest::newRow("choice empty") << "Bee"
                                      << ""
                                      << "Please fill in Grade.";
        // Brand and Grade are both empty; Brand was defined first, so it alone is named.
        QTest::newRow("first one wins") << ""
                                        << ""
                                        << "Please fill in Brand.";
    }

    void requiredChecks() {
        QFETCH(QString, brand);
        QFETCH(QString, grade);
        QFETCH(QString, message);
        mw::CustomFieldsController c(QStringLiteral("product"));
        c.load(*api, std::nullopt);  // a new record: no values fetched
        // The one request is for the definitions.
        QCOMPARE(api->countMethod("GET"), 1);
        c.setInputText("brand", brand);
        c.setValue("grade", grade);
        // The required yes/no field was never switched: left to the server.
        QCOMPARE(c.missingRequiredMessage().value_or(QString()), message);
        // Unset stays an empty text and not "0", so a switch never touched differs from one turned
        // off.
        QCOMPARE(c.values()["organic"], Json(""));
    }

    void serverStillRefusesAnUnsetSwitch() {
        // A second product with no stored values, saved by a controller that loaded without an id,
        // as when a new record is created.
        const auto fresh =
            backend
                ->call("POST", "/products", Json{{"name", "Jam"}, {"cost_price", 1}, {"sale_price", 2}},
                       owner)["data"]["id"]
                .get<std::int64_t>();
        mw::CustomFieldsController c(QStringLiteral("product"));
        c.load(*api, std::nullopt);
        c.setInputText("brand", QStringLiteral("X"));
        c.setValue("grade", QStringLiteral("A"));
        // The form's own check passes although Organic is required, so the refusal below comes
        // from the backend.
        QVERIFY(!c.missingRequiredMessage());
        try {
            c.save(*api, fresh);
            // Reached only if save returns without throwing.
            QFAIL("the backend took a required switch that was never set");
        } catch (const mw::ApiError& e) {
            QCOMPARE(e.status, 422);
        }
        QCOMPARE(c.inputText("brand"), QStringLiteral("X"));  // kept for another try
    }

    void valuesThatFailedToLoadAreNeverWrittenBack_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("definitions") << "GET /custom-fields";
        // The path stops before the product's id, which is not known when the rows are built: init
        // runs after this function.
        QTest::newRow("values") << "GET /custom-values/";
    }

    void valuesThatFailedToLoadAreNeverWrittenBack() {
        QFETCH(QString, failing);
        const Json before = storedValues();
        api->failing = {failing.toStdString()};
        mw::CustomFieldsController c(QStringLiteral("product"));
        c.load(*api, product);
        QVERIFY(c.loadFailed());
        // In the second row the definitions do arrive, yet without the values no field is offered.
        QVERIFY(!c.hasFields());
        mw::CustomFieldsSection section(&c);
        QVERIFY(section.isHidden());
        // A failed load must not block saving the rest of the form.
        QVERIFY(!c.missingRequiredMessage());
        // Requests work again from here, so the zero PUT count below shows that the controller
        // itself held the save back.
        api->failing.clear();
        c.save(*api, product);
        QCOMPARE(api->countMethod("PUT"), 0);
        QCOMPARE(storedValues(), before);

        // A later load that works brings the fields back.
        c.load(*api, product);
        // The same controller recovers; the failed state lasts until the next load that works.
        QVERIFY(c.hasFields() && !c.loadFailed());
        QCOMPARE(c.inputText("brand"), QStringLiteral("Bee Co"));
    }

    void sectionEditsTheController() {
        // The grade "B" stays stored while the field now offers A and C only.
        backend->call("PUT", "/custom-fields/" + std::to_string(gradeField),
                      Json{{"label", "Grade"},
                           {"field_type", "choice"},
                           {"options", Json::array({"A", "C"})},
                           {"required", true}},
                      owner);
        // Loaded after the change, so it meets the stored B together with the new choices.
        mw::CustomFieldsController c(QStringLiteral("product"));
        c.load(*api, product);
        // Declared after the controller it points to, so it is destroyed first.
        mw::CustomFieldsSection section(&c);
        section.show();
        QVERIFY(section.isVisible());

        auto* brand = section.findChild<QLineEdit*>(mw::CustomFieldsSection::inputName("brand"));
        QVERIFY(brand);
        QCOMPARE(brand->text(), QStringLiteral("Bee Co"));
        // Selected first so that the typing replaces "Bee Co" and is not added to it.
        brand->selectAll();
        QTest::keyClicks(brand, QStringLiteral("Acme"));
        QCOMPARE(c.values()["brand"], Json("Acme"));

        auto* organic = section.findChild<QCheckBox*>(mw::CustomFieldsSection::inputName("organic"));
        QVERIFY(organic && organic->isChecked());
        organic->click();
        // Turning a switch off stores "0", which counts as an answer, unlike the empty text of a
        // switch never set.
        QCOMPARE(c.storedValue("organic"), QStringLiteral("0"));

        auto* grade = section.findChild<QComboBox*>(mw::CustomFieldsSection::inputName("grade"));
        QVERIFY(grade);
        // B is not among A and C, so nothing is selected, but the stored value must not be lost
        // because of that.
        QCOMPARE(grade->currentIndex(), -1);
        QCOMPARE(c.values()["grade"], Json("B"));  // sent unchanged unless chosen
        // Emits the signal of a user's choice, which setting the index from code would not do.
        // Index 1 is C.
        grade->activated(1);
        QCOMPARE(c.storedValue("grade"), QStringLiteral("C"));

        // Changed on the controller this time, to see the section follow.
        c.setValue("best_before", QStringLiteral("2026-03-05"));
        auto* date = section.findChild<QLineEdit*>(mw::CustomFieldsSection::inputName("best_before"));
        QVERIFY(date && date->isReadOnly());
        QCOMPARE(date->text(), QStringLiteral("2026-03-05"));
        // The clear button is a child of the date input, named after it: the input's name plus
        // _clear.
        QAction* clear =
            date->findChild<QAction*>(mw::CustomFieldsSection::inputName("best_before") + "_clear");
        QVERIFY(clear && clear->isVisible());
        clear->trigger();
        QCOMPARE(c.storedValue("best_before"), QString());
        QCOMPARE(date->text(), QString());
        // With the date empty there is nothing left to clear, so the button hides.
        QVERIFY(!clear->isVisible());
        // The typed brand survives the section's refreshes.
        QCOMPARE(brand->text(), QStringLiteral("Acme"));

        // Drops the inputs the controller holds, so the brand has none afterwards.
        c.dispose();
        QVERIFY(!c.hasInput("brand"));
    }
};

MIRROWEN_QTEST_MAIN(TestCustomFields)
#include "tst_CustomFields.moc"
