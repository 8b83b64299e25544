#include "screens/support/ScreenChecks.h"

#include "screens/support/DrawnTexts.h"

#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableModel.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "i18n/TranslationTables.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <map>
#include <tuple>
#include <typeinfo>

namespace mwtest {

namespace {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool shown(const QWidget* w, const QWidget* root) {
    return w->isVisible() && w->isVisibleTo(root->window());
}

// The program's own widgets, Q_OBJECT or not (its type's name, not the meta-object's): Qt's are
// measured by their size hints.
bool ownWidget(const QWidget* w) {
    const char* type = typeid(*w).name();  // "7QWidget" for Qt's, "N2mw7KpiTileE" ...
    while (*type >= '0' && *type <= '9')
        ++type;
    return *type != 'Q' && !qobject_cast<const mw::ElidedLabel*>(w);
}

// What each widget paints, kept while one check runs so the language's check reads the runs the
// drawn texts' check recorded instead of painting the widget again.
QHash<const QWidget*, std::vector<DrawnRun>>& paintedRuns() {
    static QHash<const QWidget*, std::vector<DrawnRun>> runs;
    return runs;
}

// The runs that show, by the baseline they stand on, each line's runs from left to right.
std::map<int, std::vector<DrawnRun>> runsByLine(const std::vector<DrawnRun>& drawn) {
    std::map<int, std::vector<DrawnRun>> lines;
    for (const DrawnRun& run : drawn)
        if (!run.room.isEmpty())  // clipped away whole, nothing of it shows
            lines[qRound(run.at.y())].push_back(run);
    for (auto& [y, runs] : lines)
        std::sort(runs.begin(), runs.end(),
                  [](const DrawnRun& a, const DrawnRun& b) { return a.at.x() < b.at.x(); });
    return lines;
}

const std::vector<DrawnRun>& runsOf(QWidget* w) {
    auto at = paintedRuns().find(w);
    if (at == paintedRuns().end())
        at = paintedRuns().insert(w, ownDrawnRuns(w));
    return *at;
}

QString place(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(qRound(r.x()))
        .arg(qRound(r.y()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

// A text of the translation tables ("Search by name, barcode…"), in English or translated.
bool isProgramText(const QString& text) {
    static QSet<QString> texts = [] {
        QSet<QString> all;
        for (const mw::LanguageInfo& language : mw::supportedLanguages())
            if (const mw::TranslationTable* table = mw::TranslationTables::instance().table(language.code))
                for (auto e = table->cbegin(); e != table->cend(); ++e)
                    all << e.key() << e.value();
        return all;
    }();
    return texts.contains(text);
}

// Whether the ink that leaves its room does so only across an edge of the view's viewport that
// the view can still scroll past: a row half out of view there is read by scrolling it in.
bool scrollsIntoView(const QAbstractScrollArea* view, const QRectF& device, const DrawnRun& run) {
    const QRectF& ink = run.ink;
    const QRectF& room = run.room;
    const QScrollBar* down = view->verticalScrollBar();
    const QScrollBar* across = view->horizontalScrollBar();
    // A view without its scroll bar gives the user nothing to scroll with.
    const bool downs = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const bool goesAcross = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    // Right to left, a view's horizontal scroll starts at the right edge.
    const bool mirrored = view->isRightToLeft();
    const bool leftMore =
        goesAcross && (mirrored ? across->value() < across->maximum() : across->value() > across->minimum());
    const bool rightMore =
        goesAcross && (mirrored ? across->value() > across->minimum() : across->value() < across->maximum());
    const auto fine = [](bool cut, bool atEdge, bool more) { return !cut || (atEdge && more); };
    return fine(ink.top() < room.top() - 1, room.top() <= device.top() + 1,
                downs && down->value() > down->minimum()) &&
           fine(ink.bottom() > room.bottom() + 1, room.bottom() >= device.bottom() - 1,
                downs && down->value() < down->maximum()) &&
           fine(ink.left() < room.left() - 1, room.left() <= device.left() + 1, leftMore) &&
           fine(ink.right() > room.right() + 1, room.right() >= device.right() - 1, rightMore);
}

// A view's viewport (`view` given): a row half past an edge it can scroll past is scrolled there,
// so only a box its delegate drew the text into counts, and a name it elides is its design.
void checkRuns(QWidget* painted, const QString& name, const QAbstractScrollArea* view, QStringList& why) {
    const bool viewport = view != nullptr;
    const QRectF device(QPointF(0, 0), QSizeF(painted->size()));
    // One finding per line as a person reads it: a line comes in runs, word by word.
    for (const auto& [y, runs] : runsByLine(runsOf(painted))) {
        QString line;
        qreal end = runs.front().at.x();
        bool elided = false;
        const DrawnRun* cut = nullptr;
        for (const DrawnRun& run : runs) {
            if (!line.isEmpty() && run.at.x() - end > 1.5)
                line += QLatin1Char(' ');
            line += run.text;
            end = run.at.x() + run.width;
            elided = elided || run.text.contains(QChar(0x2026));
            // In a viewport only a box its delegate drew into counts, not the viewport's edge.
            const bool ownBox = !(viewport && run.room.adjusted(-1, -1, 1, 1).contains(device));
            // A run of marks only (the isolates around an amount) has no ink to cut.
            if (!cut && ownBox && !run.ink.isEmpty() && !run.room.adjusted(-1, -1, 1, 1).contains(run.ink) &&
                !(viewport && scrollsIntoView(view, device, run)))
                cut = &run;
        }
        line = line.trimmed();
        // Delegates end a long name in "…" by design; a chip or a tile with "…" hides its word.
        if (!viewport && elided && !isProgramText(line))
            why << QStringLiteral("%1 \"%2\" — is drawn elided in %3")
                       .arg(name, line, place(runs.front().room));
        else if (cut)
            why << QStringLiteral("%1 \"%2\" — its ink %3 leaves its box %4")
                       .arg(name, line, place(cut->ink), place(cut->room));
    }
}

}  // namespace

QStringList whyDrawnTextCut(const QWidget* root) {
    QStringList why;
    paintedRuns().clear();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (QWidget* w : widgets) {
        if (!shown(w, root))
            continue;
        // A table's cells are measured by their model (TableFigures); lists and grids of tiles
        // and cards are painted by their delegates into the viewport.
        if (auto* view = qobject_cast<QAbstractItemView*>(w);
            view && !qobject_cast<QTableView*>(view) && !qobject_cast<QHeaderView*>(view))
            checkRuns(view->viewport(), nameOf(view), view, why);
        else if (ownWidget(w) && !qobject_cast<QAbstractScrollArea*>(w))
            checkRuns(w, nameOf(w), nullptr, why);
    }
    return why;
}

namespace {

constexpr QChar kEllipsis(0x2026);

bool startsLatin(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace() || c == kEllipsis || c.category() == QChar::Other_Format)
            continue;
        return c.isLetter() && c.script() == QChar::Script_Latin;
    }
    return false;
}

struct CellLine {
    QString text;
    std::vector<const DrawnRun*> runs;  // left to right
};

// The runs of a painted widget joined into lines, one per baseline and cell of `view` (the
// widget is its viewport) or per baseline.
std::map<std::tuple<int, int, int>, CellLine> cellLines(QWidget* painted, const QAbstractItemView* view) {
    std::map<std::tuple<int, int, int>, CellLine> lines;
    // The kept runs stay put while the check runs: the lines point into them.
    for (const DrawnRun& run : runsOf(painted)) {
        if (run.room.isEmpty())
            continue;
        QModelIndex index;
        if (view)
            index = view->indexAt(
                QPoint(qRound(run.at.x() + std::min<qreal>(run.width / 2, 2)), qRound(run.at.y()) - 2));
        lines[{index.row(), index.column(), qRound(run.at.y())}].runs.push_back(&run);
    }
    for (auto& [key, line] : lines) {
        std::sort(line.runs.begin(), line.runs.end(),
                  [](const DrawnRun* a, const DrawnRun* b) { return a->at.x() < b->at.x(); });
        qreal end = line.runs.front()->at.x();
        for (const DrawnRun* run : line.runs) {
            if (!line.text.isEmpty() && run->at.x() - end > 1.5)
                line.text += QLatin1Char(' ');
            line.text += run->text;
            end = run->at.x() + run->width;
        }
        line.text = line.text.trimmed();
    }
    return lines;
}

// An ellipsis drawn to the left of the left-to-right text it ends.
bool ellipsisBeforeLatin(const CellLine& line) {
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        const QString text = line.runs[i]->text.trimmed();
        const qsizetype at = text.indexOf(kEllipsis);
        if (at < 0)
            continue;
        // "…Embroidered" in one run, or "…" standing alone before it; a run that ends in it
        // ("Embroidered Cott…") draws it at its end.
        const QString before = withoutBlanks(text.left(at));
        const QString after = text.mid(at + 1);
        if (!before.isEmpty())
            continue;
        if (startsLatin(after) || (withoutBlanks(after).isEmpty() && i + 1 < line.runs.size() &&
                                   startsLatin(line.runs[i + 1]->text) && !line.runs[i + 1]->rightToLeft))
            return true;
    }
    return false;
}

void checkCutNames(QWidget* painted, const QString& name, const QAbstractItemView* view, QStringList& why) {
    std::map<std::pair<int, int>, QString> cells;  // row, column -> its lines, of a cell elided
    for (const auto& [key, line] : cellLines(painted, view)) {
        if (view && std::get<0>(key) >= 0)
            cells[{std::get<0>(key), std::get<1>(key)}] += line.text + QLatin1Char('\n');
        if (!line.text.contains(kEllipsis))
            continue;
        // "· 16,49,…": an amount ended in "…" reads as another.
        const QString before = withoutBlanks(line.text.left(line.text.indexOf(kEllipsis)));
        if (!before.isEmpty() &&
            (before.back().isDigit() ||
             (before.size() > 1 && (before.back() == QLatin1Char(',') || before.back() == QLatin1Char('.')) &&
              before[before.size() - 2].isDigit())))
            why << QStringLiteral("%1 \"%2\" — cuts a figure short").arg(name, line.text);
        if (ellipsisBeforeLatin(line))
            why << QStringLiteral("%1 \"%2\" — draws its \u2026 before a left-to-right text")
                       .arg(name, line.text);
    }
    // Two cells of one column that hold different texts, cut so that they read the same.
    std::map<std::pair<int, QString>, QSet<QString>> alike;  // column, its lines -> the cells' texts
    for (const auto& [at, text] : cells) {
        if (!text.contains(kEllipsis))
            continue;
        // A cell cut to a few letters, over all its lines ("0300-…").
        const QString shown = text.trimmed().replace(QLatin1Char('\n'), QStringLiteral(" / "));
        const QString kept = withoutBlanks(QString(text).remove(kEllipsis));
        if (kept.size() < 8 && !isProgramText(text.trimmed()))
            why << QStringLiteral("%1 \"%2\" — is cut to %3 characters").arg(name, shown).arg(kept.size());
        const QModelIndex index = view->model()->index(at.first, at.second, view->rootIndex());
        QSet<QString>& texts = alike[{at.second, text}];
        const QString full = index.data(Qt::DisplayRole).toString();
        // A cell with no text of its own (its delegate draws the row's) counts as a text apart.
        texts.insert(full.isEmpty() ? QStringLiteral("#%1").arg(at.first) : full);
        if (texts.size() == 2)
            why << QStringLiteral("%1 \"%2\" — is drawn alike for two rows").arg(name, shown);
    }
}

}  // namespace

QStringList whyNamesCutBadly(const QWidget* root) {
    QStringList why;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (QWidget* w : widgets) {
        if (!shown(w, root))
            continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(view))
            checkCutNames(view->viewport(), nameOf(view), view, why);
        else if ((ownWidget(w) || qobject_cast<mw::ElidedLabel*>(w)) &&
                 !qobject_cast<QAbstractScrollArea*>(w))
            checkCutNames(w, nameOf(w), nullptr, why);
    }
    return why;
}

QStringList whyOutOfReach(const QWidget* root) {
    QStringList why;
    const QWidget* window = root->window();
    const QRect inWindow = window->rect().adjusted(-1, -1, 1, 1);
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w, root))
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool counts =
            qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
            qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QHeaderView*>(w)) ||
            (label && !label->text().isEmpty()) || (ownWidget(w) && !label);
        if (!counts || qobject_cast<const QTabBar*>(w->parentWidget()))
            continue;  // a tab bar scrolls its own tabs
        const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
        bool scrolled = false;
        QString cutBy;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            if (area && area->viewport() == p) {
                scrolled = true;  // the view scrolls it in; the view itself is measured on its own
                break;
            }
            const QRect inside(p->mapTo(window, QPoint(0, 0)), p->size());
            if (cutBy.isEmpty() && !inside.adjusted(-1, -1, 1, 1).contains(rect))
                cutBy = nameOf(p);
        }
        if (scrolled)
            continue;
        if (!cutBy.isEmpty())
            why << QStringLiteral("%1 — is cut off by %2, which does not scroll (%3 in the window)")
                       .arg(nameOf(w), cutBy, place(rect));
        else if (!inWindow.contains(rect))
            why << QStringLiteral("%1 — stands outside its window, which does not scroll (%2 of %3)")
                       .arg(nameOf(w), place(rect), place(window->rect()));
    }
    // A page wider than its scroll area hides its trailing side behind a sideways bar: a tile's
    // figure or a table's last column (a list or a table is measured by its own columns; a strip
    // of tabs, which scrolls only sideways, is made to).
    for (const QScrollArea* area : root->findChildren<QScrollArea*>()) {
        if (!shown(area, root) || !area->widget() ||
            area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        const QScrollBar* across = area->horizontalScrollBar();
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && across->maximum() > 0)
            why << QStringLiteral("%1 — scrolls sideways: %2 px of %3 out of view")
                       .arg(nameOf(area))
                       .arg(across->maximum())
                       .arg(nameOf(area->widget()));
    }
    // A dialog taller than its till's screen hides its buttons (a test's page stands for a frame).
    if (qobject_cast<const QDialog*>(window) && window->screen() &&
        (window->width() > window->screen()->size().width() ||
         window->height() > window->screen()->size().height()))
        why << QStringLiteral("%1 — is larger than its screen (%2 on %3x%4)")
                   .arg(nameOf(window), place(window->rect()))
                   .arg(window->screen()->size().width())
                   .arg(window->screen()->size().height());
    return why;
}

namespace {

// The translation table of the language shown now and its translations, for the lookups of
// whyNotInLanguage.
struct LanguageWords {
    const mw::TranslationTable* table = nullptr;
    QSet<QString> translations;
};

const QRegularExpression& latinLetters() {
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}"));
    return letters;
}

const LanguageWords& wordsOf(const QString& language) {
    static std::map<QString, LanguageWords> cache;
    auto [it, made] = cache.try_emplace(language);
    if (!made)
        return it->second;
    LanguageWords& words = it->second;
    words.table = mw::TranslationTables::instance().table(language);
    if (words.table)
        for (auto e = words.table->cbegin(); e != words.table->cend(); ++e)
            words.translations.insert(e.value());
    return words;
}

QSet<QString>& shopTyped() {
    static QSet<QString> typed;
    return typed;
}

enum class Measure { Exact, Parts };

// The English texts a shown text may hold: itself, its first line, what stands before its first
// colon ("Saved in:" + a folder) or before its first figure ("Comma" + " 1,234").
QStringList partsOf(const QString& text) {
    QStringList parts{text};
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    parts << firstLine;
    if (const qsizetype colon = firstLine.indexOf(QLatin1Char(':')); colon > 2)
        parts << firstLine.left(colon + 1) << firstLine.left(colon);
    for (qsizetype i = 0; i < firstLine.size(); ++i) {
        if (firstLine[i].isDigit()) {
            if (i > 2)
                parts << firstLine.left(i).trimmed();
            break;
        }
    }
    return parts;
}

void checkText(const LanguageWords& words, const QString& shownText, const QString& name, Measure measure,
               QStringList& why) {
    const QString text = shownText.trimmed();
    if (text.isEmpty() || shopTyped().contains(text))
        return;
    if (text.contains(latinLetters())) {
        for (const QString& part : measure == Measure::Exact ? QStringList{text} : partsOf(text)) {
            const auto at = words.table->constFind(part);
            if (at != words.table->cend() && at.value() != part && !shopTyped().contains(part)) {
                why << QStringLiteral("%1 \"%2\" — is shown in English").arg(name, text);
                return;
            }
        }
    }
    if (measure == Measure::Exact || words.translations.contains(text))
        return;
    // Two translations joined at a blank read in the English order ("Add" + " " + "category").
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QString left = text.left(at);
        const QString right = text.mid(at + 1);
        // "Label: value" is no sentence: the colon parts them in every language.
        if (left.endsWith(QLatin1Char(':')))
            continue;
        if (words.translations.contains(left) && words.translations.contains(right) &&
            !left.contains(latinLetters()) && !right.contains(latinLetters())) {
            why << QStringLiteral("%1 \"%2\" — joins two translations word by word").arg(name, text);
            return;
        }
    }
}

}  // namespace

void countAsShopTyped(const mw::Json& value) {
    if (value.is_string())
        shopTyped().insert(QString::fromStdString(value.get<std::string>()).trimmed());
    else if (value.is_object() || value.is_array())
        for (const auto& item : value)
            countAsShopTyped(item);
}

QStringList whyNotInLanguage(const QWidget* root) {
    QStringList why;
    const QString language = mw::currentLanguageCode();
    if (language.isEmpty() || language == QLatin1String("en"))
        return why;
    const LanguageWords& words = wordsOf(language);
    if (!words.table)
        return why;
    // Kept from whyDrawnTextCut over the same tree; anything else is painted afresh.
    struct Forget {
        ~Forget() { paintedRuns().clear(); }
    } forget;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (QWidget* w : widgets) {
        if (!shown(w, root))
            continue;
        const QString name = nameOf(w);
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
                checkText(words, label->text(), name, Measure::Parts, why);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            checkText(words, button->text(), name, Measure::Parts, why);
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            if (edit->text().isEmpty())
                checkText(words, edit->placeholderText(), name, Measure::Parts, why);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            checkText(words, group->title(), name, Measure::Parts, why);
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                checkText(words, tabs->tabText(i), name, Measure::Parts, why);
        } else if (const auto* table = qobject_cast<const mw::RecordTable*>(w)) {
            for (const auto& column : table->model()->columns())
                checkText(words, column.label, name, Measure::Parts, why);
            // Cells hold what the shop typed (names in any language): only a whole text of the
            // table is the program's own.
            const QAbstractItemModel* model = table->model();
            for (int r = 0; r < model->rowCount() && r < 50; ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    checkText(words, model->index(r, c).data().toString(), name, Measure::Exact, why);
        }
        if (ownWidget(w) && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
            !qobject_cast<const QAbstractScrollArea*>(w))
            for (const DrawnRun& run : runsOf(w))
                checkText(words, run.text, name, Measure::Exact, why);
    }
    return why;
}

QStringList whyFiguresTurnedRound(const QWidget* root) {
    QStringList why;
    if (root->layoutDirection() != Qt::RightToLeft)
        return why;
    // A figure whose order counts: digits joined by separators (a date, a time, an amount with
    // its decimals) or carrying a sign or a symbol in front.
    static const QRegularExpression figure(QStringLiteral(
        "[-+\u2212]?[$\u20AC\u00A3]?\\d+(?:[.,:/-]\\d+)+%?|[-+\u2212][$\u20AC\u00A3]?\\d+%?|\\d+%"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (QWidget* w : widgets) {
        if (!shown(w, root))
            continue;
        QString text;
        // An elided label draws less than its text: its own check sees to it.
        if (const auto* label = qobject_cast<const QLabel*>(w);
            label && !qobject_cast<const mw::ElidedLabel*>(w)) {
            if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
                text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
        }
        if (!text.contains(digit))
            continue;
        QString drawn;
        for (const QString& line : drawnLines(w))
            drawn += withoutBlanks(line) + QLatin1Char('\n');
        for (auto match = figure.globalMatch(text); match.hasNext();) {
            // Figures apart ("5 / 8") each keep their own order, whichever stands first.
            const QString wanted = withoutBlanks(match.next().captured());
            if (!drawn.contains(wanted))
                why << QStringLiteral("%1 \"%2\" — turned round: drawn as \"%3\"")
                           .arg(nameOf(w), wanted,
                                drawn.trimmed().replace(QLatin1Char('\n'), QStringLiteral(" / ")));
        }
    }
    return why;
}

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a run of digits and marks is a figure with a point for its decimal mark. A point
// before a group of three digits, the first group no more than three digits and not a lone
// zero, is a thousands mark ("1.250", "12.345.678,5"); more than one point elsewhere is a date,
// a version or an address ("22.12.2026", "1.4.2", "127.0.0.1").
bool pointAsDecimalMark(const QString& run) {
    // A point after the last comma writes the decimals as a point shop does ("1,234.50").
    if (const qsizetype lastComma = run.lastIndexOf(QLatin1Char(','));
        lastComma >= 0 && run.indexOf(QLatin1Char('.'), lastComma) > lastComma)
        return true;
    const qsizetype comma = run.indexOf(QLatin1Char(','));
    const QStringList groups = run.left(comma < 0 ? run.size() : comma).split(QLatin1Char('.'));
    if (groups.size() < 2)
        return false;
    const QString& first = groups.front();
    bool grouping = first.size() <= 3 && !first.startsWith(QLatin1Char('0'));
    for (qsizetype i = 1; i < groups.size(); ++i)
        grouping = grouping && groups[i].size() == 3;
    // A shop that groups in lakhs: three digits, then groups of two ("12.34.567,50").
    bool lakhs =
        mw::MoneyFormat::current().lakhGrouping && first.size() <= 2 && !first.startsWith(QLatin1Char('0'));
    for (qsizetype i = 1; i < groups.size(); ++i)
        lakhs = lakhs && groups[i].size() == (i + 1 == groups.size() ? 3 : 2);
    if (grouping || lakhs)
        return false;
    // A lone point between two digit runs, or points before the decimal comma that group badly.
    return groups.size() == 2 || comma >= 0;
}

void addLine(QStringList& lines, const QString& text) {
    if (!text.trimmed().isEmpty())
        lines << text;
}

// What a shown widget puts before a person: its text, or the lines it paints itself.
QStringList shownTexts(QWidget* w) {
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
            text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        addLine(texts, text);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        addLine(texts, button->text());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        addLine(texts, edit->text().isEmpty() ? edit->placeholderText() : edit->text());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        // Every choice: opening it shows them all.
        for (int i = 0; i < combo->count(); ++i)
            addLine(texts, combo->itemText(i));
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        addLine(texts, group->title());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            addLine(texts, tabs->tabText(i));
    } else if (const auto* table = qobject_cast<const QTableView*>(w)) {
        const QAbstractItemModel* model = table->model();
        for (int r = 0; model && r < model->rowCount() && r < 500; ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (!table->isColumnHidden(c))
                    addLine(texts, model->index(r, c).data(Qt::DisplayRole).toString());
    }
    // Lists, grids and tables are painted by their delegates (which may draw what no cell's text
    // holds), the program's own widgets by themselves: read the lines as they are drawn, the
    // runs of one baseline joined.
    QWidget* painted = nullptr;
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && !qobject_cast<QHeaderView*>(view))
        painted = view->viewport();
    else if (ownWidget(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
             !qobject_cast<QAbstractScrollArea*>(w))
        painted = w;
    if (painted) {
        // Painted afresh: only the comma shop's checks pay for it, and a kept run of a widget
        // painted before could be another's.
        for (const auto& [y, runs] : runsByLine(ownDrawnRuns(painted))) {
            QString line;
            qreal end = runs.front().at.x();
            for (const DrawnRun& run : runs) {
                if (!line.isEmpty() && run.at.x() - end > 1.5)
                    line += QLatin1Char(' ');
                line += run.text;
                end = run.at.x() + run.width;
            }
            addLine(texts, line);
        }
    }
    return texts;
}

}  // namespace

QStringList pointDecimalFigures(const QString& text) {
    QStringList found;
    const auto isMark = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() &&
               (isDigit(text[end]) || (isMark(text[end]) && end + 1 < text.size() && isDigit(text[end + 1]))))
            ++end;
        const QString run = text.mid(i, end - i);
        // A code or a part of one: letters or joining marks against the figure ("BRD-1.5",
        // "v2.1", "#4.5", "1.5/2" of a date, "12:30.5" of a time). A minus before it is a sign.
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar beforeThat = i > 1 ? text[i - 2] : QChar();
        const QChar after = end < text.size() ? text[end] : QChar();
        const bool joinedBefore = before.isLetter() || before == QLatin1Char('_') ||
                                  before == QLatin1Char('#') || before == QLatin1Char(':') ||
                                  before == QLatin1Char('/') || before == QLatin1Char('.') ||
                                  ((before == QLatin1Char('-')) && (beforeThat.isLetterOrNumber()));
        const bool joinedAfter =
            ((after == QLatin1Char('-') || after == QLatin1Char('/') || after == QLatin1Char(':') ||
              after == QLatin1Char('_')) &&
             end + 1 < text.size() && text[end + 1].isLetterOrNumber()) ||
            (after == QLatin1Char('.') && end + 1 < text.size() && text[end + 1].isLetter());
        if (!joinedBefore && !joinedAfter && pointAsDecimalMark(run))
            found << run;
        i = end;
    }
    return found;
}

QStringList whyPointDecimals(const QWidget* root) {
    QStringList why;
    if (mw::MoneyFormat::current().decimalSeparator != QStringLiteral(","))
        return why;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(root));
    for (QWidget* w : widgets) {
        if (!shown(w, root))
            continue;
        for (const QString& text : shownTexts(w)) {
            // What the shop typed is its own; a fixed text of the program ("Version 8.0") is no
            // figure the shop's format writes.
            if (shopTyped().contains(text.trimmed()) || isProgramText(text.trimmed()))
                continue;
            const QStringList figures = pointDecimalFigures(text);
            if (!figures.isEmpty())
                why << QStringLiteral("%1 \"%2\" — writes %3 with a point for its decimal mark")
                           .arg(nameOf(w), QString(text).replace(QLatin1Char('\n'), QStringLiteral(" / ")),
                                figures.join(QStringLiteral(", ")));
        }
    }
    return why;
}

}  // namespace mwtest
