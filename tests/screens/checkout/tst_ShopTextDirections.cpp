// The till in Urdu as the glyphs come out on the screen: an amount beside the Saudi symbol reads
// left to right, the symbol after the number, on the cart line, the payment dialog and the
// sale-complete dialog; an amount after an Urdu caption reads as the shop writes it (the split
// payment, the options' extras, a customer's ledger); a Latin product or table name reads as
// written on a tile, a cart line and a table tile, also where it wraps at a hyphen.
#include "screens/support/DrawnTexts.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/start/RegionPresetSummary.h"
#include "app/tables/RecordTable.h"
#include "i18n/DayText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/complete/SaleCompleteDialog.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/history/SaleCard.h"
#include "screens/checkout/history/SaleRecord.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/checkout/tables/TableTile.h"
#include "screens/reports/dashboard/TopSellersList.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/ranges/DayRangeBar.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using mw::SellScreen;

namespace {

// A shop in Saudi Arabia: its symbol after the amount, with a blank (the decimal comma of the
// comma run kept).
void makeSaudiShop(mwtest::ScreenTestEnv& env) {
    const bool comma = env.commaDecimal();
    env.call("PUT", "/settings",
             mw::Json{{"name", "Corner Shop"},
                      {"currency_symbol", "ر.س"},
                      {"currency_code", "SAR"},
                      {"default_tax_rate", 0}});
    env.call("PUT", "/shop-profile",
             mw::Json{{"language", "en"},
                      {"tax_name", "Tax"},
                      {"decimals", 2},
                      {"decimal_sep", comma ? "," : "."},
                      {"group_sep", comma ? "." : ","},
                      {"group_style", "standard"},
                      {"symbol_position", "after"},
                      {"symbol_space", true}});
}

// What is wrong with the amount as the label draws it: empty when one drawn line holds it
// read from left to right, number then symbol.
QString amountProblem(QWidget* label, const QString& wanted) {
    if (!label)
        return QStringLiteral("no such label");
    const QStringList lines = mwtest::drawnLines(label);
    for (const QString& line : lines)
        if (mwtest::withoutBlanks(line).contains(mwtest::withoutBlanks(wanted)))
            return QString();
    return label->objectName() + ": " + wanted + " drawn as: " + lines.join(" / ");
}

#define EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(label, amount)                       \
    do {                                                                       \
        const QString problem = amountProblem(label, mw::formatMoney(amount)); \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                      \
    } while (false)

// Every drawn line that holds a word of the name is a piece of the name, read as written: never
// "-All" above "Purpose", "-AA Batteries 8" above "pack", nor "سبز چائے Green Tea".
void expectNameReadsAsWritten(QWidget* widget, const QString& name, const QRect& within = QRect()) {
    QStringList words = name.split(QRegularExpression("[ -]"), Qt::SkipEmptyParts);
    words.removeIf([](const QString& w) { return w.size() < 2; });
    const QString written = mwtest::withoutBlanks(name);
    int pieces = 0;
    const QStringList lines = mwtest::drawnLines(widget, within);
    for (const QString& line : lines) {
        if (std::none_of(words.begin(), words.end(), [&](const QString& w) { return line.contains(w); }))
            continue;
        QString piece = mwtest::withoutBlanks(line);
        piece.remove(QChar(0x2026));  // an elided end
        if (piece.endsWith(QLatin1String("...")))
            piece.chop(3);
        QVERIFY2(written.contains(piece), qPrintable(name + " drawn as: " + lines.join(" / ")));
        ++pieces;
    }
    QVERIFY2(pieces > 0, qPrintable(name + " not drawn in: " + lines.join(" / ")));
}

// Where the first drawn run holding `piece` starts across the widget; -1 when none holds it.
qreal drawnAt(QWidget* widget, const QString& piece) {
    for (const mwtest::DrawnRun& run : mwtest::drawnRuns(widget))
        if (mwtest::withoutBlanks(run.text).contains(mwtest::withoutBlanks(piece)))
            return run.at.x();
    return -1;
}

QString drawnText(QWidget* widget) {
    return mwtest::drawnLines(widget).join(QStringLiteral(" / "));
}

}  // namespace

class ShopTextDirectionsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en"); }
    void amountsKeepTheSaudiSymbolAfterTheNumberInUrdu();
    void amountsAfterACaptionReadAsWrittenInUrdu();
    void latinNamesReadAsWrittenInUrdu();
    void countsRatesAndRangesReadInUrduOrder();
};

void ShopTextDirectionsTest::amountsKeepTheSaudiSymbolAfterTheNumberInUrdu() {
    mwtest::ScreenTestEnv env;
    makeSaudiShop(env);
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(20));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");
    QVERIFY(mw::MoneyFormat::current().symbolAfter);

    SellScreen screen;
    screen.resize(1200, 800);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000));
    screen.state().cart.push_back(mwtest::cartLine("Bread Loaf", 12.5, 2));
    screen.state().update();
    QTRY_VERIFY(mwtest::child<QLabel>(&screen, "cartLineTotal") &&
                mwtest::child<QLabel>(&screen, "cartLinePrice"));
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&screen, "cartLineTotal"), 25);
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&screen, "cartLinePrice"), 12.5);

    mw::PaymentDialog dialog(env.state().api(), mw::MoneyFormat::current().symbol, 42.30, 42.30, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&dialog, "pay_amount_due"), 42.30);
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&dialog, "pay_received"), 0);
    const QString quick =
        amountProblem(mwtest::child<QWidget>(&dialog, "pay_quick_0"),
                      mw::MoneyFormat::current().format(dialog.state().quickCashAmounts().at(0), 0));
    QVERIFY2(quick.isEmpty(), qPrintable(quick));
    for (const char* key : {"pay_key_5", "pay_key_0"})
        QTest::mouseClick(mwtest::child<QWidget>(&dialog, key), Qt::LeftButton);
    // What is typed so far, with the symbol on the same side as in every other amount.
    const QString typed = amountProblem(mwtest::child<QLabel>(&dialog, "pay_received"),
                                        mw::MoneyFormat::current().withSymbol("50"));
    QVERIFY2(typed.isEmpty(), qPrintable(typed));
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&dialog, "pay_change"), 7.70);
    dialog.close();

    QString total, change;
    auto complete = mwtest::whenModal([&](QWidget* d) {
        total = amountProblem(mwtest::child<QLabel>(d, "saleCompleteTotal"), mw::formatMoney(42.30));
        change = amountProblem(mwtest::child<QLabel>(d, "saleCompleteChange"), mw::formatMoney(7.70));
        mwtest::click(d, "newSale");
    });
    mw::showSaleCompleteDialog(&screen, mw::formatMoney(7.70), "INV-1", {}, mw::formatMoney(42.30));
    QVERIFY(complete.ran());
    QVERIFY2(complete.failure().isEmpty(), qPrintable(complete.failure()));
    QVERIFY2(total.isEmpty(), qPrintable(total));
    QVERIFY2(change.isEmpty(), qPrintable(change));
}

void ShopTextDirectionsTest::amountsAfterACaptionReadAsWrittenInUrdu() {
    mwtest::ScreenTestEnv env;
    const auto ayesha = env.shop().customers.at("Ayesha Khan");
    env.call("PUT", "/customers/" + std::to_string(ayesha),
             mw::Json{{"name", "Ayesha Khan"}, {"credit_limit", 500}});
    env.db().execute("UPDATE customers SET credit_balance = 120 WHERE id = ?", mw::Json::array({ayesha}));
    env.signInAs("owner");
    // The shop's own symbol, in front ("$") or, in the comma run, after the number.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");

    std::vector<mw::Json> payments{mw::Json{{"method", "cash"}, {"amount", 20}}};
    mw::SplitPaymentDialog split(env.state().api(), false, payments, 49.97);
    split.show();
    QVERIFY(QTest::qWaitForWindowExposed(&split));
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&split, "splitTotal"), 49.97);
    EXPECT_AMOUNT_READS_LEFT_TO_RIGHT(mwtest::child<QLabel>(&split, "splitEntered"), 20);
    split.close();

    const mw::Json milk{
        {"id", 1},
        {"name", "Milk"},
        {"required", false},
        {"multi", false},
        {"max_choices", nullptr},
        {"options", mw::Json::array({mw::Json{{"id", 11}, {"name", "Oat"}, {"price_delta", 0.5}}})}};
    mw::OptionPickerDialog picker("Cappuccino", {milk});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mouseClick(mwtest::child<QPushButton>(&picker, "option_11"), Qt::LeftButton);
    const QString extras =
        amountProblem(mwtest::child<QLabel>(&picker, "optionExtras"), "+" + mw::formatMoney(0.5));
    QVERIFY2(extras.isEmpty(), qPrintable(extras));
    picker.close();

    mw::CustomersScreen screen;
    screen.resize(1100, 560);
    screen.show();
    using Action = mw::CustomersScreen::RowAction;
    QVERIFY(QTest::qWaitFor([&] { return !screen.rowActionRect(0, Action::Ledger).isEmpty(); }, 5000));
    QString limit, balance;
    auto ledger = mwtest::whenModal<QDialog>([&](QDialog* d) {
        limit = amountProblem(d, mw::formatMoney(500));
        balance = amountProblem(d, mw::formatMoney(120));
        d->reject();
    });
    QTest::mouseClick(screen.table()->view()->viewport(), Qt::LeftButton, {},
                      screen.rowActionRect(0, Action::Ledger).center());
    QVERIFY(ledger.ran());
    QVERIFY2(limit.isEmpty(), qPrintable(limit));
    QVERIFY2(balance.isEmpty(), qPrintable(balance));
}

void ShopTextDirectionsTest::latinNamesReadAsWrittenInUrdu() {
    // Latin names, one of them with its Urdu name after it (a bilingual label).
    const QStringList names{"All-Purpose Flour", "AA Batteries 8-pack",
                            QString::fromUtf8("Green Tea سبز چائے")};
    mwtest::ScreenTestEnv env;
    for (const QString& name : names)
        env.addProduct({name.toStdString(), 4.25, "Pantry", "", "", 20});
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(20));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");

    SellScreen screen;
    screen.resize(1024, 600);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000));
    for (const QString& name : names) {
        QVERIFY(mwtest::tapProduct(screen, name.toUtf8().constData()));
        mw::ProductGridModel* model = screen.gridModel();
        int tiles = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            if (QString::fromStdString(model->productAt(row)->name) == name) {
                expectNameReadsAsWritten(screen.grid()->viewport(), name,
                                         screen.grid()->visualRect(model->index(row, 0)));
                ++tiles;
            }
        QVERIFY2(tiles == 1, qPrintable(name));
    }
    QTRY_COMPARE(screen.findChildren<QLabel*>("cartLineName").size(), names.size());
    const QList<QLabel*> cartNames = screen.findChildren<QLabel*>("cartLineName");
    for (QLabel* label : cartNames) {
        // A name the line's width breaks, as on a narrow till.
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) * 2 / 3);
        expectNameReadsAsWritten(label, label->text());
    }

    for (const QString& name : names + QStringList{"Roof-Garden 12-B"}) {
        mw::TableTile tile(name, QString::fromUtf8("خالی"), QString(), false);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        expectNameReadsAsWritten(&tile, name);
    }
    // A long name keeps both its lines over an Urdu total and foot, whose lines are taller.
    mw::TableTile tile("Hall 3 by the big window", QString::fromUtf8("خالی"),
                       QString::fromUtf8("8 نشستیں · Main hall"), false);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    const QStringList lines = mwtest::drawnLines(&tile);
    QVERIFY2(mwtest::withoutBlanks(lines.join(QString())).contains("Hall3bythebigwindow"),
             qPrintable(lines.join(" / ")));
}

// Read from the right: a count before its word, a rate with its sign after the figure, a range
// from its first day to its last, and a customer's name with its own full stop at its end.
void ShopTextDirectionsTest::countsRatesAndRangesReadInUrduOrder() {
    mwtest::ScreenTestEnv env;
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");

    mw::TopSellersList sellers(
        mw::Json::array({mw::Json{{"name", "Basmati Rice 5kg"}, {"units_sold", 14.75}}}));
    sellers.resize(420, 120);
    sellers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sellers));
    auto* units = mwtest::child<QLabel>(&sellers, "sellerUnits");
    const qreal count = drawnAt(units, mw::formatDecimal(14.75));
    const qreal word = drawnAt(units, mw::tr("sold"));
    QVERIFY2(count >= 0 && word >= 0 && count > word, qPrintable(drawnText(units)));

    QLabel summary(mw::RegionPresetSummary::summaryFor(QStringLiteral("PK")));
    summary.show();
    QVERIFY(QTest::qWaitForWindowExposed(&summary));
    QVERIFY2(mwtest::withoutBlanks(drawnText(&summary)).contains(mw::formatPercent(18)),
             qPrintable(drawnText(&summary)));

    mw::DateRange range{QDateTime(QDate(2026, 11, 17), QTime(9, 0)),
                        QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    mw::DayRangeBar bar(
        range, [] {}, [](int) {});
    bar.refresh();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Drawn from the left, the last day comes first.
    const QString drawnRange = drawnText(bar.rangeButton());
    const qsizetype from = drawnRange.indexOf(mw::shortMonthName(11));
    const qsizetype to = drawnRange.indexOf(mw::shortMonthName(12));
    QVERIFY2(from >= 0 && to >= 0 && from > to, qPrintable(drawnRange));

    mw::SaleRecord sale;
    sale.invoiceNumber = QStringLiteral("INV-000042");
    sale.saleDate = QDateTime(QDate(2026, 12, 16), QTime(14, 5), Qt::UTC);
    sale.customerName = QStringLiteral("Ayesha Khan Traders Ltd.");
    mw::SaleCard card(
        sale, [] {}, [] {});
    card.resize(700, 80);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    auto* subtitle = mwtest::child<QLabel>(&card, "saleSubtitle");
    QVERIFY2(mwtest::withoutBlanks(drawnText(subtitle)).contains(mwtest::withoutBlanks(*sale.customerName)),
             qPrintable(drawnText(subtitle)));
}

MIRROWEN_QTEST_MAIN(ShopTextDirectionsTest)
#include "tst_ShopTextDirections.moc"
