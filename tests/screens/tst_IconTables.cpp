// Every icon of the screens' icon tables draws something: a shape text that does not read
// whole (a missing number, a stray letter) would leave its button blank.
#include "app/frame/NavIcons.h"
#include "app/theme/LineIcons.h"
#include "screens/backoffice/BackofficeIcons.h"
#include "screens/backoffice/products/labels/LabelIcons.h"
#include "screens/backoffice/purchasing/PurchasingIcons.h"
#include "screens/backoffice/suppliers/SupplierIcons.h"
#include "screens/checkout/cart/CartIcons.h"
#include "screens/checkout/customers/CustomerIcons.h"
#include "screens/checkout/history/HistoryIcons.h"
#include "screens/checkout/payment/PaymentIcons.h"
#include "screens/checkout/sell/SellIcons.h"
#include "screens/checkout/till/TillIcons.h"
#include "screens/reports/dashboard/DashboardIcons.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/staff/StaffIcons.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include <QImage>
#include <QtTest>

#include <functional>

namespace {

// How many of the icon's pixels at 24 px are not transparent.
int inkedPixels(const QIcon& icon) {
    // The pixmap may differ from 24 x 24, on a scaled display for one, so the loops below go by
    // the image's own width and height.
    const QImage image = icon.pixmap(24, 24).toImage();
    int inked = 0;
    // A pixel counts once whatever its strength: alpha 1 and alpha 255 both add one, alpha 0 adds
    // nothing. The faint edges of a smoothed line are therefore enough to count as drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return inked;
}

}  // namespace

using namespace mw;

// Goes through the icon sets of the program in one table, asks each set for its icons by number
// and counts the pixels each one leaves on a transparent ground. It proves that something is
// drawn, not that the shape is the right one.
class IconTablesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyIconDrawsSomething() {
        // The icons are the same in both runs, so the comma run would only repeat the work.
        if (mwtest::commaShopRun())
            QSKIP("not about numbers");
        // Fully opaque, as QColor takes alpha 255 when none is given: an icon without ink can't be
        // blamed on a see-through colour.
        const QColor c(20, 120, 200);
        // Each set: its name, how many icons it has, and its icon of a number.
        const struct {
            const char* name;
            // The last enumerator plus one, which is right while the enum counts up from 0 without
            // gaps: a last value of 11 gives 12 icons, numbered 0 to 11. An icon added after the
            // one named in the table is not checked until its row names the new last one.
            int count;
            // Each set has its own enum type, so a small function casts the plain number to it and
            // lets one loop serve them all. The functions hold the colour by reference and are
            // called only while it is in scope.
            std::function<QIcon(int)> icon;
        } sets[] = {
            {"back office", BackofficeIcons::Book + 1,
             [&](int i) { return BackofficeIcons::icon(BackofficeIcons::Icon(i), 24, c); }},
            {"labels", LabelIcons::PlusCircle + 1,
             [&](int i) { return LabelIcons::icon(LabelIcons::Icon(i), 24, c); }},
            {"purchasing", PurchasingIcons::Calendar + 1,
             [&](int i) { return PurchasingIcons::icon(PurchasingIcons::Icon(i), 24, c); }},
            {"suppliers", SupplierIcons::ArrowDown + 1,
             [&](int i) { return SupplierIcons::icon(SupplierIcons::Icon(i), 24, c); }},
            {"cart", CartIcons::Note + 1, [&](int i) { return CartIcons::icon(CartIcons::Icon(i), 24, c); }},
            {"customers", CustomerIcons::Wallet + 1,
             [&](int i) { return CustomerIcons::icon(CustomerIcons::Icon(i), 24, c); }},
            {"history", HistoryIcons::Undo + 1,
             [&](int i) { return HistoryIcons::icon(HistoryIcons::Icon(i), 24, c); }},
            {"payment", PaymentIcons::GiftCard + 1,
             [&](int i) { return PaymentIcons::icon(PaymentIcons::Icon(i), 24, c); }},
            {"till", TillIcons::ArrowDownLeft + 1,
             [&](int i) { return TillIcons::icon(TillIcons::Icon(i), 24, c); }},
            {"dashboard", DashboardIcons::PointOfSale + 1,
             [&](int i) { return DashboardIcons::icon(DashboardIcons::Icon(i), 24, c); }},
            {"reports", ReportIcons::EventAvailable + 1,
             [&](int i) { return ReportIcons::icon(ReportIcons::Icon(i), 24, c); }},
            {"settings cards", SettingsIcons::Backup + 1,
             [&](int i) { return SettingsIcons::card(SettingsIcons::Card(i), 24, c); }},
            {"settings marks", SettingsIcons::File + 1,
             [&](int i) { return SettingsIcons::mark(SettingsIcons::Mark(i), 24, c); }},
            {"staff", StaffIcons::Copy + 1,
             [&](int i) { return StaffIcons::icon(StaffIcons::Icon(i), 24, c); }},
            {"frame", NavIcons::MissingPicture + 1,
             [&](int i) { return NavIcons::icon(NavIcons::Icon(i), 24, c); }},
            {"sell", SellIcons::Exit + 1, [&](int i) { return SellIcons::icon(SellIcons::Icon(i), 24, c); }},
            {"sign-in", LineIcons::Bin + 1,
             [&](int i) { return LineIcons::icon(LineIcons::Icon(i), 24, c); }},
        };
        for (const auto& set : sets) {
            // The first blank icon ends the test, so sets after it are not looked at in that run.
            // The message gives the set and the number counted from 0: "cart 3" is the enumerator
            // with value 3 in the cart's enum.
            for (int i = 0; i < set.count; ++i)
                QVERIFY2(inkedPixels(set.icon(i)) > 0,
                         qPrintable(QStringLiteral("%1 %2").arg(set.name).arg(i)));
        }
    }
};

MIRROWEN_QTEST_MAIN(IconTablesTest)
#include "tst_IconTables.moc"
