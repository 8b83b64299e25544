// The till's small dialogs through their widgets: the options picker with its group rules,
// the serial number and the quantity questions.
#include "app/theme/Theme.h"
#include "i18n/MoneyFormat.h"
#include "screens/checkout/cart/QuantityDialog.h"
#include "screens/checkout/cart/SerialNumberDialog.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using mw::Json;

namespace {

// Builds an option group in the shape the picker reads, naming each option after its id: {12, 1.5}
// becomes "Opt12" with a price_delta of 1.5. maxChoices is Json so that a caller can pass nullptr
// for no limit or Json(2) for at most two.
Json group(std::int64_t id, const std::string& name, bool required, bool multi, Json maxChoices,
           std::vector<std::pair<std::int64_t, double>> options) {
    Json list = Json::array();
    for (auto [optionId, delta] : options)
        list.push_back(
            Json{{"id", optionId}, {"name", "Opt" + std::to_string(optionId)}, {"price_delta", delta}});
    return Json{{"id", id},
                {"name", name},
                {"required", required},
                {"multi", multi},
                {"max_choices", maxChoices},
                {"options", list}};
}

// Acts on the modal dialog once it is shown; a check that failed inside leaves no dialog open.
void whenModal(std::function<void(QWidget*)> act) {
    // The timer only fires once an event loop runs, and that is the loop of the dialog the caller
    // opens next. So whenModal has to be called just before the blocking call, never after it. act
    // may capture the caller's locals by reference, since the caller is still waiting in that call
    // when act runs.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
        // A failed QVERIFY returns only from the function it stands in, so control gets here even
        // when act stopped halfway. Rejecting a dialog that is still open ends its loop; otherwise
        // the test would hang.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}

// Logs the name and returns null when the child is missing. clickIfThere passes over a null, but
// callers that use the result directly need the name to exist.
template <typename T>
T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A missing button means no click. The dialog then stays open, whenModal rejects it, and the test
// fails on the result instead of waiting for ever.
void clickIfThere(QWidget* w, const char* name) {
    if (auto* b = child<QPushButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Keeps the order of the list, so comparing ids also checks the order in which options come back.
std::vector<std::int64_t> ids(const std::vector<Json>& options) {
    std::vector<std::int64_t> out;
    for (const Json& o : options)
        out.push_back(o["id"].get<std::int64_t>());
    return out;
}

}  // namespace

// The first test drives the picker's state object without a window. The others open the real
// dialogs through their blocking functions: whenModal queues the clicks and typing, the function
// opens the dialog and runs them, and its return value is checked afterwards. Text read from
// widgets is copied into locals, because the widgets belong to a dialog that has ended by then.
class CartDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before the first test. The theme is set on the application, so it covers the
    // dialogs opened later.
    void initTestCase() {
        mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en")));
    }

    void pickerStartsAndTaps() {
        // One group of each kind the checks need: a required single choice, an optional single
        // choice and a required multi choice.
        mw::OptionPickerDialogState s({group(1, "Size", true, false, nullptr, {{11, 0}, {12, 1}}),
                                       group(2, "Sauce", false, false, nullptr, {{21, 0}, {22, 0}}),
                                       group(3, "Extras", true, true, nullptr, {{31, 1}, {32, 2}})});
        // A required single choice starts on its first option and cannot be emptied.
        QVERIFY(s.isChosen(1, 11));
        s.tap(1, 11);
        QVERIFY(s.isChosen(1, 11));
        s.tap(1, 12);
        QVERIFY(s.isChosen(1, 12) && !s.isChosen(1, 11));
        // An optional single choice can be emptied again.
        s.tap(2, 21);
        // The second tap on the same option takes the choice back, which only the optional group
        // allows.
        s.tap(2, 21);
        QVERIFY(!s.isChosen(2, 21));
        // A required multi group starts empty and refuses "Add".
        QVERIFY(!s.submit());
        QCOMPARE(s.error().value_or(QString()), QStringLiteral("Please choose Extras."));
        // A tap clears the message; chosen options come out in option order, not tap order.
        s.tap(3, 32);
        QVERIFY(!s.error());
        s.tap(3, 31);
        const auto chosen = s.submit();
        QVERIFY(chosen);
        QCOMPARE(ids(*chosen), (std::vector<std::int64_t>{12, 31, 32}));
        // The chosen option comes back as the whole object it was given, not just its id. The
        // delta prints as 1.0 because it was stored as a double.
        QCOMPARE((*chosen)[0].dump(), std::string(R"({"id":12,"name":"Opt12","price_delta":1.0})"));
        // Option 12 adds 1, option 31 adds 1 and option 32 adds 2, which makes 4.
        QCOMPARE(s.optionExtrasTotal(), 4.0);
        // In a multi group a second tap removes the option, so its 2 comes off and 2 is left. The
        // state can still be changed after a successful submit.
        s.tap(3, 32);
        QCOMPARE(s.optionExtrasTotal(), 2.0);
    }

    void pickerDialogThroughWidgets() {
        const std::vector<Json> groups{
            group(1, "Size", true, false, nullptr, {{11, 0}, {12, 1.5}}),
            group(2, "Toppings", false, true, Json(2), {{21, 1}, {22, -1}, {23, 0.5}})};
        std::optional<std::vector<Json>> result;
        QString error, extras, chip, heading;
        // Starts as true so that the check below fails if the lambda stops before it has measured
        // the button.
        bool addMoved = true;
        whenModal([&](QWidget* d) {
            heading = child<QLabel>(d, "optionGroup_1")->text();
            chip = child<QPushButton>(d, "option_12")->text();
            clickIfThere(d, "option_21");
            clickIfThere(d, "option_22");
            // +1 and -1 cancel out: no extras line.
            QVERIFY(!child<QLabel>(d, "optionExtras")->isVisible());
            auto* add = child<QPushButton>(d, "option_add");
            // The place is taken in the dialog's coordinates, so a move of the window itself would
            // not count. It is measured while the extras line is still hidden.
            const QRect addAt(add->mapTo(d, QPoint(0, 0)), add->size());
            // The tap on a third topping is accepted; the limit of two is enforced only when Add
            // is clicked.
            clickIfThere(d, "option_23");
            clickIfThere(d, "option_add");  // three toppings, at most two
            error = child<QLabel>(d, "optionError")->text();
            // Taking off the +1 leaves -1 and +0.5, so the extras come to -0.5. The tap also hides
            // the error.
            clickIfThere(d, "option_21");
            QVERIFY(!child<QLabel>(d, "optionError")->isVisible());
            extras = child<QLabel>(d, "optionExtras")->text();
            // The extras line shown above Add left it where it was aimed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The layout requests have just been delivered, so this is the new position. Measured
            // earlier, it could equal the old one even if Add was about to move.
            addMoved = QRect(add->mapTo(d, QPoint(0, 0)), add->size()) != addAt;
            clickIfThere(d, "option_add");
        });
        result = mw::showOptionPicker(nullptr, QStringLiteral("Latte"), groups);
        // The star marks a group that needs a choice.
        QCOMPARE(heading, QStringLiteral("Size *"));
        QCOMPARE(chip, QStringLiteral("Opt12  +") + mw::formatMoney(1.5));
        QCOMPARE(error, QStringLiteral("Toppings: choose at most 2."));
        // The minus stands in front of the whole amount, currency included, so the expected text
        // is built from the positive 0.5.
        QCOMPARE(extras, QStringLiteral("Extras: -") + mw::formatMoney(0.5).remove(QLatin1Char('-')));
        QVERIFY2(!addMoved, "Add moved when the extras line appeared");
        QVERIFY(result);
        // Option 11 was never clicked; it is there because a required single choice starts on its
        // first option.
        QCOMPARE(ids(*result), (std::vector<std::int64_t>{11, 22, 23}));

        // Only optional groups, nothing chosen: an empty list; Cancel: nothing.
        const std::vector<Json> optional{group(2, "Toppings", false, true, nullptr, {{21, 1}})};
        whenModal([](QWidget* d) { clickIfThere(d, "option_add"); });
        result = mw::showOptionPicker(nullptr, QStringLiteral("Latte"), optional);
        // An empty list means the item is added without options, and no value means the question
        // was cancelled. Callers have to tell the two apart.
        QVERIFY(result && result->empty());
        whenModal([](QWidget* d) { clickIfThere(d, "option_cancel"); });
        QVERIFY(!mw::showOptionPicker(nullptr, QStringLiteral("Latte"), optional));
    }

    void serialDialog() {
        struct Case {
            const char* typed;
            bool enter;
            bool cancel;
            // No value stands for a dialog that gave no serial number, through Cancel or because
            // only blanks were typed.
            std::optional<QString> result;
        };
        const Case cases[] = {
            {"  SN-100 ", false, false, QStringLiteral("SN-100")},
            {"IMEI 3567", true, false, QStringLiteral("IMEI 3567")},
            {"   ", false, false, std::nullopt},
            {"SN-1", false, true, std::nullopt},
        };
        for (const Case& c : cases) {
            whenModal([&](QWidget* d) {
                auto* field = child<QLineEdit>(d, "serial_input");
                // The field has the focus as soon as the dialog opens, so typing can start without
                // a click first.
                QCOMPARE(d->focusWidget(), field);
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
                if (c.cancel)
                    clickIfThere(d, "serial_cancel");
                else if (c.enter)
                    QTest::keyClick(field, Qt::Key_Return);
                else
                    clickIfThere(d, "serial_ok");
            });
            // Outer blanks are cut off but inner ones stay, as in "IMEI 3567". For blanks alone
            // the answer is nothing, whether the dialog closed on OK or whenModal had to reject
            // it.
            QCOMPARE(mw::askSerialNumber(nullptr, QStringLiteral("Phone")), c.result);
        }
    }

    void quantityDialogs() {
        // The money format is shared by the whole process, so it is kept here and put back as the
        // last step.
        const mw::MoneyFormat saved = mw::MoneyFormat::current();
        QString unit;
        whenModal([&](QWidget* d) {
            unit = child<QLabel>(d, "quantityUnit")->text();
            QTest::keyClicks(child<QLineEdit>(d, "quantity_input"), QStringLiteral("0.3336"));
            clickIfThere(d, "quantity_ok");
        });
        // The quantity is rounded to thousandths: 0.3336 becomes 0.334.
        QCOMPARE(mw::askWeighedQuantity(nullptr, QStringLiteral("Cheese"), QStringLiteral("kg")),
                 std::optional<double>(0.334));
        QCOMPARE(unit, QStringLiteral("kg"));
        // Three ways to end up with no quantity: zero itself, a number that rounds to zero at
        // three decimals, and text that is no number.
        for (const char* typed : {"0", "0.0004", "abc"}) {
            whenModal([typed](QWidget* d) {
                QTest::keyClicks(child<QLineEdit>(d, "quantity_input"), QString::fromLatin1(typed));
                QTest::keyClick(child<QLineEdit>(d, "quantity_input"), Qt::Key_Return);
            });
            QVERIFY2(!mw::askWeighedQuantity(nullptr, QStringLiteral("Cheese"), QString()), typed);
        }

        // A comma-decimal shop: the line's quantity is offered in the shop's form and applied
        // unchanged; text that does not read changes nothing.
        mw::MoneyFormat comma;
        // Both marks are swapped together. With a point as the group mark, "1.125" would read as
        // 1125.
        comma.decimalSeparator = QStringLiteral(",");
        comma.groupSeparator = QStringLiteral(".");
        mw::MoneyFormat::setCurrent(comma);
        QString offered;
        whenModal([&](QWidget* d) {
            offered = child<QLineEdit>(d, "quantity_input")->text();
            clickIfThere(d, "quantity_ok");
        });
        // The offered text is confirmed untouched, so this checks the whole trip from 1.125 to
        // "1,125" and back without loss.
        QCOMPARE(mw::askLineQuantity(nullptr, QStringLiteral("Cheese"), 1.125), std::optional<double>(1.125));
        QCOMPARE(offered, QStringLiteral("1,125"));
        whenModal([](QWidget* d) {
            auto* field = child<QLineEdit>(d, "quantity_input");
            // The field opens with the line's quantity in it, so it is emptied to leave only the
            // unreadable text.
            field->clear();
            QTest::keyClicks(field, QStringLiteral("x"));
            clickIfThere(d, "quantity_ok");
        });
        QVERIFY(!mw::askLineQuantity(nullptr, QStringLiteral("Cheese"), 2));
        // The field holds a valid 2 here, so it is Cancel alone that makes the answer nothing.
        whenModal([](QWidget* d) { clickIfThere(d, "quantity_cancel"); });
        QVERIFY(!mw::askLineQuantity(nullptr, QStringLiteral("Cheese"), 2));
        mw::MoneyFormat::setCurrent(saved);
    }
};

MIRROWEN_QTEST_MAIN(CartDialogsTest)
#include "tst_CartDialogs.moc"
