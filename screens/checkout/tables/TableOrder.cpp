/*
 * Puts tables in a natural order. compareNaturally walks two names in step, taking a run of digits
 * on both sides as one number and other characters one at a time with case folded;
 * sortTablesNaturally applies it to the area first and to the name where areas tie.
 */
#include "screens/checkout/tables/TableOrder.h"

#include <algorithm>

namespace mw {

namespace {

// The run of digits from i on, its leading zeros left out.
QStringView digitRun(const QString& text, qsizetype& i) {
    const qsizetype start = i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    // Stops one short of the end so a run of zeros keeps a digit: "007" gives "7" and "000" gives
    // "0".
    qsizetype first = start;
    while (first + 1 < i && text[first].digitValue() == 0)
        ++first;
    return QStringView(text).mid(first, i - first);
}

// With leading zeros gone the longer run is the larger number, so 9 comes before 10 on length
// alone, and a long run cannot overflow.
int compareRuns(QStringView x, QStringView y) {
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (qsizetype k = 0; k < x.size(); ++k) {
        const int dx = x[k].digitValue();
        const int dy = y[k].digitValue();
        if (dx != dy)
            return dx < dy ? -1 : 1;
    }
    return 0;
}

QString textOf(const Json& table, const char* key) {
    if (!table.is_object())
        return {};
    auto it = table.find(key);
    if (it == table.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return QString::fromStdString(it->dump());
    return {};
}

}  // namespace

int compareNaturally(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const int order = compareRuns(digitRun(a, i), digitRun(b, j));
            if (order != 0)
                return order;
            continue;
        }
        const char32_t x = a[i].toCaseFolded().unicode();
        const char32_t y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Reached when the walk found no difference, as with "Table 02" and "Table 2"; the plain
    // comparison puts "Table 02" first.
    return QString::compare(a, b, Qt::CaseSensitive);
}

void sortTablesNaturally(Json& tables) {
    if (!tables.is_array())
        return;
    std::stable_sort(tables.begin(), tables.end(), [](const Json& x, const Json& y) {
        const int area = compareNaturally(textOf(x, "area"), textOf(y, "area"));
        if (area != 0)
            return area < 0;
        return compareNaturally(textOf(x, "name"), textOf(y, "name")) < 0;
    });
}

}  // namespace mw
