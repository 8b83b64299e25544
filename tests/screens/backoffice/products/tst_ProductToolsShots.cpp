// Pictures of the products tab's two tools for a person to look at, on a small till screen
// and a large one: the sizes-and-colours maker with its preview and with its progress part-way,
// and the barcode labels screen with copies chosen; and the product dialog with every part on
// a 600 px high screen; light and dark, English and Urdu. Each
// picture also checks that the dialog's buttons are in view and no text is clipped.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/labels/LabelPickList.h"
#include "screens/backoffice/products/labels/LabelsScreen.h"
#include "screens/backoffice/products/variants/VariantsMakerScreen.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QList<QSize> kShotSizes{QSize(1024, 600), QSize(1280, 800)};

// A window that fills the test screen of that size, for a dialog to open over.
std::unique_ptr<QWidget> windowOn(QSize size) {
    auto window = std::make_unique<QWidget>();
    mwtest::placeOnScreen(window.get(), size);
    window->show();
    return window;
}

// What keeps a dialog from being usable on this screen; empty when nothing does.
QString whatIsWrongWith(QWidget* dialog, const char* mainButton) {
    // A product's name and code line end in "..." when they are wider than the row: they
    // only must not be cut in height.
    static const QRegularExpression elided(
        QStringLiteral("^labelPick(Name|Detail) \".*\" needs \\d+x(\\d+) px, has \\d+x(\\d+)$"));
    QStringList lines;
    for (const QString& line : mwtest::whyTextClipped(dialog).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = elided.match(line);
        if (!m.hasMatch() || m.captured(2).toInt() > m.captured(3).toInt())
            lines << line;
    }
    QString out = lines.join(QLatin1Char('\n'));
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(mainButton));
    out += button ? mwtest::whyNotShownWhole(button) : QStringLiteral("no button ") + mainButton;
    return out;
}

// The picture of the widget as it is painted now, with no event let through first.
bool grabNow(QWidget* widget, const QString& name, const mwtest::Look& look) {
    const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
    const QString dir = base + QStringLiteral("/producttools");
    return QDir().mkpath(dir) && widget->grab().save(dir + "/" + name + "-" + look.tag() + ".png");
}

}  // namespace

class ProductToolsShots : public QObject {
    Q_OBJECT

  private slots:
    void maker_data() { mwtest::addLookRows(); }
    void maker();
    void labels_data() { mwtest::addLookRows(); }
    void labels();
    void productDialogOnASmallScreen_data() { mwtest::addLookRows(); }
    void productDialogOnASmallScreen();
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void ProductToolsShots::maker() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"variants"}});
    env.signInAs("owner");
    const mwtest::Look look = mwtest::fetchLook();
    for (const QSize size : kShotSizes) {
        const QString tag = mwtest::sizeTag(size);
        const std::unique_ptr<QWidget> context = windowOn(size);
        {
            mw::InventoryPage page(context.get());
            page.resize(context->size());
            page.show();
            auto* products = page.findChild<mw::ProductsScreen*>();
            QTRY_VERIFY(products && products->findChild<QPushButton*>("variants_button"));
            QVERIFY(
                !mwtest::saveScreenshot(&page, "producttools", "products-toolbar-" + tag, look).isEmpty());
            // Both buttons stand whole inside the tab beside "Add product".
            for (const char* name : {"variants_button", "labels_button"}) {
                auto* button = products->findChild<QPushButton*>(name);
                QVERIFY2(button && button->isVisible(), name);
                QVERIFY2(products->rect().contains(QRect(button->mapTo(products, QPoint()), button->size())),
                         name);
            }
        }

        mw::VariantsMakerScreen dialog(context.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto fill = [&dialog](const char* name, const QString& text) {
            mwtest::child<QLineEdit>(&dialog, name)->setText(text);
        };
        fill("variant_name", look.language == "ur" ? QString::fromUtf8("قمیض") : QStringLiteral("T-shirt"));
        fill("variant_sizes", "S, M, L, XL");
        fill("variant_colours", "Red, Navy Blue, Black");
        // A start of its own for each size: the first size's barcodes are taken by then.
        fill("variant_barcode", "TS" + QString::number(size.width()));
        fill("variant_cost", "4.50");
        fill("variant_price", "12.50");
        fill("variant_stock", "5");
        QVERIFY(!mwtest::saveScreenshot(&dialog, "producttools", "maker-preview-" + tag, look).isEmpty());
        QCOMPARE(whatIsWrongWith(&dialog, "variants_make"), QString());

        bool grabbed = false;
        QString wrong;
        auto* bar = mwtest::child<QProgressBar>(&dialog, "variantsProgress");
        QObject::connect(bar, &QProgressBar::valueChanged, &dialog, [&](int value) {
            if (value != 5)
                return;
            grabbed = grabNow(&dialog, "maker-progress-" + tag, look);
            wrong = whatIsWrongWith(&dialog, "variants_make");
        });
        mwtest::click(&dialog, "variants_make");
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
        QVERIFY(grabbed);
        QCOMPARE(wrong, QString());
    }
}

void ProductToolsShots::labels() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env;
    env.addProduct({.name = "Basmati Rice 5 kg, extra long grain from the northern hills",
                    .price = 18.75,
                    .barcode = "5012345678900"});
    env.addProduct({.name = QString::fromUtf8("چائے کی پتی").toStdString(), .price = 4.5, .sku = "TEA-250"});
    for (int i = 1; i <= 8; ++i)
        env.addProduct(
            {.name = "Notebook A" + std::to_string(i), .price = 1.2 * i, .sku = "NB-" + std::to_string(i)});
    env.signInAs("owner");
    const mwtest::Look look = mwtest::fetchLook();
    for (const QSize size : kShotSizes) {
        const QString tag = mwtest::sizeTag(size);
        const std::unique_ptr<QWidget> context = windowOn(size);
        mw::LabelsScreen dialog(context.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.list() && dialog.list()->isVisible() &&
                    dialog.list()->height() > mw::LabelPickList::kRowHeight);
        for (const QString code : {"4006381333931", "4006381333931", "CRS-02", "5012345678900"}) {
            const auto& picks = dialog.state().picks;
            for (std::size_t i = 0; i < picks.size(); ++i)
                if (picks[i].code == code)
                    dialog.list()->scrollToPick(static_cast<int>(i));
            auto* plus = dialog.findChild<QToolButton*>(QStringLiteral("label_plus_") + code);
            QVERIFY2(plus, qPrintable(code));
            QTest::mouseClick(plus, Qt::LeftButton);
        }
        dialog.list()->scrollToPick(0);
        QVERIFY(!mwtest::saveScreenshot(&dialog, "producttools", "labels-" + tag, look).isEmpty());
        QCOMPARE(whatIsWrongWith(&dialog, "labels_print"), QString());
    }
}

void ProductToolsShots::productDialogOnASmallScreen() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env;
    // Every part the features switch on, so the form is as tall as it gets.
    env.setModules({"vendors", "serials", "modifiers", "recipes", "price_lists", "reorder", "variants"});
    env.call("POST", "/vendors", mw::Json{{"name", "Acme Foods"}});
    env.call("POST", "/tax-classes", mw::Json{{"name", "Standard"}, {"rate", 16}});
    env.signInAs("owner");
    const mwtest::Look look = mwtest::fetchLook();
    mw::ProductsScreen screen;
    mwtest::placeOnScreen(&screen, QSize(1024, 600));
    screen.show();
    QTRY_VERIFY(screen.page()->status() == mw::ListPage::Status::Loaded && screen.table());
    const mw::CatalogProduct* charger = nullptr;
    for (const mw::CatalogProduct& p : screen.state().products)
        if (p.name == "Phone Charger")
            charger = &p;
    QVERIFY(charger);
    QString wrong;
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::settleLayouts();
        if (mwtest::saveScreenshot(d, "producttools", "product-dialog-1024x600", look).isEmpty())
            throw std::runtime_error("could not write the picture");
        for (const char* name : {"product_ok", "product_cancel"}) {
            auto* button = d->findChild<QPushButton*>(QString::fromLatin1(name));
            wrong += button ? mwtest::whyNotShownWhole(button) : QStringLiteral("no ") + name;
        }
        // The form's last part can be scrolled to, and nothing on the way is clipped.
        if (auto* scroll = d->findChild<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        mwtest::settleLayouts();
        wrong += mwtest::whyTextClipped(d);
        if (mwtest::saveScreenshot(d, "producttools", "product-dialog-end-1024x600", look).isEmpty())
            throw std::runtime_error("could not write the picture");
        d->reject();
    });
    screen.showProductDialog(*charger);
    QVERIFY2(dialog.ran() && dialog.failure().isEmpty(), qPrintable(dialog.failure()));
    QCOMPARE(wrong, QString());
}

MIRROWEN_QTEST_MAIN(ProductToolsShots)
#include "tst_ProductToolsShots.moc"
