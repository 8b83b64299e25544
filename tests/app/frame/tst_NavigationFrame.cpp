// The navigation frame over a real backend: the entries each starter role sees, the layout
// breakpoints and shortcuts, the till status, the command palette, and a screen's own state
// surviving changes of the app state.
#include "app/FrameTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/frame/CommandPalette.h"
#include "app/frame/NavRail.h"
#include "app/frame/NavTile.h"
#include "app/frame/NavigationFrame.h"
#include "app/frame/ScreenRegistry.h"
#include "app/frame/TopBar.h"
#include "app/manual/ManualScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

using mwtest::FrameTestEnv;

namespace {

QStringList keysOf(const mw::NavigationFrame& frame) {
    QStringList keys;
    for (const auto& s : frame.allowed())
        keys << s.key;
    return keys;
}

QStringList visibleCaptions(const mw::NavigationFrame& frame) {
    QStringList captions;
    for (auto* label : frame.findChildren<QLabel*>()) {
        if (label->objectName().startsWith("navCaption_"))
            captions << label->objectName().mid(11);
    }
    return captions;
}

mw::CommandPalette* paletteOf(QWidget* window) {
    return window->findChild<mw::CommandPalette*>();
}

}  // namespace

class NavigationFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { mw::applyUiLanguage("en"); }
    void cleanup() { mw::ScreenRegistry::clearFactory("Checkout"); }

    void entriesFollowTheRolesPermissionAreas_data();
    void entriesFollowTheRolesPermissionAreas();
    void purchasingWithoutInventoryShowsNoManageCaption();
    void layoutSwitchesAtTheBreakpoints();
    void theChosenEntryStaysInViewOnAShortScreen();
    void shortcutsTakeNoOtherModifiers();
    void tillStatusShowsOnceTheTillIsKnown();
    void screenKeepsItsStateAcrossAppStateChanges();
    void openSectionFindsTranslatedLabelsAndRefusesHiddenOnes();
    void paletteMatchesLabels();
    void paletteKeyboardUse();
    void logOutRunsTheSignOutAction();
};

void NavigationFrameTest::entriesFollowTheRolesPermissionAreas_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("captions");
    const QStringList all{"Dashboard", "Checkout", "Inventory", "Purchasing", "Suppliers",
                          "Customers", "Reports",  "Users",     "Settings",   "Help"};
    QTest::newRow("Owner") << "Owner" << all
                           << QStringList{"Overview", "Sell", "Manage", "Insights", "Admin"};
    const QStringList managerLike{"Dashboard", "Checkout",  "Inventory", "Purchasing",
                                  "Suppliers", "Customers", "Reports",   "Help"};
    QTest::newRow("Manager") << "Manager" << managerLike
                             << QStringList{"Overview", "Sell", "Manage", "Insights"};
    // Only ".view" permissions of catalog, purchasing and customers: the areas still open.
    QTest::newRow("Accountant") << "Accountant" << managerLike
                                << QStringList{"Overview", "Sell", "Manage", "Insights"};
    QTest::newRow("Stock keeper") << "Stock keeper" << QStringList{"Dashboard",  "Checkout",  "Inventory",
                                                                   "Purchasing", "Suppliers", "Help"}
                                  << QStringList{"Overview", "Sell", "Manage"};
    QTest::newRow("Waiter") << "Waiter" << QStringList{"Dashboard", "Checkout", "Help"}
                            << QStringList{"Overview", "Sell"};
    QTest::newRow("Cashier") << "Cashier" << QStringList{"Dashboard", "Checkout", "Help"}
                             << QStringList{"Overview", "Sell"};
}

void NavigationFrameTest::entriesFollowTheRolesPermissionAreas() {
    QFETCH(QString, role);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, captions);
    FrameTestEnv env;
    env.signInAs(role.toStdString());
    QVERIFY(env.state->user().signedIn());
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QCOMPARE(keysOf(frame), entries);
    // The rail draws the same entries, Help pinned at the foot, and only the captions
    // of entries that are allowed.
    QStringList tiles;
    for (auto* tile : frame.findChildren<mw::NavTile*>())
        tiles << tile->objectName().mid(8);
    QCOMPARE(tiles.size(), entries.size());
    for (const auto& e : entries)
        QVERIFY2(tiles.contains(e), qPrintable(e));
    QCOMPARE(visibleCaptions(frame), captions);
    QCOMPARE(frame.selectedIndex(), 0);
    QCOMPARE(frame.currentKey(), QString("Dashboard"));
}

void NavigationFrameTest::purchasingWithoutInventoryShowsNoManageCaption() {
    FrameTestEnv env;
    env.addRole("Buyer", mw::Json::array({"purchasing.view"}));
    env.signInAs("Buyer");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    QCOMPARE(keysOf(frame), (QStringList{"Dashboard", "Checkout", "Purchasing", "Suppliers", "Help"}));
    QCOMPARE(visibleCaptions(frame), (QStringList{"Overview", "Sell"}));
}

void NavigationFrameTest::layoutSwitchesAtTheBreakpoints() {
    FrameTestEnv env;
    env.signInAs("Owner");
    mw::NavigationFrame frame(*env.state);
    frame.show();
    auto* rail = frame.findChild<mw::NavRail*>();
    auto* top = frame.findChild<mw::TopBar*>();
    auto* bottom = frame.findChild<QWidget*>("bottomNavBar");
    auto* title = frame.findChild<QWidget*>("narrowTitleBar");
    QVERIFY(rail && top && bottom && title);

    frame.resize(700, 800);
    QTRY_VERIFY(frame.isWide());
    QVERIFY(rail->isVisible() && top->isVisible());
    QVERIFY(!bottom->isVisible() && !title->isVisible());

    frame.resize(699, 800);
    QTRY_VERIFY(!frame.isWide());
    QVERIFY(!rail->isVisible() && !top->isVisible());
    QVERIFY(bottom->isVisible() && title->isVisible());
    QCOMPARE(bottom->findChildren<QToolButton*>().size(), 10);
    // Narrow: no shortcuts.
    frame.setFocus();
    QTest::keyClick(&frame, Qt::Key_F1);
    QTest::keyClick(&frame, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(frame.currentKey(), QString("Dashboard"));
    QVERIFY(!paletteOf(&frame));

    // The top bar measures its own width, the window less the rail.
    struct Case {
        int barWidth;
        mw::TopBar::Mode mode;
        int boxWidth;  // 0: the icon button instead
        bool name;
    };
    for (const Case& c :
         {Case{980, mw::TopBar::Mode::Wide, 280, true}, Case{979, mw::TopBar::Mode::Medium, 200, false},
          Case{720, mw::TopBar::Mode::Medium, 200, false}, Case{719, mw::TopBar::Mode::Narrow, 0, false}}) {
        // Below the fold's width the rail stands folded to its icons.
        const bool folded = mw::NavRail::railWidth + c.barWidth < mw::NavigationFrame::railFoldWidth;
        frame.resize((folded ? mw::NavRail::foldedWidth : mw::NavRail::railWidth) + c.barWidth, 800);
        QTRY_COMPARE(top->width(), c.barWidth);
        QCOMPARE(top->mode(), c.mode);
        auto* box = top->findChild<QPushButton*>("goToBox");
        auto* button = top->findChild<QToolButton*>("goToButton");
        QCOMPARE(box->isVisible(), c.boxWidth > 0);
        QCOMPARE(button->isVisible(), c.boxWidth == 0);
        if (c.boxWidth)
            QCOMPARE(box->width(), c.boxWidth);
        QCOMPARE(top->findChild<QWidget*>("topBarUserName")->isVisible(), c.name);
        QCOMPARE(top->findChild<QWidget*>("topBarDivider")->isVisible(), c.boxWidth > 0);
    }
}

// On a 600 px screen the rail's lower entries lie below its fold. The chosen one is scrolled into
// view, whether it was chosen off the rail (the palette, another screen's link) or the frame was
// built again on it for another language; a hand scroll afterwards is left alone.
void NavigationFrameTest::theChosenEntryStaysInViewOnAShortScreen() {
    FrameTestEnv env;
    env.signInAs("Owner");
    auto frame = std::make_unique<mw::NavigationFrame>(*env.state);
    frame->resize(1024, 420);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const auto inView = [&](const QString& key) {
        auto* tile = frame->findChild<mw::NavTile*>("navTile_" + key);
        auto* scroll = frame->findChild<mw::NavRail*>()->findChild<QScrollArea*>();
        if (!tile || !scroll || !tile->isVisible() || tile->height() == 0)
            return false;
        return scroll->viewport()->rect().contains(
            QRect(tile->mapTo(scroll->viewport(), QPoint()), tile->size()));
    };
    QTRY_VERIFY(inView("Dashboard"));
    QVERIFY(!inView("Settings"));  // the case worth testing: it starts below the fold

    frame->openSection("Settings");
    QTRY_VERIFY(inView("Settings"));

    // Built again on the section, as a change of language does.
    frame = std::make_unique<mw::NavigationFrame>(*env.state);
    frame->openSection("Settings");
    frame->resize(1024, 420);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QTRY_VERIFY(inView("Settings"));

    auto* bar = frame->findChild<mw::NavRail*>()->findChild<QScrollArea*>()->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    env.state->user().notifyChanged();
    QTest::qWait(20);
    QCOMPARE(bar->value(), 0);
}

void NavigationFrameTest::shortcutsTakeNoOtherModifiers() {
    FrameTestEnv env;
    env.signInAs("Waiter");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();
    frame.setFocus();
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&frame, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(frame.currentKey(), QString("Dashboard"));
    QVERIFY(!paletteOf(&frame));
    // F1 opens the manual for any user: Help is never gated.
    QTest::keyClick(&frame, Qt::Key_F1);
    QCOMPARE(frame.currentKey(), QString("Help"));
    QVERIFY(qobject_cast<mw::ManualScreen*>(frame.currentScreen()));
    QTest::keyClick(&frame, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(paletteOf(&frame));
    paletteOf(&frame)->reject();
}

void NavigationFrameTest::tillStatusShowsOnceTheTillIsKnown() {
    struct Case {
        const char* role;
        bool loaded;
        bool open;
        QString shown;  // empty: no till status
    };
    for (const Case& c : {Case{"Waiter", false, false, {}}, Case{"Waiter", true, false, "Till closed"},
                          Case{"Waiter", true, true, "Till open"}, Case{"Stock keeper", true, true, {}}}) {
        FrameTestEnv env;
        env.signInAs(c.role);
        mw::NavigationFrame frame(*env.state);
        frame.resize(1280, 800);
        frame.show();
        env.state->till().setShiftLoaded(c.loaded);
        env.state->till().setCurrentShift(c.open ? mw::Json{{"id", 1}} : mw::Json());
        auto* pill = frame.findChild<QLabel*>("tillStatus");
        QVERIFY(pill);
        QTRY_COMPARE(pill->isVisible(), !c.shown.isEmpty());
        if (!c.shown.isEmpty())
            QVERIFY2(pill->text().endsWith(c.shown), qPrintable(pill->text()));
    }
}

void NavigationFrameTest::screenKeepsItsStateAcrossAppStateChanges() {
    int made = 0;
    mw::ScreenRegistry::setFactory("Checkout", [&made] {
        ++made;
        auto* cart = new QLineEdit;
        cart->setObjectName("testCart");
        return cart;
    });
    FrameTestEnv env;
    env.signInAs("Cashier");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QCOMPARE(made, 0);  // only the selected section's screen is made
    frame.openSection("Checkout");
    QCOMPARE(made, 1);
    auto* cart = qobject_cast<QLineEdit*>(frame.currentScreen());
    QVERIFY(cart);
    cart->setText("2 x Tea");

    // What the checkout does once it fetched the till, a shop rename, a change of user data.
    env.state->till().setShiftLoaded(true);
    env.state->till().setCurrentShift(mw::Json{{"id", 7}});
    env.state->reloadShopProfile();
    env.state->user().notifyChanged();
    QCoreApplication::processEvents();
    QCOMPARE(made, 1);
    QCOMPARE(frame.currentScreen(), cart);
    QCOMPARE(cart->text(), QString("2 x Tea"));
    QVERIFY(frame.findChild<QLabel*>("tillStatus")->isVisible());

    // Narrow and back moves the same screen between layouts.
    frame.resize(600, 800);
    frame.resize(1280, 800);
    QCOMPARE(frame.currentScreen(), cart);

    // Leaving the section discards the screen; coming back makes a fresh one.
    frame.openSection("Help");
    QCOMPARE(frame.currentKey(), QString("Help"));
    frame.openSection("Checkout");
    QCOMPARE(made, 2);
    QCOMPARE(qobject_cast<QLineEdit*>(frame.currentScreen())->text(), QString());
    // A section without a maker shows its plain page.
    frame.openSection("Dashboard");
    auto* page = qobject_cast<QLabel*>(frame.currentScreen());
    QVERIFY(page);
    QCOMPARE(page->text(), QString("Dashboard"));
}

void NavigationFrameTest::openSectionFindsTranslatedLabelsAndRefusesHiddenOnes() {
    FrameTestEnv env;
    env.signInAs("Stock keeper");
    mw::applyUiLanguage("ur");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.openSection("Inventory");
    QCOMPARE(frame.currentKey(), QString("Inventory"));
    QCOMPARE(frame.allowed()[frame.selectedIndex()].label, mw::tr("Inventory"));
    QVERIFY(frame.allowed()[frame.selectedIndex()].label != QString("Inventory"));
    frame.openSection(mw::tr("Suppliers"));
    QCOMPARE(frame.currentKey(), QString("Suppliers"));
    // Reports is not allowed for this role: nothing happens.
    frame.openSection("Reports");
    QCOMPARE(frame.currentKey(), QString("Suppliers"));
    frame.openSection("No such section");
    QCOMPARE(frame.currentKey(), QString("Suppliers"));
}

void NavigationFrameTest::paletteMatchesLabels() {
    const QStringList all{"Dashboard", "Checkout", "Inventory", "Purchasing", "Suppliers",
                          "Customers", "Reports",  "Users",     "Settings",   "Help"};
    struct Case {
        QString query;
        QList<int> indexes;
    };
    for (const Case& c :
         {Case{"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{"port", {6}}, Case{"S", {0, 3, 4, 5, 6, 7, 8}},
          Case{"CHECK", {1}}, Case{"xyz", {}}, Case{"ers", {4, 5, 7}}}) {
        QCOMPARE(mw::CommandPalette::matches(all, c.query), c.indexes);
    }
    // Matched against the labels as handed in (translated), not the English ones.
    mw::applyUiLanguage("es");
    const QStringList spanish{mw::tr("Dashboard"), mw::tr("Reports")};
    QCOMPARE(mw::CommandPalette::matches(spanish, "inform"), QList<int>{1});
    QCOMPARE(mw::CommandPalette::matches(spanish, "report"), QList<int>{});
}

void NavigationFrameTest::paletteKeyboardUse() {
    FrameTestEnv env;
    env.signInAs("Owner");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    // Typing narrows the rows; Enter opens the first match, by its index in the full list.
    frame.openPalette();
    auto* palette = paletteOf(&frame);
    QVERIFY(palette);
    auto* field = palette->findChild<QLineEdit*>("paletteField");
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(palette->currentMatches().size(), 10);
    QTest::keyClicks(field, "port");
    QCOMPARE(palette->findChild<QListWidget*>("paletteList")->count(), 1);
    QTest::keyClick(field, Qt::Key_Down);  // the arrows do nothing
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(frame.currentKey(), QString("Reports"));
    QTRY_VERIFY(!paletteOf(&frame));

    // No match: the line says so and Enter leaves the palette open.
    frame.openPalette();
    palette = paletteOf(&frame);
    field = palette->findChild<QLineEdit*>("paletteField");
    QTest::keyClicks(field, "zzz");
    QVERIFY(palette->findChild<QLabel*>("paletteNothing")->isVisible());
    QVERIFY(!palette->findChild<QListWidget*>("paletteList")->isVisible());
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(palette->isVisible());
    // Escape closes it without a choice.
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!paletteOf(&frame));
    QCOMPARE(frame.currentKey(), QString("Reports"));

    // A click on a row opens that row's section; an empty query with Enter opens Dashboard.
    frame.openPalette();
    palette = paletteOf(&frame);
    auto* list = palette->findChild<QListWidget*>("paletteList");
    QTest::keyClicks(palette->findChild<QLineEdit*>("paletteField"), "s");
    QCOMPARE(list->item(2)->text(), QString("Suppliers"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(frame.currentKey(), QString("Suppliers"));
    QTRY_VERIFY(!paletteOf(&frame));
    frame.openPalette();
    QTest::keyClick(paletteOf(&frame)->findChild<QLineEdit*>("paletteField"), Qt::Key_Return);
    QCOMPARE(frame.currentKey(), QString("Dashboard"));
}

void NavigationFrameTest::logOutRunsTheSignOutAction() {
    FrameTestEnv env;
    env.signInAs("Owner");
    int asked = 0;
    mw::NavigationFrame frame(*env.state, [&asked] { ++asked; });
    frame.resize(1280, 800);
    frame.show();
    QTest::mouseClick(frame.findChild<QToolButton*>("logOutButton"), Qt::LeftButton);
    QCOMPARE(asked, 1);
    frame.resize(600, 800);
    QTest::mouseClick(frame.findChild<QToolButton*>("narrowLogOutButton"), Qt::LeftButton);
    QCOMPARE(asked, 2);
    // Without an action of its own the frame signs out through the app state.
    mw::NavigationFrame own(*env.state);
    own.resize(1280, 800);
    own.show();
    QTest::mouseClick(own.findChild<QToolButton*>("logOutButton"), Qt::LeftButton);
    QVERIFY(!env.state->user().signedIn());
}

MIRROWEN_QTEST_MAIN(NavigationFrameTest)
#include "tst_NavigationFrame.moc"
