// Held sales live per user in the preference store: they come back at the next sign-in, a
// damaged list is dropped whole, and taking a sale removes every copy of it.
#include "app/AppTestBackend.h"
#include "app/client/DispatcherApiClient.h"
#include "app/state/AppState.h"
#include "support/QtTestRegistry.h"

#include <QtTest>

using mw::Json;

namespace {

// Drives AppState over a freshly set up test shop, to show that held sales outlive a sign-out and
// that stored text which is not a proper list of sales leaves the till with none. Each test signs
// in first, because the preference key it works with belongs to the signed-in user, and then reads
// the outcome from the till. The helper here fills in one line of 2 at 2.5 and a fixed time, so
// only the id and the item name differ between sales.
mw::HeldSale saleWith(const std::string& id, const std::string& item) {
    mw::HeldSale s;
    s.id = id;
    mw::CartLine line;
    line.variantId = 1;
    line.productId = 1;
    line.name = item;
    line.unitPrice = 2.5;
    line.quantity = 2;
    s.lines.push_back(line);
    s.heldAt = QDateTime(QDate(2025, 3, 14), QTime(10, 0));
    return s;
}

}  // namespace

class TestHeldSales : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::TempConfigHome> config;
    std::unique_ptr<mwtest::AppTestBackend> backend;
    std::unique_ptr<mw::AppState> state;

  private slots:
    void init() {
        config = std::make_unique<mwtest::TempConfigHome>();
        backend = std::make_unique<mwtest::AppTestBackend>();
        backend->setupShop();
        state =
            std::make_unique<mw::AppState>(std::make_unique<mw::DispatcherApiClient>(*backend->dispatcher));
    }
    void cleanup() {
        // Undone in the reverse of init(): state was built on the backend's dispatcher, so it goes
        // before the backend does.
        state.reset();
        backend.reset();
        config.reset();
    }

    void heldSalesComeBackAtTheNextSignIn() {
        state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        QCOMPARE(state->heldSalesKey(), QStringLiteral("held_sales_1"));
        state->addHeldSale(saleWith("a", "Tea"));
        state->addHeldSale(saleWith("b", "Rice"));
        // Three sales now sit under two ids. Taking "a" must hand back the one added first, Tea
        // and not Tea again, and must remove both, which leaves a count of 1.
        state->addHeldSale(saleWith("a", "Tea again"));
        const auto taken = state->takeHeldSale("a");
        QVERIFY(taken.has_value());
        QCOMPARE(QString::fromStdString(taken->lines.at(0).name), QStringLiteral("Tea"));
        QCOMPARE(state->till().heldSales().size(), std::size_t(1));

        state->signOut();
        QVERIFY(state->till().heldSales().empty());
        state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        QCOMPARE(state->till().heldSales().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(state->till().heldSales().at(0).id), QStringLiteral("b"));
    }

    void aDamagedListIsDroppedWhole() {
        state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        // This text is valid JSON, but its second element is a bare number. An empty till
        // afterwards shows that the entry before the number was not kept either.
        state->preferences().setValue(state->heldSalesKey(), QStringLiteral("[{\"id\":\"x\"}, 5]"));
        state->loadHeldSales();
        QVERIFY(state->till().heldSales().empty());
        state->preferences().setValue(state->heldSalesKey(), QStringLiteral("not json"));
        state->loadHeldSales();
        QVERIFY(state->till().heldSales().empty());
    }
};

MIRROWEN_QTEST_MAIN(TestHeldSales)
#include "tst_HeldSales.moc"
