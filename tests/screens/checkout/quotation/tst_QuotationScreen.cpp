// Quote on the sell screen against the real backend: the quotation PDF the print-and-share
// dialog saves carries its title, the cart's lines and totals and the valid-until date, and the
// sale is the same afterwards.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/PdfTools.h"
#include "support/QtTestRegistry.h"

#include "app/jobs/JobRunner.h"
#include "documents/PdfShareDialog.h"
#include "output/invoice/InvoiceDocuments.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "screens/checkout/quotation/QuotationActions.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

using mw::SellScreen;

class QuotationTest : public QObject {
    Q_OBJECT

  private slots:
    void quotationPdfCarriesTitleLinesAndValidUntil();
    void validUntilIsFourteenDaysOn();
    void discountCountsPromotionsOnlyWithACurrentPreview();
};

void QuotationTest::quotationPdfCarriesTitleLinesAndValidUntil() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("quote.pdf");
    mw::PdfShareDialog::Platform platform;
    platform.printers = [] { return QStringList(); };
    platform.print = [](const QString&, const QString&, const QByteArray&) {};
    platform.chooseSavePath = [path](QWidget*, const QString&) { return path; };
    const mw::PdfShareDialog::Platform before = mw::PdfShareDialog::setPlatform(platform);

    SellScreen screen;
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000));
    auto& s = screen.state();
    mw::CartLine cap = mwtest::cartLine("Cappuccino", 3.7, 1);
    cap.modifiers = {mw::Json{{"name", "Oat"}}, mw::Json{{"name", "Extra shot"}}};
    cap.note = "no foam please";
    s.cart = {mwtest::cartLine("Bread Loaf", 12.5, 2, 1), cap};
    s.customer = mw::Customer{};
    s.customer->id = env.shop().customers.at("Ayesha Khan");
    s.customer->name = "Ayesha Khan";
    s.saleDiscount = 5;
    // The options above are names only, which the backend would refuse: its figures for this
    // cart stand ready, as the price check leaves them.
    s.preview =
        mw::Json{{"subtotal", 27.7}, {"promotions", 0}, {"service_charge", 0}, {"tax", 0}, {"total", 22.7}};
    s.previewSignature = s.cartSignature();
    s.update();
    const auto cartBefore = s.cart.size();

    auto act = mwtest::whenModal<mw::PdfShareDialog>([](mw::PdfShareDialog* d) {
        QCOMPARE(d->windowTitle().isEmpty(), false);
        d->save();
        d->reject();
    });
    const QString validUntil = mw::quotationValidUntil(QDateTime::currentDateTime());
    QTest::mouseClick(screen.cartPanel()->button("quote"), Qt::LeftButton);
    QVERIFY(act.ran());
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));
    mw::PdfShareDialog::setPlatform(before);

    // The file is written off the window's thread, and still written once the dialog has gone.
    QVERIFY(mw::JobRunner::waitForIdle(5000));
    QVERIFY(QFile::exists(path));
    const QString text = mwtest::pdfText(path);
    QVERIFY2(text.contains("QUOTATION"), qPrintable(text));
    QVERIFY2(text.contains("Valid until " + validUntil), qPrintable(text));
    QVERIFY(text.contains("Corner Shop"));
    QVERIFY(text.contains("Ayesha Khan"));
    QVERIFY(text.contains("Oat"));
    QVERIFY(!text.contains("no foam"));
    // The sale is as it was.
    QCOMPARE(s.cart.size(), cartBefore);
    QCOMPARE(s.saleDiscount, 5.0);
    QVERIFY(s.customer);
}

void QuotationTest::validUntilIsFourteenDaysOn() {
    const QDateTime made(QDate(2025, 2, 23), QTime(10, 0));
    QCOMPARE(mw::quotationValidUntil(made), QStringLiteral("2025-03-09"));
}

void QuotationTest::discountCountsPromotionsOnlyWithACurrentPreview() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    mw::SellScreenState s(env.state());
    s.cart = {mwtest::cartLine("Bread Loaf", 12.5, 2, 1)};
    s.saleDiscount = 5;
    const QDateTime now = QDateTime::currentDateTime();
    mw::Json data = mw::quotationData(s, "Corner Shop", now);
    QCOMPARE(data["lines"][0]["line_total"].get<double>(), 24.0);
    QCOMPARE(data["discount"].get<double>(), 5.0);
    QCOMPARE(data["service_charge"].get<double>(), 0.0);
    QVERIFY(data["customer"].is_null());
    QVERIFY(!data.contains("invoice"));

    s.preview = mw::Json{{"subtotal", 24}, {"promotions", 3}, {"service_charge", 1.5},
                         {"tax", 0},       {"total", 17.5},   {"amount_due", 17.5}};
    s.previewSignature = "stale";
    QCOMPARE(mw::quotationData(s, "", now)["discount"].get<double>(), 5.0);
    s.previewSignature = mw::cartSignature(s.cart, s.saleDiscount, std::nullopt, std::nullopt);
    data = mw::quotationData(s, "", now);
    QCOMPARE(data["subtotal"].get<double>(), 24.0);
    QCOMPARE(data["discount"].get<double>(), 8.0);
    QCOMPARE(data["service_charge"].get<double>(), 1.5);

    // An open dine-in bill: the price check signs the cart with its order type, and its preview
    // is the current one.
    s.openTab = mw::Json{{"id", 7}, {"order_type", "dine_in"}};
    QCOMPARE(mw::quotationData(s, "", now)["discount"].get<double>(), 5.0);
    s.previewSignature = mw::cartSignature(s.cart, s.saleDiscount, std::nullopt, std::string("dine_in"));
    data = mw::quotationData(s, "", now);
    QCOMPARE(data["discount"].get<double>(), 8.0);
    QCOMPARE(data["service_charge"].get<double>(), 1.5);
}

MIRROWEN_QTEST_MAIN(QuotationTest)
#include "tst_QuotationScreen.moc"
