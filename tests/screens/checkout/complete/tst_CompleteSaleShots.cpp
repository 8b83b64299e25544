// Pictures of taking the money for a person to look at: the payment dialog in cash (an amount
// typed on the keypad and the change) and in card, the split payment with two rows and with a
// gift card checked and then asked for more than it holds, the sale discount, the manager's PIN
// prompt (first ask and after a wrong PIN) and "Sale complete" with the change; light and dark,
// English and Urdu.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ApprovalPrompt.h"
#include "app/kit/BackendText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/complete/SaleCompleteDialog.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVariantAnimation>
#include <QtTest>

#include <stdexcept>

using mw::Json;

namespace {

using mwtest::click;

// Writes the picture of the modal dialog that the next call opens, then closes it.
mwtest::ModalAction shootModal(
    const QString& name, const mwtest::Look& look, std::function<void(QWidget*)> before = {},
    std::function<void(QWidget*)> close = [](QWidget* d) { static_cast<QDialog*>(d)->reject(); }) {
    return mwtest::whenModal([=](QWidget* d) {
        if (before)
            before(d);
        if (mwtest::saveScreenshot(d, QStringLiteral("payment"), name, look).isEmpty())
            throw std::runtime_error("could not write " + name.toStdString());
        close(d);
    });
}

bool ranCleanly(const mwtest::ModalAction& a) {
    return a.ran() && a.failure().isEmpty();
}

}  // namespace

class CompleteSaleShots : public QObject {
    Q_OBJECT

  private slots:
    void payment_data() { mwtest::addLookRows(); }
    void payment();
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void CompleteSaleShots::payment() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    const mwtest::Look look = mwtest::fetchLook();
    const QString symbol = mw::MoneyFormat::current().symbol;

    {
        mw::PaymentDialog cash(env.state().api(), symbol, 42.30, 42.30, true);
        cash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cash));
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "cash-empty", look).isEmpty());
        click(&cash, "pay_key_5");
        click(&cash, "pay_key_0");
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "cash-change", look).isEmpty());
        click(&cash, "pay_exact");
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "cash-exact", look).isEmpty());
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(&cash, Qt::Key_Backspace);
        QTest::keyClicks(&cash, "12..5");
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "cash-not-a-number", look).isEmpty());
        click(&cash, "pay_method_card");
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "card", look).isEmpty());
        click(&cash, "pay_method_gift_card");
        QTest::keyClicks(mwtest::child<QLineEdit>(&cash, "gift_code"), "NO-SUCH-CARD");
        click(&cash, "gift_check");
        QTRY_VERIFY(mwtest::child<QWidget>(&cash, "gift_error")->isVisible());
        QVERIFY(!mwtest::saveScreenshot(&cash, "payment", "gift-card-unknown", look).isEmpty());
    }
    {
        std::vector<Json> payments{Json{{"method", "cash"}, {"amount", 20}},
                                   Json{{"method", "mobile_wallet"}, {"amount", 30}}};
        mw::SplitPaymentDialog split(env.state().api(), true, payments, 49.97);
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        QVERIFY(!mwtest::saveScreenshot(&split, "payment", "split-two-rows", look).isEmpty());
    }
    {
        // A card short of the total: one row takes part of it, and a second amount above what
        // is left is refused under its code. Another card's code of 60 characters ends in "…".
        env.call("POST", "/gift-cards",
                 Json{{"amount", 102.10}, {"code", "GC-SHORT-1"}, {"paid_by", "card"}});
        std::vector<Json> payments{
            Json{{"method", "gift_card"}, {"amount", 5}, {"reference", std::string(56, 'W') + "-END"}}};
        mw::SplitPaymentDialog split(env.state().api(), true, payments, 287.50);
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        auto* method = mwtest::child<QComboBox>(&split, "splitMethod");
        method->setCurrentIndex(method->findData(QStringLiteral("gift_card")));
        QTest::keyClicks(mwtest::child<QLineEdit>(&split, "splitGiftCode"), "GC-SHORT-1");
        click(&split, "splitGiftCheck");
        QTRY_VERIFY(!mwtest::child<QLabel>(&split, "splitGiftMessage")->text().isEmpty());
        QVERIFY(!mwtest::saveScreenshot(&split, "payment", "split-gift-card", look).isEmpty());
        auto* amount = mwtest::child<QLineEdit>(&split, "splitAmount");
        amount->setText(mw::moneyInputText(60));
        click(&split, "splitAdd");
        amount->setText(mw::moneyInputText(50));
        click(&split, "splitAdd");
        QVERIFY(!mwtest::saveScreenshot(&split, "payment", "split-gift-card-refused", look).isEmpty());
    }

    QWidget context;
    context.resize(900, 700);
    context.show();
    QVERIFY(QTest::qWaitForWindowExposed(&context));
    {
        auto shot = shootModal("sale-discount", look);
        mw::askSaleDiscount(&context, 5);
        QVERIFY2(ranCleanly(shot), qPrintable(shot.failure()));
    }
    {
        auto shot = shootModal("approval", look);
        mw::ApprovalPrompt::ask(&context, mw::BackendText::message(QStringLiteral(
                                              "Manager approval needed: discount is above the 10% limit.")));
        QVERIFY2(ranCleanly(shot), qPrintable(shot.failure()));
    }
    {
        auto shot = shootModal("approval-wrong-pin", look, [](QWidget* d) {
            QTest::keyClicks(mwtest::child<QLineEdit>(d, "approval_pin"), "12");
        });
        // The till shows the backend's refusal in the interface language, as a real call does.
        mw::ApprovalPrompt::ask(
            &context, mw::BackendText::message(QStringLiteral("That manager PIN was not accepted.")));
        QVERIFY2(ranCleanly(shot), qPrintable(shot.failure()));
    }
    {
        // The badge grows when the dialog opens: the picture is of it grown.
        auto shot = shootModal(
            "sale-complete", look,
            [](QWidget* d) {
                auto* grow = d->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
                if (!grow)
                    throw std::runtime_error("the badge does not grow");
                if (!QTest::qWaitFor([grow] { return grow->state() == QAbstractAnimation::Stopped; }, 5000))
                    throw std::runtime_error("the badge goes on growing");
            },
            [](QWidget* d) { click(d, "newSale"); });
        mw::showSaleCompleteDialog(
            &context, mw::formatMoney(7.70), QStringLiteral("INV-000042"), [] {}, mw::formatMoney(42.30));
        QVERIFY2(ranCleanly(shot), qPrintable(shot.failure()));
    }
}

MIRROWEN_QTEST_MAIN(CompleteSaleShots)
#include "tst_CompleteSaleShots.moc"
