// Receipts of sales rung up through the real routes, fetched from the receipt route and printed
// on a network printer: what arrives, and the drawer pulse only for the sale paid in cash.
#include "backend/sales/SalesFixture.h"
#include "output/printer/PrinterSettings.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/support/EscPosDecoder.h"
#include "output/support/LoopbackListener.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// Rings up a sale through the backend's routes, fetches its receipt by id and sends it over a real
// loopback connection, then decodes the bytes that arrived. SetUp has to stock the tea and open
// the till before receiptOfSale can sell anything. The tests differ only in how the sale is paid.
class SaleReceiptPrinting : public mwtest::SalesFixture {
  protected:
    Json receiptOfSale(const Json& payments) {
        const Json sale = asOwner(
            "POST", "/sales", Json{{"lines", Json::array({line(tea, 2)})}, {"payments", payments}})["data"];
        // dump() writes a numeric id as bare digits, which fits the path; a string id would bring
        // its quotes along.
        return asOwner("GET", "/sales/" + sale["id"].dump() + "/receipt")["data"];
    }
    mwtest::EscPosJob printed(const Json& receipt) {
        mw::testing::LoopbackListener printer;
        mw::PrinterSettings settings;
        settings.type = "network";
        settings.host = "127.0.0.1";
        settings.port = printer.port();
        // On for both tests, so a missing pulse can only come from the payment.
        settings.drawer = true;
        // Reading is set up before send() connects, and get() collects the bytes afterwards.
        auto arrived = printer.readOneConnection();
        mw::receiptPrintJob(receipt, settings, std::nullopt).send();
        return mwtest::decodeEscPos(arrived.get());
    }

    void SetUp() override {
        SalesFixture::SetUp();
        tea = stocked("Green tea", 2.5);
        openTill(owner);
    }
    std::int64_t tea = 0;
};

TEST_F(SaleReceiptPrinting, CashSaleArrivesWithItsLinesAndOpensTheDrawer) {
    const Json receipt = receiptOfSale(Json::array({cash(10)}));
    const mwtest::EscPosJob job = printed(receipt);
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    const QString text = job.lines.join('\n');
    // The backend assigns the invoice number, so it is taken from the fetched receipt, not written
    // out here.
    EXPECT_TRUE(text.contains(QString::fromStdString(receipt["invoice"].get<std::string>())))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Green tea")) << text.toStdString();
    EXPECT_EQ(job.only("drawer").size(), 1u);
    EXPECT_EQ(job.only("cut").size(), 1u);
}

TEST_F(SaleReceiptPrinting, CardSaleLeavesTheDrawerShut) {
    const mwtest::EscPosJob job = printed(receiptOfSale(Json::array({card(5)})));
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.only("drawer").empty());
    EXPECT_TRUE(job.lines.join('\n').contains("Green tea"));
}

}  // namespace
