// The expenses page through the widgets against the real backend on a fixed clock: the month
// bar and its presets, adding, editing and deleting by a role that holds the expenses action
// keys (and nothing for one that does not), what the form sends, a refusal under the form, a
// failed load with Retry, and the export with its cells safe for a spreadsheet.
#include "screens/reports/ReportTestShop.h"
#include "support/QtTestRegistry.h"

#include "app/widgets/forms/DatePicker.h"
#include "i18n/MoneyFormat.h"
#include "screens/reports/expenses/ExpenseDialog.h"
#include "screens/reports/expenses/ExpensesScreen.h"
#include "screens/reports/ranges/MonthRangeBar.h"
#include "screens/reports/ranges/RangeChip.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using mw::Json;

namespace {

// Gathers the texts in the order findChildren meets the labels, so first() and last() in the tests
// lean on the cards being built from top to bottom.
QStringList cardTitles(QWidget* root) {
    QStringList out;
    for (auto* label : root->findChildren<QLabel*>("expenseTitle"))
        out << mwtest::shownText(label->text());
    return out;
}

// Runs parallel to cardTitles: entry n of both lists belongs to the same card as long as each card
// makes one title and one subtitle.
QStringList cardSubtitles(QWidget* root) {
    QStringList out;
    for (auto* label : root->findChildren<QLabel*>("expenseSubtitle"))
        out << mwtest::shownText(label->text());
    return out;
}

// Types through key events rather than setText, so the field sees the same input a cashier would
// give it. The clear comes first because keyClicks adds to what is already there.
void clearAndType(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Presses Save and waits until the dialog closes or shows the server's message.
void save(QDialog* d) {
    // The outcome of the wait is dropped on purpose: after five seconds this simply returns, and
    // the caller's own checks must tell a closed dialog from a refused one. The dialog has to
    // outlive its closing, since the wait reads it again after the click.
    QTest::mouseClick(mwtest::child<QPushButton>(d, "expense_ok"), Qt::LeftButton);
    (void)QTest::qWaitFor(
        [d] { return !d->isVisible() || mwtest::child<QLabel>(d, "expenseError")->isVisible(); }, 5000);
}

// Reads what the backend holds, not what the screen shows. The span is the whole of 2026, wider
// than the screen's own month, so a row stored with a wrong day of that year would still be
// counted.
Json expenses(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/expenses?from=2026-01-01&to=2026-12-31")["data"];
}

}  // namespace

class ExpensesScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

  private slots:
    // Set before the first test runs. The export helper is given the same home_, so the directory
    // a file is saved to and the one it is looked for in must stay the same.
    void initTestCase() { qputenv("USERPROFILE", home_.path().toUtf8()); }
    // The answers are static and would outlast the test that set them. Qt runs cleanup after a
    // failed test as well, so a canned date cannot reach the next one.
    void cleanup() { mw::DatePicker::setAnswers({}, {}); }

    void monthPresetsOnAnyDay_data();
    void monthPresetsOnAnyDay();
    void aRoleWithTheActionKeysAddsEditsAndDeletes();
    void aRoleWithoutThemOnlyReadsAndExports();
    void aFailedLoadOffersRetryAndARefusalStaysInTheForm();
    void theDateReadsInTheInterfaceLanguage();
};

// Each row gives a moment, a preset and the two dates expected from them. The preset travels as an
// int and is cast back to the enum in the test, and the moments are at 15:30 so that a time of day
// is there to be carried along or dropped.
void ExpensesScreenTest::monthPresetsOnAnyDay_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(15, 30)); };
    const int thisMonth = int(mw::MonthRangeBar::Preset::ThisMonth);
    const int lastMonth = int(mw::MonthRangeBar::Preset::LastMonth);
    const int days30 = int(mw::MonthRangeBar::Preset::Last30Days);
    // The month so far: it ends on the day of the clock, 14 December, and not on the 31st.
    QTest::newRow("this month") << at(2026, 12, 14) << thisMonth << QDate(2026, 12, 1) << QDate(2026, 12, 14);
    // The 31st has no counterpart in February, so this row fails if the range is found by moving
    // the day itself back a month. The end must be the month's real last day, the 29th in 2028.
    QTest::newRow("last month, leap year")
        << at(2028, 3, 31) << lastMonth << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("last month, plain year")
        << at(2027, 3, 31) << lastMonth << QDate(2027, 2, 1) << QDate(2027, 2, 28);
    // January steps back over the year's edge: 9 January 2027 gives the whole of December 2026.
    QTest::newRow("last month in January")
        << at(2027, 1, 9) << lastMonth << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    // Thirty days are counted back from the end date, and November has 30, so 14 December gives 14
    // November. Both ends belong to the range, which makes 31 dates in it.
    QTest::newRow("30 days") << at(2026, 12, 14) << days30 << QDate(2026, 11, 14) << QDate(2026, 12, 14);
}

// presetRange is static and takes the moment as an argument, so this needs neither the fixed clock
// nor a backend.
void ExpensesScreenTest::monthPresetsOnAnyDay() {
    QFETCH(QDateTime, now);
    QFETCH(int, preset);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const mw::DateRange range = mw::MonthRangeBar::presetRange(mw::MonthRangeBar::Preset(preset), now);
    QCOMPARE(range.from.date(), from);
    QCOMPARE(range.to.date(), to);
    // Last month ends at midnight at the start of its last day, so the 15:30 of the moment passed
    // in must not leak into the range. The other presets are held to their dates alone.
    if (preset == int(mw::MonthRangeBar::Preset::LastMonth))
        QCOMPARE(range.to.time(), QTime(0, 0));
}

void ExpensesScreenTest::aRoleWithTheActionKeysAddsEditsAndDeletes() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    // The two view keys open the page, the other three each allow one action. The viewer's test
    // below has reports.view alone and sees the list without the actions.
    env.addRole("Bookkeeper", Json::array({"reports.view", "expenses.view", "expenses.create",
                                           "expenses.edit", "expenses.delete"}));
    env.addUser("keeper", "Bookkeeper");
    // A category stored before, no longer among the choices.
    env.call("POST", "/expenses",
             Json{{"expense_date", "2026-12-03"},
                  {"category", "Old stall fee"},
                  {"amount", 15},
                  {"paid_by", "bank"}});
    // Signed in before the screen is built, and after the old row is stored, so the first load
    // already finds that row.
    env.signInAs("keeper");
    mw::ExpensesScreen screen;
    screen.resize(1000, 640);
    screen.show();
    // Before the first load ends there is nothing to add to or export.
    QVERIFY(!screen.addButton()->isVisible());
    // The two buttons wait differently: adding is hidden until the load ends, while export stays
    // in sight but disabled.
    QVERIFY(!screen.exportButton()->isEnabled());
    QVERIFY(mwtest::waitLoaded(&screen));
    // The exact address proves the default range, the first of the month to the clock's today, and
    // the count of 1 proves that showing the page loads it once.
    QCOMPARE(env.calls().count("GET", "/expenses?from=2026-12-01&to=2026-12-14"), 1);
    QCOMPARE(mwtest::shownText(screen.bar()->rangeButton()->text()),
             QString("Dec 1, 2026 \u2013 Dec 14, 2026"));
    QVERIFY(screen.findChild<mw::RangeChip*>("monthPreset_this")->isSelected());
    QVERIFY(screen.addButton()->isVisible());
    // The row was sent without a note, and the subtitle then ends after the payment method. The
    // card says "Bank" where the dialog further down says "Bank transfer" for the same stored key.
    QCOMPARE(cardSubtitles(&screen), QStringList{"2026-12-03  \u00B7  " + mw::tr("Bank")});

    // Added with a comma-and-point amount, a date from the calendar and a note of blanks.
    mw::DatePicker::setAnswers([](QDate, QDate, QDate) { return std::optional<QDate>(QDate(2026, 12, 10)); },
                               {});
    // Set up before the click that opens the dialog, because the handler has to be waiting when
    // the dialog appears. ran() afterwards tells a dialog that never came from one whose checks
    // passed.
    auto add = mwtest::whenModal<QDialog>([](QDialog* d) {
        QCOMPARE(mwtest::shownText(mwtest::child<QPushButton>(d, "expenseDate")->text()),
                 QString("Mon, 14 Dec 2026"));
        // This click gets the answer set above in place of a calendar, so the button must go from
        // the clock's Monday the 14th to Thursday the 10th at once.
        QTest::mouseClick(mwtest::child<QPushButton>(d, "expenseDate"), Qt::LeftButton);
        QCOMPARE(mwtest::shownText(mwtest::child<QPushButton>(d, "expenseDate")->text()),
                 QString("Thu, 10 Dec 2026"));
        // Chosen by its stored key and not by its label, so the choice does not hang on the
        // wording or the language of the list.
        auto* paid = mwtest::child<QComboBox>(d, "expensePaidBy");
        paid->setCurrentIndex(paid->findData("mobile_wallet"));
        // The same amount in both ways of writing it: where the comma is the decimal sign the
        // point groups thousands, and either text must be stored as 1234.5.
        clearAndType(mwtest::child<QLineEdit>(d, "expenseAmountEdit"),
                     mwtest::commaShopRun() ? "1.234,50" : "1,234.50");
        clearAndType(mwtest::child<QLineEdit>(d, "expenseNoteEdit"), "   ");
        QVERIFY2(mwtest::whyTextClipped(d).isEmpty(), qPrintable(mwtest::whyTextClipped(d)));
        // A double click, and then the click inside save, press the button more than once for one
        // expense. The single POST counted below shows that the repeats send nothing.
        QTest::mouseDClick(mwtest::child<QPushButton>(d, "expense_ok"), Qt::LeftButton);
        save(d);
    });
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(env.calls().count("POST", "/expenses"), 1);
    QVERIFY(mwtest::waitLoaded(&screen));
    Json stored = expenses(env);
    QCOMPARE(stored.size(), std::size_t(2));
    // Picked by date, since this test does not rely on the order in which the backend lists the
    // rows.
    const Json added = stored[0]["expense_date"] == "2026-12-10" ? stored[0] : stored[1];
    QCOMPARE(added["amount"].get<double>(), 1234.5);
    // The three blanks typed as a note are stored as no note at all, not as an empty or blank
    // text.
    QVERIFY(added["note"].is_null());
    // The dialog's category was left alone, so Rent is what a new expense starts with.
    QCOMPARE(added["category"], Json("Rent"));
    QCOMPARE(added["paid_by"], Json("mobile_wallet"));
    // The card of 10 December comes first although its row was stored last: the cards run from the
    // newest expense date down. The edit and delete steps below count on that order.
    QCOMPARE(cardTitles(&screen).first(),
             mw::tr("Rent") + " \u00B7 " + mw::MoneyFormat::current().format(1234.5));
    QCOMPARE(cardSubtitles(&screen).first(), "2026-12-10  \u00B7  " + mw::tr("Mobile wallet"));

    // Editing the old row keeps its category, as it keeps its payment method.
    // Read inside, compared after: the dialog is saved whatever it shows.
    QString category, categoryShown, paidByShown;
    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // The data is what would be sent and the text is what is shown. Both must be the old
        // category, or saving would quietly move the expense to one of the current choices.
        category = mwtest::child<QComboBox>(d, "expenseCategory")->currentData().toString();
        categoryShown = mwtest::child<QComboBox>(d, "expenseCategory")->currentText();
        paidByShown = mwtest::child<QComboBox>(d, "expensePaidBy")->currentText();
        // Typed with a blank on either side; the stored note below is "stall", so the ends are
        // trimmed.
        clearAndType(mwtest::child<QLineEdit>(d, "expenseNoteEdit"), " stall ");
        save(d);
    });
    // The last edit button belongs to the oldest card, the row of 3 December.
    QTest::mouseClick(screen.findChildren<QToolButton*>("expenseEdit").last(), Qt::LeftButton);
    QVERIFY2(edit.ran() && edit.failure().isEmpty(), qPrintable(edit.failure()));
    QCOMPARE(category, QString("Old stall fee"));
    QCOMPARE(categoryShown, QString("Old stall fee"));
    QCOMPARE(paidByShown, mw::tr("Bank transfer"));
    QVERIFY(mwtest::waitLoaded(&screen));
    stored = expenses(env);
    const Json old = stored[0]["expense_date"] == "2026-12-03" ? stored[0] : stored[1];
    QCOMPARE(old["category"], Json("Old stall fee"));
    QCOMPARE(old["note"], Json("stall"));
    QCOMPARE(old["paid_by"], Json("bank"));

    // A refused delete says why and leaves the list as it was.
    env.calls().failing = {"DELETE /expenses/"};
    QTest::mouseClick(screen.findChildren<QToolButton*>("expenseDelete").first(), Qt::LeftButton);
    QVERIFY(mwtest::waitSnack(&screen, "connection lost"));
    // Both sides are checked: the backend still has the two rows, and the screen has not taken the
    // card away ahead of the reply.
    QCOMPARE(expenses(env).size(), std::size_t(2));
    QCOMPARE(screen.findChildren<QLabel*>("expenseTitle").size(), 2);
    env.calls().failing.clear();

    // Deleted at once.
    QTest::mouseClick(screen.findChildren<QToolButton*>("expenseDelete").first(), Qt::LeftButton);
    // No dialog marks the end of a delete, so the backend is polled until the row is gone. Only
    // then does waiting for the reload and counting the cards mean anything.
    QTRY_COMPARE(expenses(env).size(), std::size_t(1));
    QVERIFY(mwtest::waitLoaded(&screen));
    QCOMPARE(screen.findChildren<QLabel*>("expenseTitle").size(), 1);
}

void ExpensesScreenTest::aRoleWithoutThemOnlyReadsAndExports() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.addRole("Viewer", Json::array({"reports.view"}));
    env.addUser("viewer", "Viewer");
    // The category starts with an equals sign and the note with a minus, two openings a
    // spreadsheet would read as a formula.
    env.call("POST", "/expenses",
             Json{{"expense_date", "2026-12-05"},
                  {"category", "=HYPERLINK(\"x\")"},
                  {"amount", 12.5},
                  {"paid_by", "cash"},
                  {"note", "-1 for the till"}});
    env.signInAs("viewer");
    mw::ExpensesScreen screen;
    screen.resize(1000, 640);
    screen.show();
    QVERIFY(mwtest::waitLoaded(&screen));
    QCOMPARE(cardTitles(&screen).size(), 1);
    QVERIFY(!screen.addButton()->isVisible());
    // The row buttons are not built at all for this role, hence the null lookups, whereas the add
    // button exists and is hidden.
    QVERIFY(!screen.findChild<QToolButton*>("expenseEdit"));
    QVERIFY(!screen.findChild<QToolButton*>("expenseDelete"));
    QVERIFY(screen.exportButton()->isEnabled());
    // The first entry handed back is the file's name and the CSV's own lines follow it, which is
    // why the lines are compared from index 1.
    const QStringList lines = mwtest::exportCsvLines(screen.exportButton(), home_);
    QVERIFY2(lines.value(0).startsWith("expenses-"), qPrintable(lines.value(0)));
    // Both texts get an apostrophe in front. The category also holds quotes, so its cell is
    // wrapped in quotes with the inner ones doubled; the note needs no wrapping. The payment
    // method goes out as its stored key.
    QCOMPARE(lines.mid(1), (QStringList{"Date,Category,Amount,Paid by,Note",
                                        "2026-12-05,\"'=HYPERLINK(\"\"x\"\")\",12.5,cash,'-1 for the till"}));
}

void ExpensesScreenTest::aFailedLoadOffersRetryAndARefusalStaysInTheForm() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    env.calls().failing = {"GET /expenses"};
    mw::ExpensesScreen screen;
    screen.resize(1000, 640);
    screen.show();
    // waitLoaded is satisfied when the load has ended, also when it ended in failure, so what the
    // page shows has to be checked separately.
    QVERIFY(mwtest::waitLoaded(&screen));
    QCOMPARE(screen.findChild<QLabel*>("errorRetryMessage")->text(),
             QString("Could not load expenses.\nconnection lost"));
    QVERIFY(!screen.addButton()->isVisible());
    env.calls().failing.clear();
    QTest::mouseClick(screen.findChild<QPushButton*>("errorRetryButton"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&screen));
    // The retry succeeds with no rows. An empty period is a good load, so the add button comes
    // back, unlike after the failure above.
    QCOMPARE(screen.findChild<QLabel*>("emptyStateTitle")->text(), mw::tr("No expenses in this period"));
    QVERIFY(screen.addButton()->isVisible());

    // An empty amount goes as 0: the backend refuses it and the form keeps what was typed.
    auto refused = mwtest::whenModal<QDialog>([](QDialog* d) {
        // The note is typed only so that there is something to lose; the amount is left empty to
        // bring on the refusal.
        clearAndType(mwtest::child<QLineEdit>(d, "expenseNoteEdit"), "van hire");
        save(d);
        QVERIFY(d->isVisible());
        QVERIFY(!mwtest::child<QLabel>(d, "expenseError")->text().isEmpty());
        QCOMPARE(mwtest::child<QLineEdit>(d, "expenseNoteEdit")->text(), QString("van hire"));
        // A refused form stays open, so it is closed by Cancel to let the click that opened it
        // come to its end.
        QTest::mouseClick(mwtest::child<QPushButton>(d, "expense_cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QVERIFY2(refused.ran() && refused.failure().isEmpty(), qPrintable(refused.failure()));
    QCOMPARE(expenses(env).size(), std::size_t(0));
    // Checked on the form's body directly as well: an empty amount becomes the number 0, not null
    // or an empty text.
    const Json body = mw::ExpenseDialog::bodyOf(mw::ExpenseForm{QDate(2026, 12, 1), "Rent", "", "", "cash"});
    QCOMPARE(body["amount"].get<double>(), 0.0);
}

// The date button names the day and month in Urdu, not in the machine's English.
void ExpensesScreenTest::theDateReadsInTheInterfaceLanguage() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // The language is set before the dialog is built. The row carries no payment method and no
    // note, so the dialog must also open on a row without those fields.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");
    const Json row{{"id", 1}, {"expense_date", "2026-12-10"}, {"category", "Rent"}, {"amount", 5}};
    mw::ExpenseDialog dialog(row, {"Rent"});
    const QString shown = mwtest::shownText(mwtest::child<QPushButton>(&dialog, "expenseDate")->text());
    // English is put back before the checks, because a failing check leaves the function at once
    // and the tests after it would run in Urdu.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
    QVERIFY2(!shown.contains(QRegularExpression("[A-Za-z]")), qPrintable(shown));
    // The year and day are expected in Western digits; only the names change with the language.
    QVERIFY2(shown.contains("2026") && shown.contains("10"), qPrintable(shown));
}

MIRROWEN_QTEST_MAIN(ExpensesScreenTest)
#include "tst_ExpensesScreen.moc"
