// Drop-downs change only when the user opens them or moves through them with the keyboard:
// a wheel turned over a closed drop-down scrolls the page under it instead. Spin boxes keep the
// same rule.
#include "app/StartupTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/start/ShopSetupScreen.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Notches of a mouse wheel over the middle of the widget, delivered the way the window
// system's are: spontaneous, so the application passes what one widget ignores to its parents.
void turnWheel(QWidget* widget, int notches) {
    const QPointF local = QRectF(widget->rect()).center();
    QWheelEvent wheel(local, widget->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);  // sendEvent would make it synthetic
}

}  // namespace

class DropDownRules : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void wheelScrollsThePageNotTheChoice_data();
    void wheelScrollsThePageNotTheChoice();
    void keyboardAndOpenListStillChoose();
    void spinBoxesScrollThePageAndStepWithKeys();
};

void DropDownRules::initTestCase() {
    const mw::Theme theme = mw::buildTheme(mw::ThemeBrightness::Light, "en");
    mw::applyTheme(*qApp, theme);
}

void DropDownRules::wheelScrollsThePageNotTheChoice_data() {
    QTest::addColumn<QString>("combo");
    QTest::newRow("language") << "languageCombo";
    QTest::newRow("country (typed search)") << "countryCombo";
}

void DropDownRules::wheelScrollsThePageNotTheChoice() {
    QFETCH(QString, combo);
    mwtest::StartupEnv env;
    mw::ShopSetupScreen setup([] {});
    setup.resize(900, 420);  // lower than the form, so the page scrolls
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    auto* box = setup.findChild<QComboBox*>(combo);
    auto* scroll = setup.findChild<QScrollArea*>("setupScroll");
    QVERIFY(box && scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->ensureWidgetVisible(box);
    const int index = box->currentIndex();
    const QString language = mw::currentLanguageCode();
    const int before = scroll->verticalScrollBar()->value();

    turnWheel(box, 1);
    turnWheel(box, 1);
    QCoreApplication::processEvents();

    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(mw::currentLanguageCode(), language);
    QVERIFY2(scroll->verticalScrollBar()->value() > before, "the page did not scroll under the drop-down");
    QVERIFY2(!box->hasFocus(), "the wheel gave the drop-down the focus");
}

void DropDownRules::keyboardAndOpenListStillChoose() {
    mwtest::StartupEnv env;
    mw::ShopSetupScreen setup([] {});
    setup.resize(900, 700);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    auto* country = setup.findChild<QComboBox*>("countryCombo");
    QVERIFY(country);
    const int index = country->currentIndex();
    country->setFocus();
    QTest::keyClick(country, Qt::Key_Down);
    QCOMPARE(country->currentIndex(), index + 1);

    // The wheel inside the open list scrolls the list as it always did.
    country->showPopup();
    QTRY_VERIFY(country->view()->isVisible());
    auto* list = country->view();
    const int top = list->verticalScrollBar()->value();
    turnWheel(list->viewport(), 3);
    QTRY_VERIFY(list->verticalScrollBar()->value() > top);
    country->hidePopup();
}

void DropDownRules::spinBoxesScrollThePageAndStepWithKeys() {
    QScrollArea page;
    page.resize(300, 200);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* count = new QSpinBox;
    count->setRange(0, 100);
    count->setValue(5);
    auto* amount = new QDoubleSpinBox;
    amount->setValue(2.5);
    auto* day = new QDateEdit(QDate(2025, 3, 19));
    column->addWidget(count);
    column->addWidget(amount);
    column->addWidget(day);
    column->addSpacing(800);  // taller than the page, so it scrolls
    page.setWidget(form);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The wheel reaches the box's text field first, as the window system delivers it.
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{count, amount, day}) {
        const int before = page.verticalScrollBar()->value();
        turnWheel(box->findChild<QLineEdit*>(), 1);
        turnWheel(box->findChild<QLineEdit*>(), 1);
        QCoreApplication::processEvents();
        QVERIFY2(page.verticalScrollBar()->value() > before, "the page did not take the wheel");
        page.verticalScrollBar()->setValue(0);
    }
    QCOMPARE(count->value(), 5);
    QCOMPARE(amount->value(), 2.5);
    QCOMPARE(day->date(), QDate(2025, 3, 19));

    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    QCOMPARE(count->value(), 6);
}

MIRROWEN_QTEST_MAIN(DropDownRules)
#include "tst_DropDownRules.moc"
