// Pictures of the cart for a person to look at: a cart with options, serials and a weighed
// line, the options picker and the serial-number question, in light and dark, English and Urdu.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "screens/checkout/cart/SerialNumberDialog.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

using mw::SellScreen;

class SellCartShots : public QObject {
    Q_OBJECT

  private slots:
    void cart_data() { mwtest::addLookRows(); }
    void cart() {
        if (!mwtest::shotsWanted())
            QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR and not in the comma run");
        const mwtest::Look look = mwtest::fetchLook();
        mwtest::ScreenTestEnv env;
        env.addProduct({.name = "Loose Dates", .price = 8, .barcode = "2012345", .stock = 10});
        // Tax and cash rounding: the totals end in the rounded amount due under its own line.
        env.db().execute("UPDATE tenants SET default_tax_rate = 16");
        env.setAppSettings(mw::Json{{"sales.cash_rounding", "0.05"}});
        env.signInAs("cashier");
        env.openTill(50);
        // The shop's set-up speaks English; the look's language again for the pictures.
        mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
        SellScreen screen;
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 8000));

        // The picker with Oat and an extra shot chosen, then added.
        auto picker = mwtest::whenModal<mw::OptionPickerDialog>([&](mw::OptionPickerDialog* d) {
            for (QPushButton* chip : d->findChildren<QPushButton*>()) {
                if (chip->property("optionChip").toBool() &&
                    (chip->text().startsWith(QStringLiteral("Oat")) ||
                     chip->text().startsWith(QStringLiteral("Extra shot"))))
                    QTest::mouseClick(chip, Qt::LeftButton);
            }
            QVERIFY(!mwtest::saveScreenshot(d, "cart", "options-picker", look).isEmpty());
            QTest::mouseClick(mwtest::child<QPushButton>(d, "option_add"), Qt::LeftButton);
        });
        QVERIFY(mwtest::tapProduct(screen, "Cappuccino"));
        QVERIFY(picker.ran());
        QVERIFY2(picker.failure().isEmpty(), qPrintable(picker.failure()));

        auto serial = mwtest::whenModal<mw::SerialNumberDialog>([&](mw::SerialNumberDialog* d) {
            QTest::keyClicks(d->field(), QStringLiteral("SN-20931"));
            QVERIFY(!mwtest::saveScreenshot(d, "cart", "serial-number", look).isEmpty());
            QTest::mouseClick(mwtest::child<QPushButton>(d, "serial_ok"), Qt::LeftButton);
        });
        QVERIFY(mwtest::tapProduct(screen, "Phone Charger"));
        QVERIFY(serial.ran());

        QVERIFY(mwtest::tapProduct(screen, "Bread Loaf"));
        QVERIFY(mwtest::tapProduct(screen, "Bread Loaf"));
        screen.searchField()->setText(QStringLiteral("2012345012356"));
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
        QCOMPARE(screen.state().cart.size(), std::size_t(4));
        QVERIFY(mwtest::waitForPreview(screen));
        QVERIFY(!mwtest::saveScreenshot(&screen, "cart", "cart-with-options", look).isEmpty());
        // The weighed quantity, the names and the totals are drawn whole.
        const QString clipped = mwtest::whyTextClipped(&screen);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    }
};

MIRROWEN_QTEST_MAIN(SellCartShots)
#include "tst_SellCartShots.moc"
