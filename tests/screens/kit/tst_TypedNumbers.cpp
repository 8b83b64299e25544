// Every kind of field a number is typed into reads it one way: a text that is one number in
// either way of writing it ("58,99", "58.99") is taken, and one that is not ("12..5", a comma
// after the decimal point, groups that fall nowhere) is shown as no number while the action it
// feeds stays off. Run over the shop that writes 1,234.50 and the one that writes 1.234,50.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/NumberField.h"
#include "app/records/CatalogProduct.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/StockAdjustDialog.h"
#include "screens/backoffice/purchasing/NewPurchaseOrderDialog.h"
#include "screens/backoffice/purchasing/SupplierRow.h"
#include "screens/checkout/cart/QuantityDialog.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/till/CashMovementDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/till/OpenTillScreen.h"
#include "screens/reports/expenses/ExpenseDialog.h"
#include "screens/settings/pages/promotions/PromotionEditor.h"
#include "screens/settings/pages/sellingrules/SellingRulesScreen.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"
#include "screens/settings/staff/RoleEditor.h"
#include "screens/settings/staff/RolesScreenState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using mw::Json;

namespace typednumbers {

// One kind of field: how its dialog or page opens (returning once a dialog has closed; `act`
// runs on the dialog, or on the page once it has loaded), the field and the action it feeds.
struct TypedField {
    const char* name;
    std::function<void(QWidget* host, const std::function<void(QWidget*)>& act)> open;
    const char* field;
    const char* action;
};

// A modal dialog opened by `exec`: act runs inside it, then it is closed.
std::function<void(QWidget*, const std::function<void(QWidget*)>&)> modal(
    std::function<void(QWidget* host)> exec) {
    return [exec](QWidget* host, const std::function<void(QWidget*)>& act) {
        auto run = mwtest::whenModal([act](QWidget* d) {
            QTest::qWait(20);  // pickers and parts that load from the event loop
            act(d);
            static_cast<QDialog*>(d)->reject();
        });
        exec(host);
        if (!run.ran())
            throw std::runtime_error("the dialog did not open");
        if (!run.failure().isEmpty())
            throw std::runtime_error(run.failure().toStdString());
    };
}

template <class Page>
void onPage(QWidget* host, const std::function<void(Page&)>& then) {
    Page page(host);
    page.resize(host->size());
    page.show();
    if (!pagetest::loaded(page.page()))
        throw std::runtime_error("the page did not load");
    then(page);
}

// Texts that are no number in the run's shop: two decimal marks, a comma after the decimal
// point, groups of one digit. "1.234,5" is a thousand and more where the comma is the mark.
QStringList noNumbers() {
    QStringList texts{QStringLiteral("12..5"), QStringLiteral("1,2,3"), QStringLiteral("1.234,5,6")};
    texts << (mwtest::commaShopRun() ? QStringLiteral("1.2.3") : QStringLiteral("1.234,5"));
    return texts;
}

}  // namespace typednumbers

using namespace typednumbers;

class TypedNumbers : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void fieldsRefuseWhatIsNoNumber_data();
    void fieldsRefuseWhatIsNoNumber();
    void keypadReadsAsEveryField_data();
    void keypadReadsAsEveryField();
    void tillIsNotClosedOnNoNumber();
    void aPartPutAwayHoldsNothingOff();
    void cleanupTestCase() { env_.reset(); }

  private:
    std::vector<TypedField> fields();
    mwtest::ScreenTestEnv& env() { return *env_; }

    std::unique_ptr<mwtest::ScreenTestEnv> env_;
};

void TypedNumbers::initTestCase() {
    env_ = std::make_unique<mwtest::ScreenTestEnv>(
        mwtest::ScreenShopOptions{.modules = {"gift_cards", "loyalty", "promotions", "service_charge"}});
    suppliertest::addSupplier(env(), "Lahore Dairy");
    env().setAppSettings(Json{{"loyalty.enabled", "1"}});
    env().signInAs("owner");
    env().state().till().setCurrentShift(env().openTill(100));
}

std::vector<TypedField> TypedNumbers::fields() {
    const auto bread = [this] {
        for (const mw::CatalogProduct& p :
             mw::CatalogProduct::listFromJson(env().call("GET", "/products")["data"]))
            if (p.name == "Bread Loaf")
                return p;
        throw std::runtime_error("no Bread Loaf");
    };
    const auto product = [](QWidget* host, const std::function<void(QWidget*)>& act) {
        modal([](QWidget* h) {
            mw::ProductsScreen page(h);
            page.show();
            if (pagetest::loaded(page.page()))
                page.showProductDialog(std::nullopt);
        })(host, act);
    };
    const auto newOrder = modal([this](QWidget* host) {
        mw::showNewOrderDialog(mw::SupplierRow::listFromJson(env().call("GET", "/suppliers")["data"]),
                               mw::CatalogProduct::listFromJson(env().call("GET", "/products")["data"]),
                               host);
    });
    return {
        {"close till count",
         modal([this](QWidget* h) { mw::CloseTillDialog(env().state(), "$", 100, h).exec(); }),
         "closeTillCountedEdit", "closeTillConfirm"},
        {"opening float",
         [this](QWidget* host, const std::function<void(QWidget*)>& act) {
             mw::OpenTillScreen page(env().state(), "$", host);
             page.resize(host->size());
             page.show();
             act(&page);
         },
         "openTillFloatEdit", "openTillButton"},
        {"cash in or out", modal([this](QWidget* h) { mw::showCashMovementDialog(h, env().state(), "$"); }),
         "cashAmountEdit", "cashMovementSave"},
        {"gift card amount", modal([](QWidget* h) { mw::showGiftCardsDialog(h); }), "gift_amount",
         "gift_sell"},
        {"sale price", product, "productSaleEdit", "product_ok"},
        {"cost price", product, "productCostEdit", "product_ok"},
        {"purchase order cost", newOrder, "poUnitCost", "poAddLine"},
        {"purchase order quantity", newOrder, "poQty", "poAddLine"},
        {"tax rate",
         [](QWidget* host, const std::function<void(QWidget*)>& act) {
             onPage<mw::TaxRatesScreen>(host, [&](mw::TaxRatesScreen& page) {
                 modal([&page](QWidget*) { page.editRate(std::nullopt); })(host, act);
             });
         },
         "taxRateRateEdit", "taxRate_ok"},
        {"point value",
         [](QWidget* host, const std::function<void(QWidget*)>& act) {
             onPage<mw::SellingRulesScreen>(host, [&](mw::SellingRulesScreen& page) { act(&page); });
         },
         "pointValueEdit", "sellingRulesSave"},
        {"service charge",
         [](QWidget* host, const std::function<void(QWidget*)>& act) {
             onPage<mw::SellingRulesScreen>(host, [&](mw::SellingRulesScreen& page) { act(&page); });
         },
         "servicePercentEdit", "sellingRulesSave"},
        {"line quantity", modal([](QWidget* h) { mw::askLineQuantity(h, "Bread Loaf", 1); }),
         "quantity_input", "quantity_ok"},
        {"stock adjustment", modal([bread](QWidget* h) { mw::showAdjustStockDialog(bread(), h); }),
         "adjustQuantityEdit", "adjustStock_ok"},
        {"sale discount", modal([](QWidget* h) { mw::askSaleDiscount(h, 0); }), "discount_amount",
         "discount_ok"},
        {"role discount limit",
         [this](QWidget* host, const std::function<void(QWidget*)>& act) {
             // The limit is asked of a role that sells.
             modal([this](QWidget* h) {
                 mw::RolesScreenState matrix;
                 matrix.take(env().call("GET", "/roles"), env().call("GET", "/roles/matrix"));
                 mw::RoleEditor(matrix, Json(), h).exec();
             })(host, [&act](QWidget* d) {
                 mwtest::child<QCheckBox>(d, "perm_pos.sell")->click();
                 act(d);
             });
         },
         "role_discount_limit", "role_save"},
        {"promotion percent", modal([](QWidget* h) { mw::PromotionEditor(std::nullopt, h).exec(); }),
         "promotionValueEdit", "promotion_ok"},
        {"expense amount", modal([](QWidget* h) {
             mw::ExpenseDialog(std::nullopt, {"Rent", "Other"}, h).exec();
         }),
         "expenseAmountEdit", "expense_ok"},
    };
}

void TypedNumbers::fieldsRefuseWhatIsNoNumber_data() {
    QTest::addColumn<int>("index");
    const std::vector<TypedField> all = fields();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << static_cast<int>(i);
}

void TypedNumbers::fieldsRefuseWhatIsNoNumber() {
    QFETCH(int, index);
    const TypedField kind = fields().at(static_cast<std::size_t>(index));
    QWidget host;
    host.setLayout(new QVBoxLayout);
    host.resize(1024, 700);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QStringList problems;
    try {
        kind.open(&host, [&](QWidget* root) {
            auto* field = mwtest::child<QLineEdit>(root, kind.field);
            auto* action = mwtest::child<QWidget>(root, kind.action);
            if (!field || !action)
                throw std::runtime_error(std::string("no ") + (field ? kind.action : kind.field));
            // A text that reads as one number leaves the action on; in both shops "58,99" is 58.99.
            const auto takes = [&](const QString& text) {
                pagetest::typeInto(root, kind.field, text);
                if (mw::NumberField::isMarked(field) || !action->isEnabled())
                    problems << text + QStringLiteral(": refused, or its action off");
            };
            takes(QStringLiteral("58,99"));
            for (const QString& text : noNumbers()) {
                pagetest::typeInto(root, kind.field, text);
                if (!mw::NumberField::isMarked(field) || field->toolTip() != mw::tr("Not a number"))
                    problems << text + QStringLiteral(": not shown as no number");
                if (action->isEnabled())
                    problems << text + QStringLiteral(": its action stays on");
                // Where the note fits, it stands inside the field and clear of the field's own
                // buttons (a "%" sign).
                auto* note = field->findChild<QLabel*>(QStringLiteral("noNumberNote"));
                if (note && note->isVisibleTo(field)) {
                    if (!field->rect().contains(note->geometry()))
                        problems << QStringLiteral("the note stands outside its field");
                    for (const QToolButton* b : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                        if (b->isVisibleTo(field) && b->geometry().intersects(note->geometry()))
                            problems << QStringLiteral("the note covers the field's own button");
                }
                takes(QStringLiteral("58.99"));
            }
            // Cleared, the field is the screen's to judge again; it shows no refusal.
            pagetest::typeInto(root, kind.field, QStringLiteral("12..5"));
            field->clear();
            if (mw::NumberField::isMarked(field))
                problems << QStringLiteral("an empty field is shown as no number");
        });
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

// The cash received typed on a keyboard reads as any typed amount: "58,99" is 58.99 in both
// shops (it was 5899 in a shop writing 1,234.50), and a text that is no number completes no sale.
void TypedNumbers::keypadReadsAsEveryField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<double>>("change");
    const std::optional<double> none;
    QTest::newRow("decimal comma") << "58,99" << std::optional<double>(31.34);
    QTest::newRow("decimal point") << "58.99" << std::optional<double>(31.34);
    QTest::newRow("open point") << "58." << std::optional<double>(30.35);
    QTest::newRow("two points") << "12..5" << none;
    QTest::newRow("two commas") << "12,,5" << none;
    QTest::newRow("comma after the point") << "1.23,5" << none;
    QTest::newRow("groups of one") << "1,2,3" << none;
}

void TypedNumbers::keypadReadsAsEveryField() {
    QFETCH(QString, typed);
    QFETCH(std::optional<double>, change);
    QWidget host;
    host.show();
    QString caption, shownChange;
    bool completes = false;
    auto run = mwtest::whenModal([&](QWidget* d) {
        QTest::keyClicks(d, typed);
        caption = mwtest::child<QLabel>(d, "pay_change_caption")->text();
        shownChange = mwtest::child<QLabel>(d, "pay_change")->text();
        completes = mwtest::child<QPushButton>(d, "pay_complete")->isEnabled();
        static_cast<QDialog*>(d)->reject();
    });
    mw::PaymentDialog(env().state().api(), "$", 27.65, 27.65, true, &host).exec();
    QVERIFY2(run.ran() && run.failure().isEmpty(), qPrintable(run.failure()));
    if (change) {
        QCOMPARE(caption, mw::tr("Change due"));
        QVERIFY2(shownChange.contains(mw::formatMoney(*change)), qPrintable(shownChange));
        QVERIFY(completes);
    } else {
        QCOMPARE(caption, mw::tr("Not a number"));
        QVERIFY(!completes);
    }
}

// "12..5" counted once closed the till as 125 and stored it; it is refused before anything is
// sent, whether Close till is clicked or Enter pressed, and a count that reads closes it.
void TypedNumbers::tillIsNotClosedOnNoNumber() {
    QWidget host;
    host.show();
    bool noteShown = false;
    int closesWhileRefused = -1;
    auto run = mwtest::whenModal([&](QWidget* d) {
        pagetest::typeInto(d, "closeTillCountedEdit", "12..5");
        auto* field = mwtest::child<QLineEdit>(d, "closeTillCountedEdit");
        auto* note = field->findChild<QLabel*>(QStringLiteral("noNumberNote"));
        noteShown = note && note->isVisible() && note->text() == mw::tr("Not a number");
        QTest::keyClick(field, Qt::Key_Return);
        QTest::mouseClick(mwtest::child<QPushButton>(d, "closeTillConfirm"), Qt::LeftButton);
        QTest::qWait(50);
        closesWhileRefused = env().calls().count("POST", "/shifts/close");
        static_cast<QDialog*>(d)->reject();
    });
    mw::CloseTillDialog(env().state(), "$", 100, &host).exec();
    QVERIFY2(run.ran() && run.failure().isEmpty(), qPrintable(run.failure()));
    QVERIFY(noteShown);
    QCOMPARE(closesWhileRefused, 0);
    QVERIFY(env().state().till().currentShift().is_object());
}

// A field the form has put out of sight (a promotion's percent once it is "buy some, get some
// free") keeps nothing off that the user cannot see; shown again, it counts again.
void TypedNumbers::aPartPutAwayHoldsNothingOff() {
    QWidget host;
    host.show();
    std::vector<bool> saves;
    auto run = mwtest::whenModal([&](QWidget* d) {
        auto* save = mwtest::child<QPushButton>(d, "promotion_ok");
        auto* kind = mwtest::child<QComboBox>(d, "promotionKind");
        pagetest::typeInto(d, "promotionValueEdit", "12..5");
        saves.push_back(save->isEnabled());
        // A field shown or hidden counts again from the next turn of the event loop.
        kind->setCurrentIndex(kind->findData(QStringLiteral("buy_x_get_y")));
        (void)QTest::qWaitFor([save] { return save->isEnabled(); }, 5000);
        saves.push_back(save->isEnabled());
        kind->setCurrentIndex(kind->findData(QStringLiteral("percent")));
        (void)QTest::qWaitFor([save] { return !save->isEnabled(); }, 5000);
        saves.push_back(save->isEnabled());
        static_cast<QDialog*>(d)->reject();
    });
    mw::PromotionEditor(std::nullopt, &host).exec();
    QVERIFY2(run.ran() && run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(saves, (std::vector<bool>{false, true, false}));
}

MIRROWEN_QTEST_MAIN(TypedNumbers)
#include "tst_TypedNumbers.moc"
