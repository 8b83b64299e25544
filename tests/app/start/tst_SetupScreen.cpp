// The first-run form as a person meets it in a small window: a refused submit brings the first
// message into view, whole; a narrow window shrinks the card instead of scrolling sideways.
#include "app/StartupTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/start/ShopSetupScreen.h"
#include "app/theme/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Maps the widget's top-left corner into viewport coordinates, so the current scroll position is
// already counted in: a widget scrolled past the top edge gets a negative y. The size is the
// widget's full one, not clipped, which lets the callers tell a half-visible widget from a whole
// one. The widget must sit somewhere inside the viewport, as mapTo() needs an ancestor.
QRect inViewport(QScrollArea* scroll, QWidget* w) {
    return QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
}

}  // namespace

class SetupScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void refusedSubmitShowsTheFirstMessage_data();
    void refusedSubmitShowsTheFirstMessage();
    void narrowWindowShrinksTheCard_data();
    void narrowWindowShrinksTheCard();
};

void SetupScreenTest::initTestCase() {
    // Runs once before the first test, so both tests measure their widgets under one fixed theme
    // and language.
    mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, "en"));
}

void SetupScreenTest::refusedSubmitShowsTheFirstMessage_data() {
    QTest::addColumn<QStringList>("typed");  // field stem=text, for the fields filled in
    QTest::addColumn<QString>("firstError");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing typed") << QStringList{} << "shopNameError"
                                   << "Required";
    // All five fields are filled, so the passwords are the only thing left to refuse: secret1
    // against secret2.
    QTest::newRow("only the passwords differ")
        << QStringList{"shopName=Corner", "ownerName=Olive", "setupUsername=owner", "setupPassword=secret1",
                       "confirmPassword=secret2"}
        << "confirmPasswordError"
        << "Passwords do not match";
}

void SetupScreenTest::refusedSubmitShowsTheFirstMessage() {
    QFETCH(QStringList, typed);
    QFETCH(QString, firstError);
    QFETCH(QString, message);
    mwtest::StartupEnv env;
    mw::ShopSetupScreen setup([] {});
    setup.resize(900, 460);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    for (const QString& entry : typed) {
        // "shopName=Corner" gives the stem "shopName" here and so looks up "shopNameEdit"; the
        // text after the first '=', "Corner", is what gets typed.
        auto* edit = setup.findChild<QLineEdit*>(entry.section('=', 0, 0) + "Edit");
        QVERIFY(edit);
        edit->setText(entry.section('=', 1));
    }
    auto* scroll = setup.findChild<QScrollArea*>("setupScroll");
    QVERIFY(scroll);
    // As after typing the last field: it stands at the foot of the window.
    scroll->verticalScrollBar()->setValue(0);
    auto* confirm = setup.findChild<QLineEdit*>("confirmPasswordEdit");
    scroll->ensureWidgetVisible(confirm, 0, 0);
    QCoreApplication::processEvents();
    // Proves the form is taller than the window. If everything fitted, the message would be in
    // view without any scrolling and the test would pass for nothing.
    QVERIFY(scroll->verticalScrollBar()->value() > 0);

    setup.submit();
    auto* error = setup.findChild<QLabel*>(firstError);
    QVERIFY(error);
    QTRY_VERIFY(error->isVisible());
    QCOMPARE(error->text(), message);
    const QRect viewport = scroll->viewport()->rect();
    // contains() wants the whole rectangle inside, so a message cut off at either edge fails. It
    // is polled to give the scrolling time to happen.
    QTRY_VERIFY2(viewport.contains(inViewport(scroll, error)),
                 qPrintable(QString("message at %1..%2, view 0..%3")
                                .arg(inViewport(scroll, error).top())
                                .arg(inViewport(scroll, error).bottom())
                                .arg(viewport.height())));
    // Whole: the label is tall enough for its wrapped text.
    QVERIFY(error->height() >= error->heightForWidth(error->width()));
}

void SetupScreenTest::narrowWindowShrinksTheCard_data() {
    QTest::addColumn<int>("width");
    for (int w : {470, 420, 360})
        QTest::newRow(qPrintable(QString::number(w))) << w;
}

void SetupScreenTest::narrowWindowShrinksTheCard() {
    QFETCH(int, width);
    mwtest::StartupEnv env;
    mw::ShopSetupScreen setup([] {});
    setup.resize(width, 700);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    QCoreApplication::processEvents();
    auto* scroll = setup.findChild<QScrollArea*>("setupScroll");
    auto* card = setup.findChild<QWidget*>("setupCard");
    QVERIFY(scroll && card);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // A hidden scroll bar does not prove that the card fits, so its edge is checked too. right()
    // is the last column inside the rectangle, hence the strict comparison: in a viewport 360 wide
    // it may be 359 at most.
    QVERIFY2(inViewport(scroll, card).right() < scroll->viewport()->width(),
             qPrintable(QString("card %1 wide in %2").arg(card->width()).arg(scroll->viewport()->width())));
}

MIRROWEN_QTEST_MAIN(SetupScreenTest)
#include "tst_SetupScreen.moc"
