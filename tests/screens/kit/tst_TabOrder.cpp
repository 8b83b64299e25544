// Tab follows the eye over every dialog with inputs and the settings page: from the first
// control shown, Tab visits each shown, enabled control once, each brought into view, top to bottom and along
// a row from the leading side (right to left in Urdu); a picture's buttons are reached where they are drawn,
// so a value typed after each Tab lands in the field shown next (never one field late).
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/SellScreenActions.h"

#include "app/kit/ApprovalPrompt.h"
#include "app/kit/ListPage.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/lists/SectionTabs.h"
#include "documents/ExportFormatDialog.h"
#include "documents/PdfShareDialog.h"
#include "documents/ReceiptDialog.h"
#include "screens/backoffice/lists/NamedListScreen.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/RecipeEditor.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/suppliers/PayablesScreen.h"
#include "screens/backoffice/suppliers/SupplierEditor.h"
#include "screens/backoffice/suppliers/SupplierMoneyDialog.h"
#include "screens/checkout/cart/QuantityDialog.h"
#include "screens/checkout/cart/SerialNumberDialog.h"
#include "screens/checkout/complete/SaleCompleteDialog.h"
#include "screens/checkout/customers/CustomerPickerDialog.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/held/HeldSalesDialog.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/openbill/KitchenNoteDialog.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/tables/TablesScreen.h"
#include "screens/checkout/till/CashMovementDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/till/TillReportDialog.h"
#include "screens/checkout/warranty/WarrantyCheckScreen.h"
#include "screens/reports/expenses/ExpenseDialog.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"
#include "screens/settings/staff/UsersPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <functional>

using mw::Json;

// Named, not anonymous: the screen tests build in unity batches.
namespace tabtest {

// Where a control is shown: its box in the dialog or page and, for one inside a scrolling area,
// its box inside each area, from the outermost in. An area is one place in the one around it.
QList<QRect> placeOf(QWidget* widget, QWidget* root) {
    QList<QRect> levels;
    // The box to measure next: the control itself until a scrolling area is met, then that area. A
    // field in one scrolling area gives two boxes, the area in the root and then the field in the
    // area; a field in none gives one.
    QWidget* inner = widget;
    for (QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget()) {
        auto* scroll = qobject_cast<QAbstractScrollArea*>(p);
        // An area's scroll bars are its children but not its viewport's, so a widget among them is
        // not measured as content. It also keeps mapTo() valid, which needs the viewport to be an
        // ancestor.
        if (scroll && scroll->viewport()->isAncestorOf(widget)) {
            // Relative to the viewport, so the box moves with scrolling and can have a negative
            // top. The walk goes outwards, so prepending leaves the outermost box first.
            levels.prepend(QRect(inner->mapTo(scroll->viewport(), QPoint(0, 0)), inner->size()));
            inner = scroll;
        }
    }
    // Added whether or not an area was met, so the list is never empty and its first box is in the
    // root's coordinates.
    levels.prepend(QRect(inner->mapTo(root, QPoint(0, 0)), inner->size()));
    return levels;
}

// Whether a is shown before b: wholly above it, or level with it and nearer the leading side.
bool shownBefore(const QList<QRect>& a, const QList<QRect>& b, bool rightToLeft) {
    // Boxes are compared from the outermost in, and the first level that differs decides. Two
    // fields of one scrolling area are equal at level 0, so their boxes inside the area settle it
    // at level 1.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QRect x = a[i];
        const QRect y = b[i];
        if (x == y)
            continue;
        // Boxes sharing even one pixel row count as level. A control 30 high at y 10 has its
        // bottom at 39: one starting at 40 comes after it, while for one starting at 39 the side
        // decides. The relation can run in a circle when a tall control stands beside two rows, so
        // it suits comparing pairs and must not be given to std::sort.
        if (x.bottom() < y.top())
            return true;
        if (y.bottom() < x.top())
            return false;
        // Right to left compares right edges, so of two fields ending at 300 and 600 the second
        // comes first. Equal edges give false both ways, and neither is then before the other.
        return rightToLeft ? x.right() > y.right() : x.left() < y.left();
    }
    // Reached when the shared levels are all equal, as for a control compared with itself. False
    // in both directions means no order is claimed, so no step is faulted.
    return false;
}

// Names a control in messages by class and object name. An unnamed one borrows its parent's name
// with a slash after it, so an unnamed QLineEdit inside "price" reads "QLineEdit price/". Null is
// accepted and reads "nothing".
QString nameOf(const QWidget* w) {
    if (!w)
        return QStringLiteral("nothing");
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
        name = w->parentWidget()->objectName() + QStringLiteral("/");
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// A button of an exclusive group that is not checked is reached with the arrow keys, as a
// radio button is, not with Tab.
bool arrowedTo(const QWidget* w) {
    // A checked button returns false here and so stays a Tab stop. Of three exclusive buttons with
    // the second checked, only the second is expected.
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || !button->isCheckable() || button->isChecked())
        return false;
    // Exclusivity has two sources in Qt: autoExclusive() among the buttons of one parent, or a
    // QButtonGroup, whose members may have different parents.
    return button->autoExclusive() || (button->group() && button->group()->exclusive());
}

// Tests the Tab bit rather than one policy, so StrongFocus and WheelFocus pass and ClickFocus does
// not. A widget with a focus proxy hands its focus on, so it is left out and the proxy is judged
// by itself.
bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !arrowedTo(w);
}

// The controls Tab should stop at: shown, enabled, taking Tab focus; a scrolling body's own
// frame is none of them.
QList<QWidget*> expectedStops(QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisible() is false on a tab page not chosen but true for a control merely scrolled
        // away, so the latter is still expected and Tab must bring it into view. Only QScrollArea
        // is left out: lists and tables are other scroll area classes and remain stops.
        if (w->isWindow() || !w->isVisible() || !w->isEnabled() || !takesTab(w) ||
            qobject_cast<QScrollArea*>(w))
            continue;
        out.append(w);
    }
    return out;
}

// Where a control lies out of view: a scrolling body around it that does not show its middle
// (a field whose frame's foot is under the body's edge still shows what is typed).
QString whereOutOfView(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* scroll = qobject_cast<const QScrollArea*>(p)) {
            const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            // In a viewport 400 high, a field 40 high at y 370 has its centre at 389 and passes;
            // at y 385 the centre is 404 and it is reported. The walk goes on outwards after a
            // pass, so nested bodies must each show the centre.
            if (!scroll->viewport()->rect().contains(shown.center()))
                return QStringLiteral("at %1,%2 %3x%4 of %5's %6x%7")
                    .arg(shown.x())
                    .arg(shown.y())
                    .arg(shown.width())
                    .arg(shown.height())
                    .arg(scroll->objectName())
                    .arg(scroll->viewport()->width())
                    .arg(scroll->viewport()->height());
        }
    return {};
}

// Presses Tab from the first field round the chain and checks each step against the places;
// empty when all is well, else what went wrong.
QString whyTabStrays(QWidget* root) {
    const bool rtl = root->isRightToLeft();
    // Taken once, before a key is pressed. A control that appears during the walk is therefore
    // reported as a stop that was not expected, and one that goes away as never reached.
    const QList<QWidget*> stops = expectedStops(root);
    if (stops.isEmpty())
        return QStringLiteral("no control takes Tab");
    // The start is found by place, not by the order of creation or by where the dialog puts its
    // focus on opening.
    QWidget* first = nullptr;
    for (QWidget* w : stops)
        if (!first || shownBefore(placeOf(w, root), placeOf(first, root), rtl))
            first = w;
    QWidget* window = root->window();
    // The Tab reason makes the field react as it would to the key. The window's focusWidget() is
    // read here and below because it is known even when the window is not the active one.
    first->setFocus(Qt::TabFocusReason);
    if (window->focusWidget() != first)
        return QStringLiteral("the first field %1 takes no focus").arg(nameOf(first));

    QList<QWidget*> visited{first};
    QStringList problems;
    // A bound on the presses, so a broken chain cannot loop for ever. With 5 stops a good chain
    // needs 5 presses, four moves and the return to the first; the loop allows 8.
    for (int step = 0; step <= stops.size() + 2; ++step) {
        QWidget* from = window->focusWidget();
        // A real key press goes through the control's own key handling, so a text box that keeps
        // Tab for itself shows up as one Tab stays in. Calling the focus functions directly would
        // miss that.
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        // With a single stop, staying put is the right result; with more it is a problem. Either
        // way further presses would change nothing.
        if (now == from) {
            if (stops.size() > 1)
                problems << QStringLiteral("Tab stays in %1").arg(nameOf(from));
            break;
        }
        // Comes before the check for the end of the round, so the first field is looked at too,
        // when Tab returns to it.
        if (const QString where = whereOutOfView(now); !where.isEmpty())
            problems << QStringLiteral("Tab lands on %1 out of view (%2)").arg(nameOf(now), where);
        // Back at the first field the ring is closed; outside the root the page's part of the
        // chain is over. Neither case adds the control to the visited list.
        if (now == first || !root->isAncestorOf(now))
            break;
        // A ring that closes on a middle control would never come back to the first. The walk ends
        // here, and the stops outside that ring are then listed as never reached.
        if (visited.contains(now)) {
            problems << QStringLiteral("%1 is visited twice").arg(nameOf(now));
            break;
        }
        visited.append(now);
    }
    for (QWidget* w : stops)
        if (!visited.contains(w))
            problems << QStringLiteral("%1 is never reached").arg(nameOf(w));
    // The opposite check to the one above: it catches, for example, a scrolling body whose own
    // frame takes Tab, or an unchecked button of an exclusive group.
    for (QWidget* w : visited)
        if (!stops.contains(w))
            problems << QStringLiteral("Tab stops at %1, which takes no input").arg(nameOf(w));
    // Each step goes on down the page.
    QWidget* previous = nullptr;
    // Places are measured now, after the walk, rather than as each control was visited. Tabbing
    // scrolls the page, so boxes taken at different moments could not be compared. Only neighbours
    // in the walk are compared, not the return from last to first.
    for (QWidget* w : visited) {
        if (previous && shownBefore(placeOf(w, root), placeOf(previous, root), rtl))
            problems << QStringLiteral("Tab goes back from %1 to %2").arg(nameOf(previous), nameOf(w));
        previous = w;
    }
    // The empty string is what check() takes as a pass, so the order of the visits is added only
    // when something is wrong.
    if (problems.isEmpty())
        return {};
    QStringList order;
    for (QWidget* w : visited)
        order << nameOf(w);

    return problems.join(QStringLiteral("; ")) + QStringLiteral("\n  Tab visits: ") +
           order.join(QStringLiteral(", "));
}

// The seeded supplier, with an order open.
std::int64_t g_supplier = 0;

// What the dialogs checked in one row found wrong, and how many were checked.
QStringList g_problems;
// Counted so that a row in which nothing opened cannot pass on an empty problem list. Both globals
// are reset at the start of each row in dialogs().
int g_checked = 0;

bool anyLoading(QWidget* root) {
    // findChildren() leaves out the root itself, so a root that is a list page is added by hand
    // below.
    QList<mw::ListPage*> pages = root->findChildren<mw::ListPage*>();
    if (auto* self = qobject_cast<mw::ListPage*>(root))
        pages << self;
    // A list on a tab not shown loads when its tab is chosen.
    for (const mw::ListPage* page : pages)
        if (page->isVisible() && page->status() == mw::ListPage::Status::Loading)
            return true;
    return false;
}

// Waits until what the root loads has come and been laid out: no list loading and no widget
// made for a while. A person's first Tab comes well after that.
void waitSettled(QWidget* root) {
    QElapsedTimer clock;
    clock.start();
    // No widget count matches -1, so the first pass cannot be quiet. Two quiet passes must then
    // follow, which makes the shortest wait three passes of 10 ms.
    qsizetype widgets = -1;
    int quiet = 0;
    // After 5 seconds the wait ends without a report, and the Tab check runs on what is shown by
    // then.
    while (quiet < 2 && clock.elapsed() < 5000) {
        QTest::qWait(10);
        const qsizetype now = root->findChildren<QWidget*>().size();
        // A loading list or a changed widget count puts the tally back to 0, so the two quiet
        // passes must come one after the other.
        quiet = !anyLoading(root) && now == widgets ? quiet + 1 : 0;
        widgets = now;
    }
}

// Problems are collected, not asserted: this often runs from a timer inside a dialog's event loop,
// where a failed QVERIFY would leave only this function. dialogs() fails the row at the end with
// the whole list.
void check(QWidget* root, const QString& what) {
    ++g_checked;
    waitSettled(root);
    const QString why = whyTabStrays(root);
    if (!why.isEmpty())
        g_problems << what + QStringLiteral(": ") + why;
}

void closeDialog(QWidget* dialog) {
    auto* d = qobject_cast<QDialog*>(dialog);
    if (!d) {
        dialog->close();
        return;
    }
    // reject() can be overridden to refuse. If the dialog is still visible, done() is called
    // directly, since exec() would not return while it stays open.
    d->reject();
    if (d->isVisible())
        d->done(QDialog::Rejected);  // one that only its own button ends
}

using Prepare = std::function<void(QWidget* dialog)>;

// A check waiting for its dialog to open.
struct Pending {
    QString what;
    // A guarded pointer, because the timer's life ends elsewhere: by deleteLater() once it has
    // found its dialog, by waitChecks() if it never does, or with the application. It reads null
    // after that.
    QPointer<QTimer> poll;
    // Set when the check begins, not when it ends. That is enough for waitChecks(): all runs on
    // one thread, so a waiter below on the stack goes on only after the check has returned.
    bool ran = false;
};
// Shared between this list and the timer's lambda, so clearing the list does not pull an entry
// from under a timer that is yet to be deleted.
std::vector<std::shared_ptr<Pending>> g_pending;

// Checks the Tab order of the next dialog that opens (after `prepare` has changed what it
// shows), then closes it.
void checkNextDialog(const QString& what, Prepare prepare = {}) {
    // Must be called before the dialog opens, as exec() blocks its caller. Ask for one dialog at a
    // time: two polls waiting together would both take the first dialog that appears.
    auto pending = std::make_shared<Pending>();
    pending->what = what;
    // The modal widget already up, or null. It lets an editor opened over a list page count as new
    // while the page beneath it does not.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // A timer still fires inside the dialog's own event loop, which is how the check gets to run
    // while the opening call is blocked.
    pending->poll = new QTimer(qApp);
    pending->poll->setInterval(10);
    QObject::connect(pending->poll, &QTimer::timeout, pending->poll, [pending, before, prepare] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == before)
            return;
        // Stopped before anything else, because the check spins the event loop and the 10 ms timer
        // would otherwise start it again inside itself. It is deleted later, not at once, since
        // its own slot is running.
        pending->poll->stop();
        pending->poll->deleteLater();
        pending->ran = true;
        // An exception must not travel through Qt's event loop. One thrown here, as by choose(),
        // becomes a problem of this row.
        try {
            if (prepare)
                prepare(dialog);
            check(dialog, pending->what);
        } catch (const std::exception& e) {
            g_problems << pending->what + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        // Reached after an exception too. If the dialog stayed open, the exec() that runs it would
        // never return and the test would hang.
        closeDialog(dialog);
    });
    pending->poll->start();
    g_pending.push_back(pending);
}

// Waits for the dialogs asked for to have opened and been checked; one that never opens is
// a fault of its own.
void waitChecks() {
    (void)QTest::qWaitFor(
        [] {
            for (const auto& pending : g_pending)
                if (!pending->ran)
                    return false;
            return true;
        },
        5000);
    // The result of the wait is dropped because this loop finds out which dialogs are missing and
    // names them.
    for (const auto& pending : g_pending) {
        if (pending->ran)
            continue;
        g_problems << pending->what + QStringLiteral(" never opened");
        // A poll left alive would seize the first dialog of a later row and report it under the
        // wrong name.
        delete pending->poll;
    }
    // With an empty list the wait ends at once, so a case may call this itself and dialogs() may
    // call it again.
    g_pending.clear();
}

// Runs the dialog as the program does and checks it.
void execChecked(QDialog& dialog, const QString& what, Prepare prepare = {}) {
    // The poll is set up first; exec() then returns once the check has closed the dialog.
    checkNextDialog(what, std::move(prepare));
    dialog.exec();
}

// A page shown as a window of its own.
void checkPage(QWidget& page, const QString& what) {
    // A page is not modal, so the poll would never find it; it is checked directly. The fixed size
    // keeps rows and scrolling alike from run to run.
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    check(&page, what);
}

// A settings list page, then its editor for a new record (after `prepare`).
template <class Page>
void checkListPage(const QString& what, Prepare prepare = {}) {
    Page page;
    // Set up before exec(), which blocks until the page.reject() in this lambda. The page is
    // captured by reference and outlives the call because exec() runs in this same function.
    auto checked = mwtest::whenModal([what, prepare, &page](QWidget*) {
        check(&page, what);
        // Asked for while the page is the active modal widget, so the poll passes over the page
        // and waits for the editor on top of it.
        checkNextDialog(what + QStringLiteral(" editor"), prepare);
        // The button is found by the end of its name, so pages can use their own prefixes. If no
        // visible one matches, no editor opens and waitChecks() reports that.
        for (QPushButton* button : page.template findChildren<QPushButton*>())
            if (button->objectName().endsWith(QStringLiteral("Add")) && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        // The editor must be checked and closed before the page beneath it is rejected.
        waitChecks();
        page.reject();
    });
    page.exec();
}

// Picks a combo box entry by its data, as a user would. A missing box or entry throws, which
// checkNextDialog() turns into a problem, so the form is not checked in the wrong state without
// notice.
void choose(QWidget* dialog, const char* comboName, const QVariant& data) {
    auto* box = mwtest::child<QComboBox>(dialog, comboName);
    if (!box || box->findData(data) < 0)
        throw std::runtime_error(std::string("no choice in ") + comboName);
    box->setCurrentIndex(box->findData(data));
    // setCurrentIndex() does not send activated(), which Qt keeps for a user's choice. It is sent
    // by hand so that a form listening for it changes its fields.
    emit box->activated(box->currentIndex());
    QApplication::processEvents();
}

template <class Screen>
void showScreen(Screen& screen) {
    screen.resize(1200, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Cases go on to use what the screen has loaded, such as the first product in its state, so
    // its lists must have arrived. No Tab check is made of the screen itself.
    waitSettled(&screen);
}

struct Case {
    const char* name;
    // Brings the dialogs up, each after a checkNextDialog, and waits until they are closed.
    std::function<void(mwtest::ScreenTestEnv& env)> open;
};

// Built once and kept, so an index stored by dialogs_data() means the same case in dialogs(). A
// new entry here gives two test rows, one for each language.
const std::vector<Case>& cases() {
    using Env = mwtest::ScreenTestEnv;
    static const std::vector<Case> all{
        // Catalogue.
        {"product",
         [](Env&) {
             mw::ProductsScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("new product"), [](QWidget* d) {
                 // The serial settings show the warranty field while the dialog is open.
                 QTest::mouseClick(mwtest::child<QCheckBox>(d, "track_serial"), Qt::LeftButton);
             });
             mwtest::click(&screen, "addProduct");
             // The screen is a local of this case, so the wait must end before the scope does;
             // otherwise the dialog could outlive the screen that opened it.
             waitChecks();
         }},
        {"stock adjustment",
         [](Env&) {
             mw::ProductsScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("adjust stock"));
             screen.openStockCorrection(screen.state().products.front());
         }},
        {"sizes and colours",
         [](Env&) {
             mw::ProductsScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("variants maker"));
             screen.openVariantsMaker();
         }},
        {"labels",
         [](Env&) {
             mw::ProductsScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("labels"));
             screen.openLabels();
         }},
        {"recipe",
         [](Env& env) {
             // Asked for before the call below, which hands back the editor's result and so does
             // not return until the dialog is closed.
             checkNextDialog(QStringLiteral("recipe editor"));
             (void)mw::showRecipeEditor(QStringLiteral("Cappuccino"),
                                        {mw::RecipeLine{env.shop().variants.at("Cheddar 200g"), 0.5}},
                                        env.shop().products.at("Cappuccino"), nullptr);
         }},
        {"category",
         [](Env&) {
             mw::NamedListScreen screen(QStringLiteral("categories"), QStringLiteral("Category"));
             showScreen(screen);
             checkNextDialog(QStringLiteral("new category"));
             screen.saveItem(std::nullopt);
         }},
        {"unit",
         [](Env&) {
             mw::NamedListScreen screen(QStringLiteral("uoms"), QStringLiteral("Unit"));
             showScreen(screen);
             checkNextDialog(QStringLiteral("new unit"));
             screen.saveItem(std::nullopt);
         }},
        {"vendor",
         [](Env&) {
             mw::NamedListScreen screen(QStringLiteral("vendors"), QStringLiteral("Vendor"));
             showScreen(screen);
             checkNextDialog(QStringLiteral("new vendor"));
             screen.saveItem(std::nullopt);
         }},
        // Purchasing and suppliers.
        {"new purchase order",
         [](Env&) {
             mw::PurchaseOrdersScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("new order"), [](QWidget* d) {
                 // Lines added while it is open take their places in the chain.
                 for (const char* product : {"Cheddar 200g", "Croissant"}) {
                     auto* products = mwtest::child<QComboBox>(d, "poProduct");
                     products->setCurrentIndex(products->findText(QString::fromLatin1(product)));
                     emit products->activated(products->currentIndex());
                     mwtest::child<QLineEdit>(d, "poQty")->setText(QStringLiteral("2"));
                     mwtest::click(d, "poAddLine");
                 }
                 QApplication::processEvents();
             });
             mwtest::click(&screen, "newOrderButton");
             waitChecks();
         }},
        {"low stock",
         [](Env&) {
             mw::PurchaseOrdersScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("low stock"));
             mwtest::click(&screen, "lowStockButton");
             waitChecks();
         }},
        {"receive",
         [](Env&) {
             mw::PurchaseOrdersScreen screen;
             showScreen(screen);
             checkNextDialog(QStringLiteral("receive"));
             // A failed QVERIFY leaves only this lambda. The poll asked for above is then still
             // pending, and the waitChecks() in dialogs() reports it and deletes it.
             QVERIFY(mwtest::clickReceive(screen, 0));
             waitChecks();
         }},
        {"supplier",
         [](Env& env) {
             mw::SupplierEditor added(std::nullopt);
             execChecked(added, QStringLiteral("new supplier"));
             // The same editor is run a second time on a stored record, fetched from the seeded
             // shop, so both the empty and the filled form are checked.
             mw::SupplierEditor edited(
                 env.call("GET", "/supplier-accounts/" + std::to_string(g_supplier))["data"]);
             execChecked(edited, QStringLiteral("supplier"));
         }},
        {"supplier payment",
         [](Env&) {
             mw::SupplierMoneyDialog pay(g_supplier, false, 40);
             execChecked(pay, QStringLiteral("payment"));
             mw::SupplierMoneyDialog credit(g_supplier, true, 40);
             execChecked(credit, QStringLiteral("credit note"));
         }},
        {"payables",
         [](Env&) {
             mw::PayablesScreen payables;
             execChecked(payables, QStringLiteral("payables"));
         }},
        // Customers, expenses.
        {"customer",
         [](Env& env) {
             mw::CustomersScreen screen;
             showScreen(screen);
             {
                 // The three dialogs of this case come strictly one after another: each is asked
                 // for, opened and closed before the next request, so that no two polls wait
                 // together.
                 checkNextDialog(QStringLiteral("new customer"));
                 screen.saveCustomer(std::nullopt);
             }
             // The id belongs to a seeded customer, so lookups by it find a record; the other
             // values are made up here.
             const mw::Customer ayesha{
                 env.shop().customers.at("Ayesha Khan"), "Ayesha Khan", {}, {}, 100, 20, 0};
             {
                 checkNextDialog(QStringLiteral("ledger"));
                 screen.loadCustomerLedger(ayesha);
             }
             checkNextDialog(QStringLiteral("customer payment"));
             screen.recordCustomerPayment(ayesha, 20);
         }},
        {"customer picker",
         [](Env& env) {
             mw::CustomerPickerDialog picker(env.state().api());
             execChecked(picker, QStringLiteral("customer picker"));
         }},
        {"expense",
         [](Env&) {
             mw::ExpenseDialog expense(std::nullopt, {QStringLiteral("Rent"), QStringLiteral("Other")});
             execChecked(expense, QStringLiteral("new expense"));
         }},
        // The till.
        {"quantity",
         [](Env&) {
             {
                 checkNextDialog(QStringLiteral("weighed quantity"));
                 (void)mw::askWeighedQuantity(nullptr, QStringLiteral("Cheddar 200g"), QStringLiteral("kg"));
             }
             checkNextDialog(QStringLiteral("line quantity"));
             (void)mw::askLineQuantity(nullptr, QStringLiteral("Bread Loaf"), 2);
         }},
        {"serial number",
         [](Env&) {
             mw::SerialNumberDialog serial(QStringLiteral("Phone Charger"));
             execChecked(serial, QStringLiteral("serial number"));
         }},
        {"options",
         [](Env& env) {
             const Json groups = env.call("GET", "/modifier-groups")["data"];
             checkNextDialog(QStringLiteral("option picker"));
             (void)mw::showOptionPicker(nullptr, QStringLiteral("Cappuccino"),
                                        std::vector<Json>(groups.begin(), groups.end()));
         }},
        {"payment",
         [](Env& env) {
             mw::PaymentDialog payment(env.state().api(), QStringLiteral("$"), 12.5, 12.5, true);
             execChecked(payment, QStringLiteral("payment"));
         }},
        {"split payment",
         [](Env& env) {
             std::vector<Json> payments{Json{{"method", "cash"}, {"amount", 5}}};
             mw::SplitPaymentDialog split(env.state().api(), true, payments, 12.5);
             execChecked(split, QStringLiteral("split payment"));
         }},
        {"sale discount",
         [](Env&) {
             checkNextDialog(QStringLiteral("sale discount"));
             (void)mw::askSaleDiscount(nullptr, 0);
         }},
        {"held sales",
         [](Env&) {
             // The same sale is put in twice to give the dialog two entries, so the order from one
             // to the next is tested as well as the order within one.
             mw::HeldSale held;
             held.id = "h1";
             held.lines.push_back(mwtest::cartLine("Bread Loaf", 2.5, 2));
             held.heldAt = QDateTime::currentDateTime();
             mw::HeldSalesDialog dialog({held, held});
             execChecked(dialog, QStringLiteral("held sales"));
         }},
        {"return",
         [](Env&) {
             mw::SaleRecord sale;
             sale.invoiceNumber = QStringLiteral("INV-20261216-00001");
             sale.lines.push_back(mw::SaleLineRecord{1, QStringLiteral("Bread Loaf"), 2});
             sale.lines.push_back(mw::SaleLineRecord{2, QStringLiteral("Cheddar 200g"), 1});
             mw::ReturnDialog dialog(sale);
             execChecked(dialog, QStringLiteral("return"));
         }},
        {"kitchen note",
         [](Env&) {
             mw::KitchenNoteDialog note(QStringLiteral("Cappuccino"), QString());
             execChecked(note, QStringLiteral("kitchen note"));
         }},
        {"tables",
         [](Env&) {
             checkNextDialog(QStringLiteral("tables"));
             (void)mw::TablesScreen::pick(nullptr);
         }},
        {"till",
         [](Env& env) {
             // Relies on the till opened in initTestCase(). The check ends a dialog by rejecting
             // it, so the close till dialog leaves the shift open for the report after it and for
             // the Urdu rows.
             mw::CashMovementDialog cash(env.state(), QStringLiteral("$"));
             execChecked(cash, QStringLiteral("cash in or out"));
             mw::CloseTillDialog close(env.state(), QStringLiteral("$"), 25);
             execChecked(close, QStringLiteral("close till"));
             mw::TillReportDialog report(env.state().till().currentShift(), false);
             execChecked(report, QStringLiteral("X report"));
         }},
        {"warranty",
         [](Env&) {
             checkNextDialog(QStringLiteral("warranty check"));
             mw::showWarrantyCheckDialog(nullptr);
         }},
        {"gift cards",
         [](Env&) {
             checkNextDialog(QStringLiteral("gift cards"));
             mw::showGiftCardsDialog(nullptr);
         }},
        {"manager approval",
         [](Env&) {
             checkNextDialog(QStringLiteral("manager approval"));
             (void)mw::ApprovalPrompt::ask(nullptr,
                                           QStringLiteral("Manager approval needed: a big discount."));
         }},
        {"sale complete",
         [](Env&) {
             checkNextDialog(QStringLiteral("sale complete"));
             mw::showSaleCompleteDialog(
                 nullptr, QStringLiteral("$2.50"), QStringLiteral("INV-1"), [] {}, QStringLiteral("$12.50"));
         }},
        // Documents.
        {"receipt",
         [](Env&) {
             mw::ReceiptDocument lines;
             lines.lines = {
                 mw::ReceiptLine::amountPair(QStringLiteral("Bread Loaf"), QStringLiteral("2.50"))};
             mw::ReceiptDialog receipt(Json::object(), mw::PrinterSettings{}, lines);
             execChecked(receipt, QStringLiteral("receipt"));
         }},
        {"pdf",
         [](Env&) {
             // Two made-up printers replace the machine's own, so what the dialog shows does not
             // depend on where the test runs.
             mw::PdfShareDialog::Platform platform;
             platform.printers = [] {
                 return QStringList{QStringLiteral("Office"), QStringLiteral("Counter")};
             };
             // The platform is shared by all such dialogs, so the old one is kept and put back.
             // The inner block destroys the dialog before that happens.
             const mw::PdfShareDialog::Platform before = mw::PdfShareDialog::setPlatform(platform);
             {
                 mw::PdfShareDialog share(QStringLiteral("Invoice INV-7"),
                                          [] { return QByteArray("%PDF-1.4"); });
                 execChecked(share, QStringLiteral("share pdf"));
             }
             mw::PdfShareDialog::setPlatform(before);
         }},
        {"export",
         [](Env&) {
             mw::ExportFormatDialog format;
             execChecked(format, QStringLiteral("export format"));
         }},
        {"date",
         [](Env&) {
             // Read once, so the limits and the chosen dates agree even if midnight passes during
             // the case.
             const QDate today = QDate::currentDate();
             {
                 checkNextDialog(QStringLiteral("date"));
                 (void)mw::DatePicker::pickDate(nullptr, today.addYears(-1), today.addYears(1), today);
             }
             checkNextDialog(QStringLiteral("date range"));
             (void)mw::DatePicker::pickDateRange(nullptr, today.addYears(-1), today,
                                                 {today.addDays(-7), today});
         }},
        // Settings.
        {"settings page",
         [](Env&) {
             mw::SettingsScreen settings;
             checkPage(settings, QStringLiteral("settings"));
         }},
        {"tax rates", [](Env&) { checkListPage<mw::TaxRatesScreen>(QStringLiteral("tax rates")); }},
        {"promotions",
         [](Env&) {
             // The kind is chosen before the walk, so the chain is checked in the state the editor
             // takes after a user's choice and not only as it opens. The extra fields case does
             // the same with a field type.
             checkListPage<mw::PromotionsScreen>(QStringLiteral("promotions"), [](QWidget* d) {
                 choose(d, "promotionKind", QStringLiteral("buy_x_get_y"));
             });
         }},
        {"extra fields",
         [](Env&) {
             checkListPage<mw::ExtraFieldsScreen>(QStringLiteral("extra fields"), [](QWidget* d) {
                 choose(d, "extraFieldType", QStringLiteral("choice"));
             });
         }},
        {"menu options", [](Env&) { checkListPage<mw::MenuOptionsScreen>(QStringLiteral("menu options")); }},
        {"dining tables",
         [](Env&) { checkListPage<mw::DiningTablesSetup>(QStringLiteral("dining tables")); }},
        {"users",
         [](Env&) {
             mw::UsersPage users;
             checkPage(users, QStringLiteral("staff"));
             checkNextDialog(QStringLiteral("new staff user"));
             mwtest::click(&users, "staffAdd");
             waitChecks();
             // Controls on a tab not shown are not visible and so are not expected stops. The
             // second tab therefore needs a check of its own, which also waits for its list to
             // load.
             users.tabs()->setCurrentIndex(1);
             check(&users, QStringLiteral("roles"));
             checkNextDialog(QStringLiteral("new role"));
             mwtest::click(&users, "new_role");
             waitChecks();
         }},
    };
    return all;
}

}  // namespace tabtest

// Qt Test runs initTestCase() once, then dialogs() for each row of dialogs_data(), then
// cleanupTestCase(). One environment serves all the rows, so a case must leave it fit for the
// next.
class TabOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogs_data();
    void dialogs();

  private:
    // Made in initTestCase() rather than in a constructor, so a skipped run builds none; resetting
    // the empty pointer at the end does nothing.
    std::unique_ptr<mwtest::ScreenTestEnv> env_;
};

void TabOrderTest::initTestCase() {
    // A skip in initTestCase() skips the rows as well, before the shop has been set up.
    if (mwtest::commaShopRun())
        QSKIP("the order of the fields has nothing to do with how numbers are written");
    env_ = std::make_unique<mwtest::ScreenTestEnv>();
    env_->setModules({"vendors", "serials", "modifiers", "recipes", "price_lists", "reorder", "tables",
                      "batches_expiry", "variants", "gift_cards", "loyalty", "promotions", "weighed_items",
                      "service_charge", "kitchen_tickets"});
    mwtest::ScreenTestEnv& env = *env_;
    env.call("POST", "/vendors", Json{{"name", "Acme"}});
    env.call("POST", "/tax-classes", Json{{"name", "Standard"}, {"rate", 16}});
    env.call("POST", "/dining-tables", Json{{"name", "T1"}, {"seats", 4}, {"area", "Hall"}});
    // Extra fields of every kind, so the forms show their inputs.
    for (const char* entity : {"product", "customer", "supplier"})
        env.call("POST", "/custom-fields",
                 Json{{"entity", entity}, {"label", "Licence"}, {"field_type", "text"}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"},
                  {"label", "Colour"},
                  {"field_type", "choice"},
                  {"options", Json::array({"Red", "Blue"})}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Fragile"}, {"field_type", "yesno"}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Best before"}, {"field_type", "date"}});
    // The id is kept in a global because the cases are plain lambdas with no access to this
    // object. The order added next gives the receive case something to open at row 0.
    tabtest::g_supplier = mwtest::addSupplier(env, "Gulf Foods");
    mwtest::addOrder(env, tabtest::g_supplier, {{"Bread Loaf", 10, 1}, {"Cheddar 200g", 5, 2}});
    // Sign-in comes before the till is opened, and both before the first row, since the till cases
    // read the current shift.
    env.signInAs("owner");
    env.openTill(25);
}

void TabOrderTest::cleanupTestCase() {
    env_.reset();
    // The look is set through a static call and outlasts the environment. The last rows run in
    // Urdu, so it is put back to light and English here.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
}

void TabOrderTest::dialogs_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    // All English rows come before the Urdu ones, under names such as "product-en" and
    // "product-ur". A row carries only the case's index, as a plain int that Qt Test can store.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ur")})
        for (std::size_t i = 0; i < tabtest::cases().size(); ++i)
            QTest::newRow(
                qPrintable(QString::fromLatin1(tabtest::cases()[i].name) + QLatin1Char('-') + language))
                << language << static_cast<int>(i);
}

void TabOrderTest::dialogs() {
    QFETCH(QString, language);
    QFETCH(int, index);
    // Set before the case builds its widgets, so they are laid out in the row's direction from the
    // start; whyTabStrays() reads that direction from the root.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    tabtest::g_problems.clear();
    tabtest::g_checked = 0;
    tabtest::cases()[static_cast<std::size_t>(index)].open(*env_);
    // Catches requests a case left pending, whether it does not wait itself or left early, so none
    // carries over into the next row.
    tabtest::waitChecks();
    QVERIFY2(tabtest::g_checked > 0, "no dialog was checked");
    // Qt Test cuts a long failure message: each problem is written out in full first.
    for (const QString& problem : tabtest::g_problems)
        qInfo().noquote() << problem;
    QVERIFY2(tabtest::g_problems.isEmpty(), qPrintable(tabtest::g_problems.join(QStringLiteral("\n"))));
}

// The class is declared with Q_OBJECT in a .cpp file, so the moc output must be included below,
// after the class.
MIRROWEN_QTEST_MAIN(TabOrderTest)
#include "tst_TabOrder.moc"
