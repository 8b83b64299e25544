// The activity and tills pages through their widgets against the real backend on a fixed
// clock: a day of a till (opened, a sale, a stock change, cash paid in, closed short) read
// back as cards, another till still open, the failures and empty states; and how a log row
// and a till row are worded, on fixtures where the backend would not produce the case.
#include "screens/reports/dashboard/DashboardFixtures.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"
#include "support/TestSupport.h"

#include "app/kit/ListPage.h"
#include "app/theme/Tone.h"
#include "core/values/LocalDays.h"
#include "core/values/Times.h"
#include "i18n/MoneyFormat.h"
#include "screens/reports/reports/ActivityReport.h"
#include "screens/reports/reports/ActivityReportState.h"
#include "screens/reports/reports/LogCardList.h"
#include "screens/reports/reports/TillsReport.h"
#include "screens/reports/reports/TillsReportState.h"

#include <QLabel>
#include <QtTest>

#include <chrono>

using mw::ActivityReportState;
using mw::Json;
using mw::LogCard;
using mw::TillsReportState;

namespace {

// Waits up to five seconds for the page to leave Loading, and answers false when the time runs
// out. A page that ended in Failed counts as loaded too, so a test that cares which of the two it
// got compares the status afterwards.
template <class Page>
bool loaded(Page& page) {
    return QTest::qWaitFor([&] { return page.page()->status() != mw::ListPage::Status::Loading; }, 5000);
}

// One card as a single line of text, its parts joined by " | ". Title and detail keep their places
// even when empty, so a card without a detail reads "title |  | time"; the pill, put in square
// brackets, and the time are dropped when empty.
QString row(const LogCard& c) {
    QStringList parts{c.title, c.detail};
    if (!c.pill.isEmpty())
        parts << QLatin1Char('[') + c.pill + QLatin1Char(']');
    if (!c.time.isEmpty())
        parts << c.time;
    return parts.join(QStringLiteral(" | "));
}

// Keeps the order of the cards, so comparing the whole list checks the sorting along with the
// wording.
QStringList rows(const std::vector<LogCard>& cards) {
    QStringList out;
    for (const LogCard& c : cards)
        out << row(c);
    return out;
}

// The separator between the pieces of a title or detail. It returns a QString, which lets plain
// literals be joined on either side of it with +.
QString dot() {
    return QStringLiteral(" \u00B7 ");
}

}  // namespace

// The first three tests drive whole pages against a shop of their own; the rest hand parsed JSON
// straight to the static functions of the two state classes, so they need neither a window nor a
// backend.
class ActivityTillsReportsTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before every test function and data row. Deferred deletes wait for an
    // event loop, so they are forced through here, and widgets released by the previous test don't
    // live on into the next.
    void init() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The till's arithmetic runs through this test: 20 opening float + 9.90 sale + 5 paid in makes
    // 34.90 expected, and 30 counted leaves the variance of -4.90 in the first row.
    void activityOfATillDay() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(mwtest::localAt("2026-12-14", 9, 0));
        // Has to run before the page is built: it signs the owner in and makes the writes that the
        // page then reads.
        const QString o = mwtest::tillDay(env, clock);
        mw::ActivityReport page;
        page.resize(900, 600);
        page.show();
        QVERIFY(loaded(page));
        auto* list = page.findChild<mw::LogCardList*>();
        QVERIFY(list);
        // Ties the widget to the state: the list holds as many cards as page.rows(), which the
        // text checks below read. The cast gives QCOMPARE two values of the same type.
        QCOMPARE(list->cards()->rowCount(), int(page.rows().size()));
        // Newest first; the owner's own writes; money figures as the shop writes money.
        QStringList expected{
            "Till closed" + dot() + o + " | variance " + mw::formatMoney(-4.9) + " | Dec 14, 18:00",
            "Cash paid in" + dot() + o + " | " + mw::formatMoney(5) + dot() +
                "\"Float top-up\" | Dec 14, 11:00",
            "Stock adjusted" + dot() + o + " | -3" + dot() + "\"Broken seal\" | Dec 14, 10:00",
            "Sale" + dot() + o + " | INV-",
            "Till opened" + dot() + o + " |  | Dec 14, 09:00",
        };
        const QStringList got = rows(page.rows());
        // Guards the indexing below. More than five rows are accepted, and those past the fifth
        // are not compared.
        QVERIFY(got.size() >= 5);
        // Row 3, the sale, carries an invoice number that the test doesn't fix, so only its start
        // is compared here; the others must match in full.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(i == 3 ? got[i].startsWith(expected[i]) : got[i] == expected[i],
                     qPrintable(got[i] + "  vs  " + expected[i]));
        // The other end of the sale's row, after the invoice number.
        QVERIFY2(got[3].endsWith(dot() + "total " + mw::formatMoney(9.9) + " | Dec 14, 09:05"),
                 qPrintable(got[3]));
        QCOMPARE(page.rows()[2].icon, mw::DashboardIcons::Sliders);
    }

    // Two tills side by side, one closed short and one still open, to show which parts of a card
    // depend on the till being closed.
    void tillsOfTheShop() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(mwtest::localAt("2026-12-14", 9, 0));
        const QString owner = mwtest::tillDay(env, clock);
        // The cashier's till opened the next morning and still open, with a sale on it.
        clock.set(mwtest::localAt("2026-12-15", 8, 30));
        env.signInAs("cashier");
        // The cashier's own token goes with the call, so the name that comes back is that of the
        // user just signed in.
        const QString cashier = QString::fromStdString(
            env.call("GET", "/user", Json::object(), env.state().api().token().value_or(""))["name"]
                .get<std::string>());
        env.state().openTill(10);
        mwtest::cashSale(env, {{"Bread Loaf", 1}}, 2.5);
        // Reports are refused to a cashier, as failuresAndEmptyPages shows, so the owner must be
        // signed in again before the page loads.
        env.signInAs("owner");

        mw::TillsReport page;
        page.resize(900, 600);
        page.show();
        QVERIFY(loaded(page));
        QVERIFY(page.findChild<mw::LogCardList*>());
        // The later till comes first. Its expected cash is 10 + 2.50 = 12.50, and it has no
        // counted part because it isn't closed. The owner's net is the sale's 9.90 alone, while
        // the 5 paid in counts only towards the expected 34.90.
        QCOMPARE(
            rows(page.rows()),
            (QStringList{cashier + dot() + "Dec 15, 08:30 | 1 sale" + dot() + "net " + mw::formatMoney(2.5) +
                             dot() + "expected " + mw::formatMoney(12.5) + " | [Still open]",
                         owner + dot() + "Dec 14, 09:00 | 1 sale" + dot() + "net " + mw::formatMoney(9.9) +
                             dot() + "expected " + mw::formatMoney(34.9) + dot() + "counted " +
                             mw::formatMoney(30) + " | [Short " + mw::formatAmount(4.9) + "]"}));
        QCOMPARE(page.rows()[0].pillColour, mw::toneColor(mw::Tone::success));
        QCOMPARE(page.rows()[1].pillColour, mw::toneColor(mw::Tone::danger));
    }

    void failuresAndEmptyPages() {
        mwtest::ScreenTestEnv env;
        env.signInAs("owner");
        {
            // The inner scope destroys this page before the sign-in changes to the cashier.
            mw::TillsReport tills;
            tills.show();
            QVERIFY(loaded(tills));
            // A shop without tills is a successful load with no rows, not a failure.
            QCOMPARE(tills.page()->status(), mw::ListPage::Status::Loaded);
            QVERIFY(tills.rows().empty());
            QVERIFY(mwtest::child<QWidget>(&tills, "tillsBody"));
            QStringList texts;
            for (auto* l : tills.findChildren<QLabel*>())
                texts << l->text();
            QVERIFY2(texts.contains("No tills yet"), qPrintable(texts.join('|')));
        }
        // A cashier has no reports: the refusal reaches the page as it came.
        env.signInAs("cashier");
        // The same refusal is checked on both pages; only the first line of the message differs.
        for (const char* kind : {"activity", "tills"}) {
            // Owns the page for one turn of the loop. The list pointer is taken while the concrete
            // type is still known, since QWidget has no page(), and is valid only as long as this
            // owner.
            std::unique_ptr<QWidget> page;
            mw::ListPage* list = nullptr;
            // Wrapped in QByteArray to compare the characters; == on two char pointers would
            // compare addresses.
            if (QByteArray(kind) == "activity") {
                auto* p = new mw::ActivityReport;
                list = p->page();
                page.reset(p);
            } else {
                auto* p = new mw::TillsReport;
                list = p->page();
                page.reset(p);
            }
            page->show();
            QVERIFY(QTest::qWaitFor([&] { return list->status() != mw::ListPage::Status::Loading; }, 5000));
            QCOMPARE(list->status(), mw::ListPage::Status::Failed);
            auto* message = mwtest::child<QLabel>(page.get(), "errorRetryMessage");
            QVERIFY(message);
            const QString lead =
                QByteArray(kind) == "activity" ? "Could not load activity.\n" : "Could not load tills.\n";
            QCOMPARE(message->text(), lead + "Missing permission: See reports, profit and the activity log");
            // Plain text keeps markup in a message from being rendered.
            QCOMPARE(message->textFormat(), Qt::PlainText);
        }
    }

    // Each row is one run of metaText(): the JSON stored with a log entry and the detail text
    // expected from it.
    void metaText_data() {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("text");
        // The discount of 0 is left out, so only the invoice and the total remain.
        QTest::newRow("invoice and a real total") << R"({"invoice":"INV-00012","total":1250.0,"discount":0})"
                                                  << "INV-00012 · total " + mw::formatMoney(1250);
        QTest::newRow("a discount above 0")
            << R"({"total":10,"discount":2.5})"
            << "total " + mw::formatMoney(10) + " · discount " + mw::formatMoney(2.5);
        QTest::newRow("negative delta") << R"({"delta":-3})"
                                        << "-3";
        QTest::newRow("positive delta") << R"({"delta":2})"
                                        << "+2";
        // Unlike a discount, a delta of zero is still written, and without a sign.
        QTest::newRow("zero delta") << R"({"delta":0})"
                                    << "0";
        QTest::newRow("reason") << R"({"reason":"Broken seal"})"
                                << "\"Broken seal\"";
        // The keys are given in exactly the reverse of the expected order, so the sequence can't
        // simply follow the input.
        QTest::newRow("every piece in order")
            << R"({"reason":"r","variance":-1.5,"delta":1.25,"amount":5,"discount":1,"refund":4.0,"total":9,"invoice":"I"})"
            << "I · total " + mw::formatMoney(9) + " · refund " + mw::formatMoney(4) + " · discount " +
                   mw::formatMoney(1) + " · " + mw::formatMoney(5) + " · +" + mw::formatDecimal(1.25) +
                   " · variance " + mw::formatMoney(-1.5) + " · \"r\"";
        QTest::newRow("nulls are left out") << R"({"invoice":null,"total":null,"reason":null})"
                                            << "";
        QTest::newRow("null meta") << "null"
                                   << "";
        QTest::newRow("unknown keys only") << R"({"opening_float":20.0})"
                                           << "";
    }
    void metaText() {
        QFETCH(QString, meta);
        QFETCH(QString, text);
        QCOMPARE(ActivityReportState::metaText(Json::parse(meta.toStdString())), text);
    }

    // A stock change in a shop that writes "," for its decimals reads with the shop's mark, never
    // the point of the number's stored form ("+50.0").
    void metaTextInACommaShop() {
        const mw::MoneyFormat saved = mw::MoneyFormat::current();
        mw::MoneyFormat comma;
        comma.decimalSeparator = QStringLiteral(",");
        comma.groupSeparator = QStringLiteral(".");
        mw::MoneyFormat::setCurrent(comma);
        // The texts are collected first and compared only after the saved format is back: a
        // failing QCOMPARE returns at once, and would leave the comma format set for the tests
        // that follow.
        const QStringList texts{ActivityReportState::metaText(Json::parse(R"({"delta":50.0})")),
                                ActivityReportState::metaText(Json::parse(R"({"delta":-2.5})")),
                                ActivityReportState::metaText(Json::parse(R"({"delta":1250.75})"))};
        mw::MoneyFormat::setCurrent(saved);
        QCOMPARE(texts, (QStringList{"+50", "-2,5", "+1.250,75"}));
    }

    void activityRowWording() {
        // No user reads as "System", and no approver means no pill.
        const LogCard system = ActivityReportState::buildRow(
            Json::parse(R"({"action":"expense.create","user":null,"approver":null,"meta":{"amount":12.5},
                            "created_at":"2026-12-14T09:05:00.000000Z"})"));
        QCOMPARE(system.title, "Expense added" + dot() + "System");
        QCOMPARE(system.icon, mw::DashboardIcons::History);
        QCOMPARE(system.detail, mw::formatMoney(12.5));
        QVERIFY(system.pill.isEmpty());
        // 09:05 UTC is 14:05 in Karachi, five hours ahead, so the time is compared only when the
        // tests run in that zone.
        if (qgetenv("TZ") == "Asia/Karachi")
            QCOMPARE(system.time, QStringLiteral("Dec 14, 14:05"));
        // An unreadable timestamp gives an empty time and leaves the rest of the row intact; the
        // name keeps its tags as literal characters.
        const LogCard approved = ActivityReportState::buildRow(
            Json::parse(R"({"action":"sale.return","user":{"name":"<b>Sam</b>"},"approver":{"name":"Mona"},
                            "meta":null,"created_at":"garbage"})"));
        QCOMPARE(approved.title, "Return" + dot() + "<b>Sam</b>");
        QCOMPARE(approved.pill, QStringLiteral("Approved by Mona"));
        QCOMPARE(approved.pillColour, mw::toneColor(mw::Tone::brand));
        QCOMPARE(approved.time, QString());
        // Labels need the exact action: a bare "sale." prefix and a capital "Sale.create" both
        // fall back to "Other change".
        for (const auto& [action, label] :
             std::vector<std::pair<const char*, const char*>>{{"sale.create", "Sale"},
                                                              {"shift.open", "Till opened"},
                                                              {"cash.out", "Cash paid out"},
                                                              {"user.pin_set", "Manager PIN set"},
                                                              {"sale.", "Other change"},
                                                              {"Sale.create", "Other change"},
                                                              {"made.up", "Other change"}})
            QCOMPARE(ActivityReportState::actionLabel(QString::fromLatin1(action)),
                     QString::fromLatin1(label));
    }

    void tillPill_data() {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<bool>("danger");
        // Ends in a comma so that a variance can follow it; the row without one chops that comma
        // off to keep the JSON valid.
        const QString closed = R"("closed_at":"2026-12-14T18:00:00.000000Z","counted_cash":10.0,)";
        QTest::newRow("open with sales")
            << R"({"closed_at":null,"variance":null,"summary":{"sales_count":4}})"
            << "Still open" << false;
        QTest::newRow("balanced") << "{" + closed + R"("variance":0.0})"
                                  << "Balanced" << false;
        QTest::newRow("closed without a variance") << "{" + closed.chopped(1) + "}"
                                                   << "Balanced" << false;
        QTest::newRow("null variance") << "{" + closed + R"("variance":null})"
                                       << "Balanced" << false;
        // A surplus is coloured as danger just like a shortage; only a difference of zero, or none
        // recorded, is balanced.
        QTest::newRow("over") << "{" + closed + R"("variance":2.5})"
                              << "Over " + mw::formatAmount(2.5) << true;
        // The word carries the sign, so -4 is written as "Short" with a positive 4.
        QTest::newRow("short") << "{" + closed + R"("variance":-4})"
                               << "Short " + mw::formatAmount(4) << true;
    }
    void tillPill() {
        QFETCH(QString, shift);
        QFETCH(QString, pill);
        QFETCH(bool, danger);
        const LogCard card = TillsReportState::buildRow(Json::parse(shift.toStdString()));
        QCOMPARE(card.pill, pill);
        QCOMPARE(card.pillColour, mw::toneColor(danger ? mw::Tone::danger : mw::Tone::success));
        // The detail mentions a counted figure exactly when the till's JSON has one, which leaves
        // it out for the open till.
        QCOMPARE(card.detail.contains(QStringLiteral("counted")),
                 shift.contains(QStringLiteral("counted_cash")));
    }

    void tillFigures() {
        const LogCard card = TillsReportState::buildRow(Json::parse(
            R"({"cashier":"Ayesha","opened_at":"not a time","closed_at":"2026-12-14T18:00:00.000000Z",
                "counted_cash":1345.0,"variance":-5.0,
                "summary":{"sales_count":3,"net_sales":1250.0,"expected_cash":1350.0}})"));
        // An opening time that can't be read leaves the title ending in the separator.
        QCOMPARE(card.title, "Ayesha" + dot());
        // Amounts as the shop writes money, whether they come as numbers or decimal texts.
        QCOMPARE(card.detail, "3 sales" + dot() + "net " + mw::formatMoney(1250) + dot() + "expected " +
                                  mw::formatMoney(1350) + dot() + "counted " + mw::formatMoney(1345));
        QCOMPARE(card.pill, "Short " + mw::formatAmount(5));
        const LogCard texts = TillsReportState::buildRow(Json::parse(
            R"({"cashier":"Ayesha","opened_at":null,"closed_at":"2026-12-14T18:00:00.000000Z",
                "counted_cash":"11320.0","variance":0,
                "summary":{"sales_count":41,"net_sales":"36686.2","expected_cash":null}})"));
        // Decimal strings are formatted like numbers, and a null expected cash reads as zero.
        QCOMPARE(texts.detail, "41 sales" + dot() + "net " + mw::formatMoney(36686.2) + dot() + "expected " +
                                   mw::formatMoney(0) + dot() + "counted " + mw::formatMoney(11320));
    }
};

MIRROWEN_QTEST_MAIN(ActivityTillsReportsTest)
#include "tst_ActivityTillsReports.moc"
