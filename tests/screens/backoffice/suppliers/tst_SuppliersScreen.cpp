// The suppliers screen against the real backend: a supplier made in the editor with an
// opening balance, a bill from a received order, a part payment (a double click pays once)
// and a credit note, each shown in the account, and the payables report and its export
// agreeing; the account pane's details; the search; a failed load shown with Retry.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/support/DrawnTexts.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/jobs/JobRunner.h"
#include "app/tables/RecordTable.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/lists/SectionTabs.h"
#include "documents/ExportFormatDialog.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/exports/DesktopOpener.h"
#include "program/BackofficeScreens.h"
#include "screens/backoffice/suppliers/PayablesScreen.h"
#include "screens/backoffice/suppliers/SupplierAccountPane.h"
#include "screens/backoffice/suppliers/SupplierListModel.h"
#include "screens/backoffice/suppliers/SuppliersScreen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using mw::Json;
using suppliertest::loaded;

namespace {

QString shownLabel(QWidget* root, const char* name) {
    auto* label = mwtest::child<QLabel>(root, name);
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

// The cells of a record table as shown, row by row.
QList<QStringList> tableCells(mw::RecordTable* table) {
    QList<QStringList> out;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            row << table->model()->data(table->model()->index(r, c)).toString();
        out << row;
    }
    return out;
}

// Whether the leftmost ink inside `cell` is a minus: a mark only a few pixels high, where a
// digit or "$" is as high as the line. Reads the picture, not the text, so it sees the order in
// which the glyphs were laid out.
bool inkStartsWithAMinus(const QImage& picture, const QRect& cell) {
    const QColor paper = picture.pixelColor(cell.left() + 2, cell.top() + 2);
    const auto inkHeight = [&](int x) {
        int top = -1, bottom = -1;
        for (int y = cell.top(); y < cell.bottom() - 1; ++y)  // above the row's divider
            if (std::abs(picture.pixelColor(x, y).lightness() - paper.lightness()) > 80) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    int first = 0, tallest = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (const int h = inkHeight(x); h > 0) {
            if (first == 0)
                first = h;
            tallest = std::max(tallest, h);
        }
    return first > 0 && first * 3 < tallest;
}

void tapSupplierRow(mw::SuppliersScreen& screen, const QString& name) {
    QListView* list = screen.list();
    QVERIFY(list);
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        const QModelIndex index = list->model()->index(r, 0);
        if (index.data().toString() == name) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return;
        }
    }
    QFAIL(qPrintable("no row for " + name));
}

// Where `rect` of `widget` is cut by the widget or by one of its parents: an empty answer when it
// lies whole inside every one of them, so it is seen without scrolling sideways.
QString whereCut(const QWidget* widget, const QRect& rect) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QRect inside = QRect(widget->mapTo(w, rect.topLeft()), rect.size());
        if (!w->rect().contains(inside))
            return w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        if (w->isWindow())
            break;
    }
    return {};
}

QString moneyText(double amount) {
    return mw::formatMoney(amount);
}

}  // namespace

class SuppliersScreenTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;

  private slots:
    void initTestCase();
    void fromOpeningBalanceToPayables();
    void accountPaneShowsTheAccount();
    void searchAndFailedLoads();
    void figuresReadLeftToRightInUrdu();
    void accountFiguresFitATillScreen_data();
    void accountFiguresFitATillScreen();
};

void SuppliersScreenTest::initTestCase() {
    qputenv("USERPROFILE", home_.path().toUtf8());
    mw::DesktopOpener::setHandler([](const QUrl&) { return true; });
}

void SuppliersScreenTest::fromOpeningBalanceToPayables() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::SuppliersScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(loaded(screen.page()));

    // No suppliers yet: the empty list with its action, nothing owed, nothing chosen.
    QVERIFY(screen.page()->body()->findChild<mw::EmptyStateView*>() ||
            qobject_cast<mw::EmptyStateView*>(screen.page()->body()));
    QCOMPARE(shownLabel(&screen, "suppliersOwed"), "We owe: " + moneyText(0));
    QCOMPARE(shownLabel(screen.accountPane(), "supplierNone"), QString("Choose a supplier"));

    const QString point = mw::MoneyFormat::current().decimalSeparator;
    auto add = mwtest::whenModal([&](QWidget* d) {
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierEditNameEdit"), "Karachi Mills");
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierEditPhoneEdit"), "021-5550100");
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierEditTermsEdit"), "30");
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierEditOpeningEdit"), "150" + point + "50");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "supplierEditor_ok"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([d] { return !d->isVisible(); }, 5000));
    });
    mwtest::click(&screen, "supplierAdd");
    QVERIFY(add.ran());
    QVERIFY2(add.failure().isEmpty(), qPrintable(add.failure()));
    QVERIFY(loaded(screen.page()));
    QCOMPARE(screen.state().rows.size(), std::size_t(1));
    const std::int64_t id = screen.state().rows[0]["id"].get<std::int64_t>();
    QCOMPARE(screen.state().selectedId, std::optional<std::int64_t>(id));
    QCOMPARE(shownLabel(screen.accountPane(), "supplierBalance"), moneyText(150.5));
    QCOMPARE(shownLabel(screen.accountPane(), "supplierTerms"), QString("Terms: 30 days"));

    // A bill: 10 x 20 received against an order.
    suppliertest::receiveBill(env, id, "Cheddar 200g", 10, 20);
    screen.load();
    QVERIFY(loaded(screen.page()));
    QCOMPARE(shownLabel(screen.accountPane(), "supplierBalance"), moneyText(350.5));

    // Paid in part, by bank, with a double click and one more click: one payment.
    QString offered;
    auto pay = mwtest::whenModal([&](QWidget* d) {
        auto* amount = mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit");
        offered = amount->text();
        amount->clear();
        QTest::keyClicks(amount, "100");
        auto* method = mwtest::child<QComboBox>(d, "supplierMoneyMethod");
        method->setCurrentIndex(method->findData("bank"));
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierMoneyReferenceEdit"), "CHQ-881");
        auto* save = mwtest::child<QPushButton>(d, "supplierMoney_ok");
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
    });
    mwtest::click(screen.accountPane(), "supplierPay");
    QVERIFY(pay.ran());
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QCOMPARE(offered, mw::moneyInputText(350.5));
    const std::string paymentsPath = "/supplier-accounts/" + std::to_string(id) + "/payments";
    QCOMPARE(env.calls().count("POST", paymentsPath), 1);

    // A credit note: no method asked for, none stored.
    auto credit = mwtest::whenModal([&](QWidget* d) {
        QVERIFY(!mwtest::child<QComboBox>(d, "supplierMoneyMethod"));
        QCOMPARE(mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit")->text(), QString());
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit"), "30");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "supplierMoney_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
    });
    QVERIFY(loaded(screen.page()));
    mwtest::click(screen.accountPane(), "supplierCredit");
    QVERIFY(credit.ran());
    QVERIFY2(credit.failure().isEmpty(), qPrintable(credit.failure()));
    QVERIFY(loaded(screen.page()));
    QCOMPARE(shownLabel(screen.accountPane(), "supplierBalance"), moneyText(220.5));
    QCOMPARE(shownLabel(&screen, "suppliersOwed"), "We owe: " + moneyText(220.5));

    const Json ledger = suppliertest::account(env, id)["ledger"];
    QCOMPARE(ledger.size(), std::size_t(4));
    QCOMPARE(ledger[2]["method"], Json("bank"));
    QCOMPARE(ledger[2]["reference"], Json("CHQ-881"));
    QVERIFY(ledger[3]["method"].is_null());
    auto* table = screen.accountPane()->findChild<mw::RecordTable*>("supplierLedger");
    QVERIFY(table);
    const QList<QStringList> shown = tableCells(table);
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0][1], QString("Opening balance"));  // the stored note would only repeat it
    QVERIFY(shown[1][1].startsWith("Goods received"));
    QCOMPARE(shown[2].mid(1), (QStringList{"Payment · CHQ-881", moneyText(-100), moneyText(250.5)}));
    QCOMPARE(shown[3].mid(1), (QStringList{"Credit note · Credit note", moneyText(-30), moneyText(220.5)}));

    // The payables report and its export say the same.
    QList<QStringList> reportRows;
    QString exported;
    auto report = mwtest::whenModal<mw::PayablesScreen>([&](mw::PayablesScreen* d) {
        QVERIFY(loaded(d->page()));
        auto* payables = qobject_cast<mw::RecordTable*>(d->page()->body());
        QVERIFY(payables);
        reportRows = tableCells(payables);
        const QDir folder(home_.filePath("Documents/Mirrowen/exports"));
        auto menu = mwtest::whenModal<mw::ExportFormatDialog>(
            [](mw::ExportFormatDialog* m) { mwtest::click(m, "export_csv"); });
        mwtest::click(d, "payablesExport");
        QVERIFY(menu.ran());
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTRY_VERIFY(d->exportButton()->isEnabled());
        const QStringList files = folder.entryList({"payables-*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(folder.filePath(files.front()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        exported = QString::fromUtf8(file.readAll());
        mwtest::click(d, "payablesDone");
    });
    mwtest::click(&screen, "supplierPayables");
    QVERIFY(report.ran());
    QVERIFY2(report.failure().isEmpty(), qPrintable(report.failure()));
    QCOMPARE(reportRows.size(), 2);
    QCOMPARE(reportRows[0], (QStringList{"Karachi Mills", moneyText(220.5), moneyText(0), moneyText(0),
                                         moneyText(0), moneyText(220.5)}));
    QCOMPARE(reportRows[1], (QStringList{"Total", moneyText(220.5), moneyText(0), moneyText(0), moneyText(0),
                                         moneyText(220.5)}));
    // No totals row in the file; the numbers as the report gave them.
    QCOMPARE(exported, QString::fromUtf8("\xEF\xBB\xBF") +
                           "Supplier,0-30 days,31-60 days,61-90 days,Over 90 days,Total\n"
                           "Karachi Mills,220.5,0.0,0.0,0.0,220.5\n");
}

void SuppliersScreenTest::accountPaneShowsTheAccount() {
    mwtest::ScreenTestEnv env;
    const std::int64_t alpha = suppliertest::addSupplier(
        env, "Alpha Traders", Json{{"contact_person", "Sana"}, {"terms_days", 30}, {"credit_limit", 50}},
        "0300-1");
    suppliertest::receiveBill(env, alpha, "Bread Loaf", 2, 20, 3);
    suppliertest::receiveBill(env, alpha, "Bread Loaf", 2, 25);
    const std::int64_t beta = suppliertest::addSupplier(env, "Beta Supply");
    env.call("POST", "/supplier-accounts/" + std::to_string(beta) + "/credits", Json{{"amount", 25}});
    env.signInAs("owner");
    mw::SuppliersScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(loaded(screen.page()));

    // The first supplier by name is chosen; its balance is over its limit.
    QCOMPARE(screen.state().selectedId, std::optional<std::int64_t>(alpha));
    mw::SupplierAccountPane* pane = screen.accountPane();
    QCOMPARE(shownLabel(pane, "supplierName"), QString("Alpha Traders"));
    QCOMPARE(shownLabel(pane, "supplierContact"), QString("Sana · 0300-1"));
    QCOMPARE(shownLabel(pane, "supplierBalance"), moneyText(90));
    QCOMPARE(shownLabel(pane, "supplierOverLimit"), QString("Over the credit limit"));
    QCOMPARE(shownLabel(pane, "supplierTerms"), QString("Terms: 30 days"));
    QVERIFY(mwtest::child<QPushButton>(pane, "supplierPay")->isEnabled());
    // Two orders, newest first; the price rose from 20 to 25.
    auto* orderCards = pane->findChild<QWidget*>("supplierOrderList");
    QVERIFY(orderCards);
    QCOMPARE(orderCards->findChildren<QLabel*>("supplierOrderTotal").size(), 2);
    QCOMPARE(orderCards->findChildren<QLabel*>("supplierOrderTotal").front()->text(), moneyText(50));
    // Each order's state is named as the purchase orders screen names it, through the translations.
    const QList<mw::Pill*> states = orderCards->findChildren<mw::Pill*>();
    QCOMPARE(states.size(), 2);
    for (const mw::Pill* state : states)
        QCOMPARE(state->label(), mw::tr("Received"));
    auto* prices = pane->findChild<mw::RecordTable*>("supplierPrices");
    QVERIFY(prices);
    QCOMPARE(tableCells(prices).front().mid(0, 2), (QStringList{"Bread Loaf", moneyText(25)}));
    auto* before = pane->findChild<QLabel*>("supplierPreviousCost");
    QVERIFY(before);
    QCOMPARE(before->text(), moneyText(20));
    QVERIFY(pane->findChild<QLabel*>("supplierPriceUp"));

    // Another supplier's account starts on its ledger; a credit balance cannot be paid.
    pane->findChild<mw::SectionTabs*>()->setCurrentIndex(2);
    tapSupplierRow(screen, "Beta Supply");
    QTRY_COMPARE(shownLabel(screen.accountPane(), "supplierName"), QString("Beta Supply"));
    pane = screen.accountPane();
    QCOMPARE(pane->currentTab(), 0);
    QCOMPARE(shownLabel(pane, "supplierBalance"), moneyText(-25));
    QCOMPARE(shownLabel(pane, "supplierTerms"), QString());
    QCOMPARE(shownLabel(pane, "supplierOverLimit"), QString());
    QVERIFY(!mwtest::child<QPushButton>(pane, "supplierPay")->isEnabled());
    QVERIFY(mwtest::child<QPushButton>(pane, "supplierCredit")->isEnabled());
    QCOMPARE(shownLabel(pane, "supplierOrdersEmpty"), QString());  // on another tab
    QVERIFY(pane->findChild<QLabel*>("supplierOrdersEmpty"));
    QCOMPARE(screen.state().selectedId, std::optional<std::int64_t>(beta));
    // The list only counts what is owed.
    QCOMPARE(shownLabel(&screen, "suppliersOwed"), "We owe: " + moneyText(90));

    // A reload keeps the supplier chosen by the tap.
    screen.load();
    QVERIFY(loaded(screen.page()));
    QCOMPARE(screen.state().selectedId, std::optional<std::int64_t>(beta));
}

void SuppliersScreenTest::searchAndFailedLoads() {
    mwtest::ScreenTestEnv env;
    suppliertest::addSupplier(env, "Alpha Traders", Json{{"contact_person", "Sana Mir"}});
    suppliertest::addSupplier(env, "Beta Supply", Json::object(), "0311 222");
    env.signInAs("owner");
    mw::SuppliersScreen screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(loaded(screen.page()));

    auto* search = mwtest::child<QLineEdit>(&screen, "supplierSearch");
    // A blank is sent as "+", and the contact person is searched too.
    QTest::keyClicks(search, "sana mir");
    QVERIFY(loaded(screen.page()));
    QCOMPARE(env.calls().count("GET", "/supplier-accounts?search=sana+mir"), 1);
    QCOMPARE(screen.state().rows.size(), std::size_t(1));

    // Nothing found: the empty list, the account loaded last stays, and nobody is paid.
    search->clear();
    QTest::keyClicks(search, "zzz");
    QVERIFY(loaded(screen.page()));
    QVERIFY(screen.state().rows.empty());
    QVERIFY(!screen.state().selectedId);
    QCOMPARE(shownLabel(screen.accountPane(), "supplierName"), QString("Alpha Traders"));
    auto none = mwtest::rejectNextModal(300);
    mwtest::click(screen.accountPane(), "supplierCredit");
    QTest::qWait(350);
    QVERIFY(!none.ran());

    // A failed load says so with Retry, in place of the list and the account.
    search->clear();
    env.calls().failing = {"GET /supplier-accounts/"};
    QVERIFY(QTest::qWaitFor([&] { return screen.page()->status() == mw::ListPage::Status::Failed; }, 5000));
    auto* error = qobject_cast<mw::ErrorRetryView*>(screen.page()->body());
    QVERIFY(error);
    QCOMPARE(shownLabel(error, "errorRetryMessage"), QString("Could not load suppliers.\nconnection lost"));
    QVERIFY(!screen.accountPane()->isVisible());
    env.calls().failing.clear();
    mwtest::click(error, "errorRetryButton");
    QVERIFY(loaded(screen.page()));
    QVERIFY(screen.accountPane()->isVisible());
    QCOMPARE(screen.state().rows.size(), std::size_t(2));

    // A tap whose account does not load leaves everything as it was, without a word.
    env.calls().failing = {"GET /supplier-accounts/"};
    const auto accountReads = [&env] {
        int n = 0;
        for (const auto& [key, count] : env.calls().counts)
            n += key.rfind("GET /supplier-accounts/", 0) == 0 ? count : 0;
        return n;
    };
    const int reads = accountReads();
    QVERIFY(mwtest::waitTakesPresses(screen.list()));
    tapSupplierRow(screen, "Beta Supply");
    QTRY_VERIFY(accountReads() > reads);  // the account was asked for, and failed
    QTest::qWait(50);
    QCOMPARE(shownLabel(screen.accountPane(), "supplierName"), QString("Alpha Traders"));
    QCOMPARE(mwtest::snackText(&screen), QString());
}

MIRROWEN_QTEST_MAIN(SuppliersScreenTest)
// In Urdu an amount, a count and a percentage still read left to right: the minus stands in
// front ("-$100.00", not "$100.00-"), in the tables' own cells and in the products' stock.
void SuppliersScreenTest::figuresReadLeftToRightInUrdu() {
    if (mwtest::commaShopRun())
        QSKIP("not about the decimal separator");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    const QStringList figures{QStringLiteral("-$100.00"), QStringLiteral("-23%"), QStringLiteral("-3"),
                              mw::formatMoney(-50)};
    std::vector<mw::RecordTableModel::Row> rows;
    for (const QString& figure : figures)
        rows.push_back({QStringLiteral("\u0628\u0644"), figure});
    mw::RecordTable table(
        {{QStringLiteral("Entry"), 2}, {QStringLiteral("Amount"), 1, Qt::AlignRight | Qt::AlignVCenter}},
        rows);
    table.resize(500, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(table.layoutDirection(), Qt::RightToLeft);
    // On white: the viewport paints no background of its own.
    QImage picture(table.view()->viewport()->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, table.view()->viewport()->grab());
    }
    QStringList wrong;
    for (int row = 0; row < figures.size(); ++row) {
        const QRect cell = table.view()->visualRect(table.model()->index(row, 1));
        if (!inkStartsWithAMinus(picture, cell))
            wrong << figures[row];
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void SuppliersScreenTest::accountFiguresFitATillScreen_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ur") << QStringLiteral("ur");
}

// The smallest till screen leaves the account pane a third of the width: the ledger's amounts
// and balances, and the prices with their earlier cost, stand whole in it, the text columns give
// way, and no tab scrolls sideways.
void SuppliersScreenTest::accountFiguresFitATillScreen() {
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env;
    const std::int64_t mills =
        suppliertest::addSupplier(env, "Chenab Textile Mills (Faisalabad)", Json{{"opening_balance", 48000}});
    suppliertest::receiveBill(env, mills, "Bread Loaf", 400, 120, 3);
    suppliertest::receiveBill(env, mills, "Bread Loaf", 5, 137.5);
    env.call("POST", "/supplier-accounts/" + std::to_string(mills) + "/payments",
             Json{{"amount", 50000}, {"method", "cheque"}, {"reference", "CHQ-2026120045"}});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    mw::registerBackofficeScreens();
    QStringList cut;
    {
        mw::NavigationFrame frame(env.state());
        mwtest::placeOnScreen(&frame, QSize(1024, 600));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.openSection("Suppliers");
        auto* screen = qobject_cast<mw::SuppliersScreen*>(frame.currentScreen());
        QVERIFY(screen);
        QVERIFY(loaded(screen->page()));
        auto* scroll = screen->accountPane()->findChild<QScrollArea*>("supplierAccountScroll");
        QVERIFY(scroll);
        mwtest::settleLayouts();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        auto* table = screen->accountPane()->findChild<mw::RecordTable*>("supplierLedger");
        QVERIFY(table);
        QTableView* view = table->view();
        QCOMPARE(table->model()->rowCount(), 4);
        for (int row = 0; row < table->model()->rowCount(); ++row)
            for (int column : {2, 3}) {
                const QModelIndex index = table->model()->index(row, column);
                const QString why = whereCut(view->viewport(), view->visualRect(index));
                if (!why.isEmpty())
                    cut << index.data().toString() + " (" + why + ")";
            }
        QString clipped = mwtest::whyTextClipped(screen->accountPane());
        if (!clipped.isEmpty())
            cut << clipped;
        // The prices: the table, each cell and the earlier cost with its arrow lie whole in the pane.
        screen->accountPane()->findChild<mw::SectionTabs*>()->setCurrentIndex(2);
        mwtest::settleLayouts();
        auto* prices = screen->accountPane()->findChild<mw::RecordTable*>("supplierPrices");
        QVERIFY(prices && prices->isVisible());
        if (const QString why = whereCut(prices, prices->rect()); !why.isEmpty())
            cut << "the prices table (" + why + ")";
        for (int column = 0; column < prices->model()->columnCount(); ++column) {
            if (column == 3 && prices->view()->isColumnHidden(column))
                continue;  // the date gives way in a narrow pane
            const QModelIndex index = prices->model()->index(0, column);
            if (const QString why = whereCut(prices->view()->viewport(), prices->view()->visualRect(index));
                !why.isEmpty())
                cut << "prices column " + QString::number(column) + " (" + why + ")";
        }
        auto* earlier = prices->findChild<QLabel*>("supplierPreviousCost");
        QVERIFY(earlier);
        if (const QString why = whereCut(earlier, earlier->rect()); !why.isEmpty())
            cut << earlier->text() + " (" + why + ")";
        clipped = mwtest::whyTextClipped(screen->accountPane());
        if (!clipped.isEmpty())
            cut << clipped;
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

#include "tst_SuppliersScreen.moc"
