// The screen-test kit itself: the seeded shop behind a real sign-in, the comma shop's money,
// acting inside modal dialogs, the snack bar and the pictures.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenChecks.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableModel.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/DatePicker.h"
#include "core/db/DataPaths.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A widget of the program's own kind that paints one text at a place inside it or past it.
class PaintedText : public QWidget {
  public:
    // The height is fixed so that the baseline, 6 px above the bottom, falls at 22; x may be
    // negative, and the text then starts outside the left edge.
    PaintedText(QString text, int x, QWidget* parent) : QWidget(parent), text_(std::move(text)), x_(x) {
        setFixedHeight(28);
    }

  protected:
    // Drawn straight with a painter, so no label or text property holds the words: a check has to
    // learn of them from the painting itself.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(x_, height() - 6, text_);
    }

  private:
    QString text_;
    int x_;
};

}  // namespace

// Each test makes its own environment or bare window. The look, the money format and the date
// picker's answers belong to the whole program, so a test that changes one puts it back at its
// end.
class ScreenKitTest : public QObject {
    Q_OBJECT

  private slots:
    void seededShopBehindRealSignIn();
    void everyTestStartsFromTheSeededShop();
    void moneyFollowsTheShopsSeparators();
    void actsInsideModalDialogs();
    void readsTheSnackBar();
    void datePickersKeepTheirBoundsAndCanBeAnswered();
    void theCheckSeesWhatAPersonCannotRead();
    void aRowHalfOutOfAListIsReadByScrolling();
    void aFieldsOwnTextMustFitAcross();
    void pointDecimalFigures_data();
    void pointDecimalFigures();
    void theCheckSeesPointDecimalsInACommaShop();
    void theCheckMeasuresALineInTheFaceThatDrawsIt();
    // Gives one row for each look; the test reads its row back with fetchLook().
    void writesOnePicturePerLook_data() { mwtest::addLookRows(); }
    void writesOnePicturePerLook();
    // The last picture leaves its look applied, so the default one is set again here.
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void ScreenKitTest::seededShopBehindRealSignIn() {
    // Encryption is asked for explicitly, because the first check reads the database file's raw
    // bytes.
    mwtest::ScreenTestEnv env({.encrypted = true});
    // The data folder holds what the program would write: an encrypted database.
    QFile file(QString::fromStdString(mw::databasePathOf(env.backend.dir.str())));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with this text, so its absence shows that the file on disk is not
    // an ordinary database.
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));

    env.signInAs("cashier");
    QCOMPARE(env.state().user().roleName(), QString("Cashier"));
    QVERIFY(env.state().user().hasPermission("pos.sell"));
    // The refusal matters as much as the grant above: a role holding every permission would pass
    // the first check alone.
    QVERIFY(!env.state().user().hasPermission("catalog.manage"));

    const mw::Json products = env.state().api().get("/products")["data"];
    QCOMPARE(products.size(), std::size_t(6));
    // Keyed by name, so the checks do not depend on the order of the reply.
    std::map<std::string, mw::Json> byName;
    for (const auto& p : products)
        byName[p["name"].get<std::string>()] = p;
    QCOMPARE(byName["Bread Loaf"]["stock_on_hand"].get<double>(), 40.0);
    QCOMPARE(byName["Orange Juice"]["stock_on_hand"].get<double>(), 0.0);
    QCOMPARE(byName["Croissant"]["reorder_level"].get<double>(), 5.0);
    // A product without a category gives null here, not an empty text.
    QCOMPARE(byName["Phone Charger"]["category"], mw::Json(nullptr));

    const mw::Json links = env.state().api().get("/product-modifiers")["data"];
    // The reply is an object keyed by product id, and JSON keys are text, hence to_string(). The
    // key must be there, since reading a missing one from a const Json is not allowed.
    QCOMPARE(links[std::to_string(env.shop().products.at("Cappuccino"))].size(), std::size_t(2));
    const mw::Json extras = env.state().api().get("/product-extras")["data"];
    QCOMPARE(extras[std::to_string(env.shop().products.at("Phone Charger"))]["track_serial"], mw::Json(true));

    // Starts false, so a list without any manager fails as well as a manager without a PIN.
    bool managerHasPin = false;
    const mw::Json users = env.call("GET", "/users")["data"];
    for (const auto& u : users)
        if (u["username"] == "manager")
            managerHasPin = u["has_pin"].get<bool>();
    QVERIFY(managerHasPin);
    QCOMPARE(env.call("GET", "/customers")["data"].size(), std::size_t(2));

    // Modules switched on later reach the signed-in state.
    env.setModules({"tables", "quick_tiles"});
    // Polled rather than read once, as the change reaches the signed-in state some time after the
    // call.
    QTRY_VERIFY(env.state().shop().hasModule("quick_tiles"));
}

// The seeded shop is copied for each test after the first: what one test writes never reaches
// the next, and every copy signs in as the first did.
void ScreenKitTest::everyTestStartsFromTheSeededShop() {
    const auto productNames = [](mwtest::ScreenTestEnv& env) {
        QStringList names;
        // Kept in a variable, since a loop over one part of a temporary reply would outlive the
        // reply.
        const mw::Json reply = env.call("GET", "/products");
        for (const auto& p : reply["data"])
            names << QString::fromStdString(p["name"].get<std::string>());
        // Sorted so that two shops compare equal whatever order they answer in.
        names.sort();
        return names;
    };
    // Outside the block, so the names outlive the first shop.
    QStringList seeded;
    {
        // The block ends this environment before the second is made, so the second starts after
        // the first has written and closed.
        mwtest::ScreenTestEnv first;
        seeded = productNames(first);
        QCOMPARE(seeded.size(), 6);
        // One product is added and one deleted below, so both kinds of leftover would show in the
        // second shop's names.
        first.addProduct({"Left by the first test", 1.0});
        first.call("DELETE", "/products/" + std::to_string(first.shop().products.at("Croissant")));
    }
    mwtest::ScreenTestEnv second;
    QCOMPARE(productNames(second), seeded);
    // A third shop, living only for this line, has to give the product the same id, so ids can be
    // relied on from one test to the next.
    QCOMPARE(second.shop().products.at("Croissant"), mwtest::ScreenTestEnv().shop().products.at("Croissant"));
    second.signInAs("manager");
    QCOMPARE(second.state().user().roleName(), QString("Manager"));
}

void ScreenKitTest::moneyFollowsTheShopsSeparators() {
    // The comma shop comes second, so the separators must change with the sign-in and not keep the
    // values the point shop set.
    for (const bool comma : {false, true}) {
        // Only the separators matter here, so the shop is made without modules and catalogue.
        mwtest::ScreenTestEnv env({.commaDecimal = comma, .modules = {}, .seedCatalog = false});
        env.signInAs("owner");
        // formatMoney() takes no format argument and uses the one in force for the whole program.
        // Besides the separators, the symbol and its side differ: 1234.5 is "$1,234.50" in one
        // shop and "1.234,50 €" in the other.
        QCOMPARE(mw::formatMoney(1234.5), comma ? QString("1.234,50 €") : QString("$1,234.50"));
        // Compared as an optional, so a text that cannot be parsed fails the test instead of
        // reading as 0.
        QCOMPARE(mw::parseMoney(comma ? "12,5" : "12.5"), std::optional<double>(12.5));
    }
}

void ScreenKitTest::actsInsideModalDialogs() {
    QWidget host;
    host.show();
    // Armed before the question is asked, because question() returns only when the box has been
    // answered.
    auto clickYes =
        mwtest::whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QCOMPARE(QMessageBox::question(&host, "Delete", "Delete it?"), QMessageBox::Yes);
    QVERIFY(clickYes.ran());
    QVERIFY(clickYes.failure().isEmpty());

    // A dialog of another type than asked for is reported, not acted on blindly.
    auto wrong = mwtest::whenModal<QInputDialog>([](QInputDialog*) {});
    // The watcher above leaves the box alone, so something else must close it or exec() would not
    // return.
    auto closer = mwtest::rejectNextModal();
    QMessageBox box(QMessageBox::Information, "Note", "Hello", QMessageBox::Ok, &host);
    box.exec();
    // It has run even though its action was not called: meeting the wrong dialog counts as a run
    // with a failure.
    QVERIFY(wrong.ran());
    // The failure names the type that was found, which tells the reader which dialog was in the
    // way.
    QVERIFY(wrong.failure().contains("QMessageBox"));
}

void ScreenKitTest::datePickersKeepTheirBoundsAndCanBeAnswered() {
    QWidget host;
    host.show();
    const QDate first(2020, 1, 1), last(2030, 12, 31);

    // An initial day outside the bounds opens at the nearest end; the chosen day comes back.
    auto pick = mwtest::whenModal<QDialog>([&](QDialog* dialog) {
        auto* calendar = mwtest::child<QCalendarWidget>(dialog, "datePickerCalendar");
        QCOMPARE(calendar->minimumDate(), first);
        QCOMPARE(calendar->maximumDate(), last);
        // The initial day passed below, 1 January 2040, is past the upper bound, so the calendar
        // opens at 31 December 2030.
        QCOMPARE(calendar->selectedDate(), last);
        // A day inside the bounds and different from the one preselected, so the result can only
        // come from this choice.
        calendar->setSelectedDate(QDate(2026, 3, 9));
        mwtest::click(dialog, "datePicker_ok");
    });
    // The lambda's checks run inside this call, while the picker is open.
    QCOMPARE(mw::DatePicker::pickDate(&host, first, last, QDate(2040, 1, 1)),
             std::optional(QDate(2026, 3, 9)));
    QVERIFY(pick.failure().isEmpty());

    // A range picked back to front comes back in order; a cancelled picker answers nothing.
    auto range = mwtest::whenModal<QDialog>([&](QDialog* dialog) {
        // From is set to the 20th and To to the 2nd; the picker must give back the 2nd as start
        // and the 20th as end.
        mwtest::child<QCalendarWidget>(dialog, "dateRangeFrom")->setSelectedDate(QDate(2026, 5, 20));
        mwtest::child<QCalendarWidget>(dialog, "dateRangeTo")->setSelectedDate(QDate(2026, 5, 2));
        mwtest::click(dialog, "dateRangePicker_ok");
    });
    const auto picked =
        mw::DatePicker::pickDateRange(&host, first, last, {QDate(2026, 5, 1), QDate(2026, 5, 31)});
    QVERIFY(range.failure().isEmpty());
    // Checked before the arrow is used below, as an empty optional must not be read.
    QVERIFY(picked);
    QCOMPARE(picked->start, QDate(2026, 5, 2));
    QCOMPARE(picked->end, QDate(2026, 5, 20));
    auto cancel = mwtest::rejectNextModal();
    // The initial day is a valid one, so an empty answer can only come from the cancelling.
    QVERIFY(!mw::DatePicker::pickDate(&host, first, last, QDate(2026, 1, 1)));

    // Tests answer the pickers without a calendar.
    mw::DatePicker::setAnswers([](QDate, QDate, QDate) { return std::optional(QDate(2026, 2, 2)); }, {});
    // No modal watcher is armed for this call: had the picker opened, the test would wait in it.
    // The initial day is invalid and does not matter, as the answer function ignores its
    // arguments.
    QCOMPARE(mw::DatePicker::pickDate(&host, first, last, QDate()), std::optional(QDate(2026, 2, 2)));
    // The answers are static and would otherwise reply to pickers in later tests.
    mw::DatePicker::setAnswers({}, {});
}

void ScreenKitTest::readsTheSnackBar() {
    QWidget window;
    // The bar is asked for through a child widget, so it has to be found from anywhere inside the
    // window.
    auto* inner = new QLabel("x", &window);
    window.show();
    mw::SnackBar::show(inner, "Sale held.");
    // Shown while the first message is still up, so it waits its turn: the first is the one to be
    // read and 1 stays queued.
    mw::SnackBar::show(inner, "Sent to the kitchen.");
    QVERIFY(mwtest::waitSnack(inner, "Sale held."));
    QCOMPARE(mw::SnackBar::of(inner).queued(), 1);
}

void ScreenKitTest::theCheckSeesWhatAPersonCannotRead() {
    // Urdu runs right to left and in another script than English, so text left untranslated stands
    // out.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");
    // Its amounts are written as a point shop writes them.
    const mw::MoneyFormat saved = mw::MoneyFormat::current();
    mw::MoneyFormat::setCurrent(mw::MoneyFormat());
    QWidget window;
    window.resize(500, 420);
    auto* column = new QVBoxLayout(&window);
    // Whole: a painted text inside its box, a label and a button the layout gives room.
    column->addWidget(new PaintedText(QStringLiteral("12,500"), 4, &window));
    column->addWidget(new QLabel(mw::tr("Cancel"), &window));
    column->addWidget(new QPushButton(mw::tr("Add"), &window));
    // The amount column is wide enough for "1,234.50" at the window's full width; the second half
    // of the test makes the table narrower and the amount longer.
    mw::RecordTable* table =
        new mw::RecordTable({mw::RecordTableColumn(mw::tr("Name"), 1),
                             mw::RecordTableColumn(mw::tr("Amount"), 1, Qt::AlignRight | Qt::AlignVCenter)},
                            {{mw::RecordTableCell("Tea"), mw::RecordTableCell("1,234.50")}}, {}, 36, &window);
    column->addWidget(table);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Sizes are given out by the layouts later, through events, so the check has to wait for them
    // or it would measure old geometry.
    mwtest::settleLayouts();
    // The clean window comes first: it proves that the findings below come from what is added and
    // not from the check itself.
    QVERIFY2(mwtest::unreadableTexts(&window, true).isEmpty(),
             qPrintable(mwtest::unreadableTexts(&window, true).join(QLatin1Char('\n'))));

    // Cut: a text painted past the widget's edge and one elided, a button past the window, a
    // figure column narrower than its amount, English and a join of two words in Urdu.
    auto* past = new PaintedText(QStringLiteral("Rs 10,000"), -30, &window);
    past->setObjectName(QStringLiteral("axis"));
    // The ellipsis is already in the string, just as elided text reaches the painter, so there is
    // room for it and only the character gives it away.
    auto* elided = new PaintedText(QString::fromUtf8("1 lotes caducad\u2026"), 4, &window);
    elided->setObjectName(QStringLiteral("chip"));
    column->addWidget(past);
    column->addWidget(elided);
    // Given as plain text and not through mw::tr(), so it stays English under the Urdu look.
    auto* english = new QLabel(QStringLiteral("Cancel"), &window);
    english->setObjectName(QStringLiteral("english"));
    column->addWidget(english);
    // Both halves are properly translated; what is to be found is that they were put together in
    // code.
    auto* joined = new QLabel(mw::tr("Add") + QLatin1Char(' ') + mw::tr("Cancel"), &window);
    joined->setObjectName(QStringLiteral("joined"));
    column->addWidget(joined);
    auto* outside = new QPushButton(mw::tr("Add"), &window);
    outside->setObjectName(QStringLiteral("outside"));
    // Not added to the layout, which would move it back inside: its top at 440 lies below the 420
    // px the window was given.
    outside->setGeometry(20, 440, 120, 40);
    // A child made after its window is on screen stays hidden until shown; those added to the
    // layout are shown by it.
    outside->show();
    // 120 px shared by two columns leaves the longer amount below no room.
    table->setFixedWidth(120);
    table->model()->setRows({{mw::RecordTableCell("Tea"), mw::RecordTableCell("1,234,567.50")}});
    mwtest::settleLayouts();
    const QStringList found = mwtest::unreadableTexts(&window, true);
    const QString all = found.join(QLatin1Char('\n'));
    // Each entry is the object's name, its text and the start of the reason, so a finding for the
    // wrong reason does not pass. The table's entry checks its name alone.
    for (const QString& expected : {QStringLiteral("axis \"Rs 10,000\" — its ink"),
                                    QString::fromUtf8("chip \"1 lotes caducad\u2026\" — is drawn elided"),
                                    QStringLiteral("outside — stands outside its window"),
                                    QStringLiteral("english \"Cancel\" — is shown in English"),
                                    QStringLiteral("joined \"") + mw::tr("Add") + QLatin1Char(' ') +
                                        mw::tr("Cancel") + QStringLiteral("\" — joins two translations"),
                                    QStringLiteral("recordTable: ")})
        QVERIFY2(all.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + all));
    mw::MoneyFormat::setCurrent(saved);
    mwtest::applyLook({});
}

void ScreenKitTest::aRowHalfOutOfAListIsReadByScrolling() {
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");
    // Ten rows of 30 px with three and a half in view: the fourth is cut through its text by
    // the viewport's bottom edge.
    QListWidget list;
    list.setObjectName(QStringLiteral("rows"));
    // Scrolling by pixels lets the list stop half way through a row, as the offset of 15 below
    // needs; by items it would only stop at row edges.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // An item made with the list as its parent adds itself to it and is owned by it. The texts run
    // from "1,250" to "10,250", so a finding names its row.
    for (int i = 0; i < 10; ++i)
        (new QListWidgetItem(QStringLiteral("%1,250").arg(i + 1), &list))->setSizeHint(QSize(120, 30));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // 105 is three and a half rows of 30; the frame's width is added at top and bottom because
    // resize() includes it.
    list.resize(220, 105 + 2 * list.frameWidth());
    mwtest::settleLayouts();
    // Makes sure nothing else, such as a horizontal scroll bar, has taken height; the row
    // arithmetic rests on exactly 105.
    QCOMPARE(list.viewport()->height(), 105);
    const auto found = [&] { return mwtest::unreadableTexts(&list, true).join(QLatin1Char('\n')); };
    // The user scrolls the row in: down at the top, either way half way, up at the end.
    for (const int at : {0, 15, list.verticalScrollBar()->maximum()}) {
        // At 0 the fourth row, 90 to 120, is cut at 105. At 15 the view is 15 to 120, so that row
        // is whole and the first is cut. At the end, 300 - 105 = 195, the seventh row, 180 to 210,
        // is cut at the top.
        list.verticalScrollBar()->setValue(at);
        QVERIFY2(found().isEmpty(), qPrintable(QStringLiteral("at %1: %2").arg(at).arg(found())));
    }
    // Without its scroll bar the list is a fixed box, and the cut row cannot be read.
    list.verticalScrollBar()->setValue(0);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mwtest::settleLayouts();
    // Back at the top, "4,250" is the row cut at 105, and now nothing offers to bring it into
    // view.
    QVERIFY2(found().contains(QStringLiteral("rows \"4,250\" — its ink")), qPrintable(found()));
    mwtest::applyLook({});
}

void ScreenKitTest::aFieldsOwnTextMustFitAcross() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Far wider than 90 px and well within 400, the two widths the fields below are given.
    const QString longText = QStringLiteral("Search by name, barcode or maker");
    // Makes a named field of fixed width, so the layout cannot widen it and hide the cut.
    const auto field = [&](const char* name, int width) {
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(width);
        column->addWidget(edit);
        return edit;
    };
    // A placeholder is the program's own text and cannot be scrolled by the user, so a cut one has
    // to be reported.
    field("hint", 90)->setPlaceholderText(longText);
    field("roomyHint", 400)->setPlaceholderText(longText);
    QLineEdit* fixed = field("fixed", 90);
    fixed->setText(longText);
    // Being read-only is all that sets this field apart from the "typed" one, and it decides
    // whether the cut text is reported.
    fixed->setReadOnly(true);
    // Typed by the user: it scrolls inside the field as every field does.
    field("typed", 90)->setText(longText);
    auto* spin = new QSpinBox(&window);
    // The range comes before the value, because a spin box limits its value to the range and the
    // default one ends at 99.
    spin->setRange(0, 10000000);
    spin->setSuffix(QStringLiteral(" pieces"));
    spin->setValue(1234567);
    spin->setFixedWidth(70);
    column->addWidget(spin);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    mwtest::settleLayouts();
    const QString all = mwtest::unreadableTexts(&window, false).join(QLatin1Char('\n'));
    // Qt gives a spin box's inner line edit this object name, and its text includes the suffix, so
    // the number and its unit have to fit together.
    for (const QString& expected :
         {QStringLiteral("hint \"") + longText, QStringLiteral("fixed \"") + longText,
          QStringLiteral("qt_spinbox_lineedit \"1234567 pieces\"")})
        QVERIFY2(all.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + all));
    // The space and quote after the name match the way a finding begins, so the bare word
    // elsewhere in the text does not count.
    for (const char* whole : {"roomyHint", "typed"})
        QVERIFY2(!all.contains(QString::fromLatin1(whole) + QStringLiteral(" \"")), qPrintable(all));
}

// Each row gives a text and the figures that must be picked out of it as written with a decimal
// point. Rows with an empty list are look-alikes that must be left alone.
void ScreenKitTest::pointDecimalFigures_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("stock") << "161.5" << QStringList{"161.5"};
    QTest::newRow("sold, a whole one written as a real") << "Bread (sold 1.0)" << QStringList{"1.0"};
    QTest::newRow("rate") << "Reduced (17.0%)" << QStringList{"17.0"};
    // The sign is not part of the figure returned.
    QTest::newRow("a sign before it") << "-0.25 left" << QStringList{"0.25"};
    QTest::newRow("amount in a point shop's form") << "1,234.50" << QStringList{"1,234.50"};
    // Three digits after the point could be a thousands group, but no group follows a lone zero,
    // so this is a decimal.
    QTest::newRow("three decimals after a zero") << "0.125 kg" << QStringList{"0.125"};
    // A thousands group has at most three digits before its point; four make this a decimal.
    QTest::newRow("four whole digits") << "1234.567" << QStringList{"1234.567"};
    QTest::newRow("the shop's own form") << "17.949,95 € · 161,5 · 17,5%" << QStringList{};
    // Three digits after one to three others read as a group, so 1.250 is taken as one thousand
    // two hundred and fifty in the shop's own form.
    QTest::newRow("thousands group") << "1.250 vendidos, 12.345.678" << QStringList{};
    // Two points in one figure, without groups of three, mean it is no decimal; the version and
    // the address below follow the same rule.
    QTest::newRow("date") << "22.12.2026 09:02" << QStringList{};
    QTest::newRow("version") << "Version 1.4.2" << QStringList{};
    QTest::newRow("address") << "127.0.0.1:8080" << QStringList{};
    // A letter, a hash or a hyphen joined to the figure makes it part of a code.
    QTest::newRow("codes") << "BRD-1.5 · v2.1 · #4.5 · 3.5-A" << QStringList{};
    // No digit follows these points, so they end sentences.
    QTest::newRow("a sentence's full stop") << "Sold 3. Left 2." << QStringList{};
}

void ScreenKitTest::pointDecimalFigures() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // The whole list is compared, so an extra figure fails just as a missing one does.
    QCOMPARE(mwtest::pointDecimalFigures(text), found);
}

void ScreenKitTest::theCheckMeasuresALineInTheFaceThatDrawsIt() {
    // A Hindi word comes from the Devanagari face, whose line is lower than the Latin face's
    // that leads the font: a label as tall as the line Qt lays the word out in shows it whole,
    // one a pixel lower cuts it, and an English label keeps the Latin face's line.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "hi");
    QWidget window;
    window.resize(400, 200);
    auto* column = new QVBoxLayout(&window);
    // Both labels get the same theme font, so the only difference between them is the script and
    // with it the face that draws the text.
    const auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, &window);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(mw::ActiveTheme::get().textFont(mw::TextRole::BodySmall));
        column->addWidget(l);
        return l;
    };
    QLabel* hindi = label(QString::fromUtf8("कुल"), "hindi");
    QLabel* latin = label(QStringLiteral("Version 8.0"), "latin");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lays the word out in a box large enough not to limit it, which gives the height of the line
    // really drawn. fontMetrics().height(), used for the English label, speaks for the leading
    // face only.
    const int hindiLine =
        hindi->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, hindi->text()).height();
    // Exactly as tall as its line, the tightest size that must still pass.
    hindi->setFixedHeight(hindiLine);
    latin->setFixedHeight(latin->fontMetrics().height());
    mwtest::settleLayouts();
    QVERIFY2(mwtest::unreadableTexts(&window, false).isEmpty(),
             qPrintable(mwtest::unreadableTexts(&window, false).join(QLatin1Char('\n'))));
    // One pixel less must be reported for both, which fixes the limit from either side.
    hindi->setFixedHeight(hindiLine - 1);
    latin->setFixedHeight(latin->fontMetrics().height() - 1);
    mwtest::settleLayouts();
    const QString found = mwtest::unreadableTexts(&window, false).join(QLatin1Char('\n'));
    QVERIFY2(found.contains(QStringLiteral("hindi \"")) && found.contains(QStringLiteral("latin \"")),
             qPrintable(found));
    mwtest::applyLook({});
}

void ScreenKitTest::theCheckSeesPointDecimalsInACommaShop() {
    const mw::MoneyFormat saved = mw::MoneyFormat::current();
    mw::MoneyFormat comma;
    // Comma for decimals and point for groups, so a point before decimals is the wrong form in
    // this shop.
    comma.decimalSeparator = QStringLiteral(",");
    comma.groupSeparator = QStringLiteral(".");
    mw::MoneyFormat::setCurrent(comma);
    QWidget window;
    window.resize(500, 420);
    auto* column = new QVBoxLayout(&window);
    // Names a widget and hands it back, so it can be named inside the addWidget() call.
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    column->addWidget(named(new QLabel(QStringLiteral("On hand: 161.5"), &window), "label"));
    column->addWidget(named(new PaintedText(QStringLiteral("17.75 sold"), 4, &window), "painted"));
    auto* taxes = new QComboBox(&window);
    // The figure is in the second entry while the first is the one selected, so the check has to
    // read the whole list of choices and not only the text on show.
    taxes->addItems({QStringLiteral("Shop default"), QStringLiteral("Reduced (17.5%)")});
    column->addWidget(named(taxes, "taxes"));
    // A table's figures live in its cells and not in a label, which makes it a separate way for
    // the text to reach the check.
    column->addWidget(named(new mw::RecordTable({mw::RecordTableColumn(QStringLiteral("Stock"), 1)},
                                                {{mw::RecordTableCell("2.5")}}, {}, 36, &window),
                            "stock"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    mwtest::settleLayouts();
    const QString all = mwtest::unreadableTexts(&window, false).join(QLatin1Char('\n'));
    // One finding for each kind of widget, each ending with the bare figure: "17.5" without its
    // percent sign, "161.5" without the words before it.
    for (const char* expected :
         {"label \"On hand: 161.5\" — writes 161.5", "painted \"17.75 sold\" — writes 17.75",
          "taxes \"Reduced (17.5%)\" — writes 17.5", "\"2.5\" — writes 2.5"})
        QVERIFY2(all.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + " not in:\n" + all));
    // The same figures in a point shop are its own form.
    mw::MoneyFormat::setCurrent(mw::MoneyFormat());
    // The window is not rebuilt, so the only change is the format in force; the check must read it
    // at the time it is called.
    QVERIFY2(mwtest::whyPointDecimals(&window).isEmpty(),
             qPrintable(mwtest::whyPointDecimals(&window).join('\n')));
    mw::MoneyFormat::setCurrent(saved);
}

void ScreenKitTest::writesOnePicturePerLook() {
    // Pictures are written only when the run asks for them, so an ordinary run reports these rows
    // as skipped.
    if (!mwtest::shotsWanted())
        QSKIP("no pictures in this run");
    const mwtest::Look look = mwtest::fetchLook();
    // The direction belongs to the whole application, so this shows that fetching the look has
    // also applied it.
    QCOMPARE(qApp->layoutDirection(), look.language == "ur" ? Qt::RightToLeft : Qt::LeftToRight);
    QLabel label(look.language == "ur" ? QString::fromUtf8("خوش آمدید") : QString("Welcome"));
    label.resize(200, 60);
    label.show();
    // The picture is filed under the group, the name and the look, so the rows do not share one
    // file.
    const QString path = mwtest::saveScreenshot(&label, "kit", "label", look);
    QVERIFY(!path.isEmpty());
    // The size of a file that does not exist is 0, so this catches a missing picture as well as an
    // empty one.
    QVERIFY(QFileInfo(path).size() > 0);
}

MIRROWEN_QTEST_MAIN(ScreenKitTest)
#include "tst_ScreenKit.moc"
