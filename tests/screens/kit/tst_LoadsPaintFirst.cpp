// A load shows its progress before it holds the window: choosing Checkout or Inventory in the
// window's frame, the till's and the products list's spinner has been painted, in view, when
// the catalogue's request goes out. (The requests are synchronous: a spinner not painted by
// then stays off the screen until the whole load is over.)
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/kit/ListPage.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// Sees every paint of a spinner, and tells at a request whether one inside the screen had
// been painted by then, whole inside the window.
class SpinnerPaints : public QObject {
  public:
    SpinnerPaints() { qApp->installEventFilter(this); }
    ~SpinnerPaints() override { qApp->removeEventFilter(this); }

    // Forgets the paints seen so far.
    void reset() { painted_.clear(); }
    // A spinner under the named part of the screen, painted since the last reset and still
    // whole within the window's rectangle.
    bool paintedInView(const QWidget* screen, const char* part) const {
        for (const QPointer<QWidget>& spinner : painted_) {
            if (!spinner || !screen || !screen->isAncestorOf(spinner) || !spinner->isVisible())
                continue;
            const QWidget* holder = spinner->parentWidget();
            while (holder && holder != screen && holder->objectName() != QLatin1String(part))
                holder = holder->parentWidget();
            if (!holder || holder == screen)
                continue;
            const QRect inWindow(spinner->mapTo(spinner->window(), QPoint(0, 0)), spinner->size());
            if (!spinner->size().isEmpty() && spinner->window()->rect().contains(inWindow))
                return true;
        }
        return false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* spinner = qobject_cast<mw::BusySpinner*>(watched))
                painted_.push_back(spinner);
        }
        return false;
    }

  private:
    std::vector<QPointer<QWidget>> painted_;
};

}  // namespace

class LoadsPaintFirstTest : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::ScreenTestEnv> env_;

  private slots:
    void initTestCase();
    void spinnerIsPaintedBeforeTheCatalogueIsAskedFor_data();
    void spinnerIsPaintedBeforeTheCatalogueIsAskedFor();
    void cleanupTestCase() { env_.reset(); }
};

void LoadsPaintFirstTest::initTestCase() {
    if (mwtest::commaShopRun())
        QSKIP("What is painted when, not numbers: the dot shop's run covers it.");
    env_ = std::make_unique<mwtest::ScreenTestEnv>();
    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    env_->signInAs("owner");
    env_->openTill(20);
}

void LoadsPaintFirstTest::spinnerIsPaintedBeforeTheCatalogueIsAskedFor_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("loadingPart");  // the objectName of what holds the spinner
    QTest::newRow("till") << "Checkout"
                          << "catalogLoading";
    QTest::newRow("list page") << "Inventory"
                               << "productsBody";
}

void LoadsPaintFirstTest::spinnerIsPaintedBeforeTheCatalogueIsAskedFor() {
    QFETCH(QString, section);
    QFETCH(QString, loadingPart);
    mw::NavigationFrame frame(env_->state(), {}, nullptr, QStringLiteral("Dashboard"));
    frame.resize(1200, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::processEvents();

    SpinnerPaints paints;
    int asked = 0;
    bool paintedFirst = false;
    const QByteArray part = loadingPart.toUtf8();
    env_->calls().before = [&](const std::string& key) {
        if (key != "GET /products" || asked++ > 0)
            return;
        paintedFirst = paints.paintedInView(frame.currentScreen(), part.constData());
    };
    frame.openSection(section);
    QVERIFY(frame.currentScreen());
    const bool loaded = QTest::qWaitFor(
        [&] {
            if (auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen()))
                return till->view() == mw::SellScreen::View::Selling;
            auto* products = frame.currentScreen()->findChild<mw::ProductsScreen*>();
            return products && products->page()->status() == mw::ListPage::Status::Loaded;
        },
        5000);
    env_->calls().before = nullptr;
    QVERIFY(loaded);
    QCOMPARE(asked, 1);
    QVERIFY2(paintedFirst, "the catalogue was asked for before the spinner was painted in view");
}

MIRROWEN_QTEST_MAIN(LoadsPaintFirstTest)
#include "tst_LoadsPaintFirst.moc"
