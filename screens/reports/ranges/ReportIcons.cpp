#include "screens/reports/ranges/ReportIcons.h"

#include <QCoreApplication>
#include <QHash>

#include <iterator>

namespace mw {

const char* const ReportIcons::shapes[] = {
    // Download
    "L 12 4 12 15  P 7.5 10.5 12 15 16.5 10.5  P 5 15 5 19 19 19 19 15",
    // DateRange
    "R 4 5.5 16 14.5 2 2  L 4 10 20 10  L 8.5 3.5 8.5 7  L 15.5 3.5 15.5 7  L 8 14.5 16 14.5",
    // Calendar
    "R 4 5.5 16 14.5 2 2  L 4 10 20 10  L 8.5 3.5 8.5 7  L 15.5 3.5 15.5 7  D 8.5 14.5  D 12 14.5  "
    "D 15.5 14.5",
    // Bin
    "L 4.5 6.5 19.5 6.5  P 9 6.5 9.5 4 14.5 4 15 6.5  P 6.5 6.5 7.5 20 16.5 20 17.5 6.5  "
    "L 10.5 10 10.5 16.5  L 13.5 10 13.5 16.5",
    // Warning
    "m 12 3.5  l 21 19.5  l 3 19.5  z  S  L 12 9.5 12 13.5  D 12 16.8",
    // Hourglass
    "L 6 3.5 18 3.5  L 6 20.5 18 20.5  P 7.5 3.5 7.5 7 12 12 7.5 17 7.5 20.5  "
    "P 16.5 3.5 16.5 7 12 12 16.5 17 16.5 20.5",
    // Wallet
    "R 3.5 6.5 17 13 2 2  P 5 6.5 15.5 3.5 16.5 6.5  R 14 11 6.5 4 1.5 1.5",
    // Payments
    "R 2.5 6.5 16 10 1.5 1.5  C 10.5 11.5 2.2 2.2  P 5.5 19.5 21.5 19.5 21.5 9.5",
    // Bag
    "G 5 8 19 8 20 20.5 4 20.5  A 8.5 3.5 7 8 0 180",
    // TrendingUp
    "P 3 17.5 9.5 11 13.5 15 21 7.5  P 15.5 7.5 21 7.5 21 13",
    // Insights
    "L 5 20 5 13  L 10 20 10 8  L 15 20 15 11  L 20 20 20 4.5",
    // Factory
    "G 3.5 20.5 3.5 10 9 13.5 9 10 14.5 13.5 14.5 4 20.5 4 20.5 20.5  L 7 17 8.5 17  L 12 17 13.5 17",
    // Receipt
    "G 5.5 3.5 18.5 3.5 18.5 20.5 16 19 13.5 20.5 10.5 19 8 20.5 5.5 19  L 9 8.5 15 8.5  L 9 12 15 12  "
    "L 9 15.5 12.5 15.5",
    // EventAvailable
    "R 4 5.5 16 14.5 2 2  L 4 10 20 10  L 8.5 3.5 8.5 7  L 15.5 3.5 15.5 7  P 9 14.5 11 16.5 15 12.5",
};
static_assert(std::size(ReportIcons::shapes) == ReportIcons::EventAvailable + 1);

QIcon ReportIcons::icon(Icon icon, int size, const QColor& colour) {
    // The report pages build their cards again on every range change, so each icon is drawn once
    // for each size and colour and kept until the program ends.
    static QHash<QString, QIcon>* icons = [] {
        auto* made = new QHash<QString, QIcon>;
        qAddPostRoutine([] { icons->clear(); });
        return made;
    }();
    const QString key = QStringLiteral("%1 %2 %3").arg(int(icon)).arg(size).arg(colour.name(QColor::HexArgb));
    auto found = icons->constFind(key);
    if (found == icons->constEnd())
        found = icons->insert(key, IconShapes::icon(shapes[icon], size, colour));
    return *found;
}

}  // namespace mw
