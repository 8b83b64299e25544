/*
 * Merges the fixed maps and the row lists into one hash per language, keyed by the English text or
 * by a context key. The constructor does all the filling and the shared instance is const, so
 * lookups afterwards only read. English gets no table: find() then returns null, and the caller
 * keeps its own text.
 */
#include "i18n/TranslationTables.h"

namespace mw {

namespace {
// Column of each language in a row.
constexpr std::pair<const char*, std::size_t> rowColumns[] = {{"es", 1}, {"ur", 2}, {"hi", 3}, {"bn", 4}};
}  // namespace

const TranslationTables& TranslationTables::instance() {
    static const TranslationTables tables(translationFixedMaps(), [] {
        // A copy, because the other lists are appended to it and translationRows() hands out a
        // const reference.
        std::vector<TranslationRow> rows = translationRows();
        // The order of the lists matters: QHash::insert replaces an existing value, so when two
        // rows share an English text, the later one wins in every language.
        for (const auto* more :
             {&navigationTranslationRows(), &sellTranslationRows(),         &customerTranslationRows(),
              &tablesTranslationRows(),     &paymentTranslationRows(),      &salesHistoryTranslationRows(),
              &openBillTranslationRows(),   &tillTranslationRows(),         &documentTranslationRows(),
              &setupTranslationRows(),      &inventoryTranslationRows(),    &purchasingTranslationRows(),
              &suppliersTranslationRows(),  &productToolsTranslationRows(), &dashboardTranslationRows(),
              &reportsTranslationRows(),    &staffTranslationRows(),        &settingsPagesTranslationRows(),
              &settingsTranslationRows(),   &regionTranslationRows(),       &backendTranslationRows(),
              &contextTranslationRows()})
            rows.insert(rows.end(), more->begin(), more->end());
        return rows;
    }());
    return tables;
}

TranslationTables::TranslationTables(const TranslationFixedMaps& fixedMaps,
                                     const std::vector<TranslationRow>& rows) {
    for (const auto& [language, column] : rowColumns) {
        // operator[] creates the table even for a language that has no fixed map, so its rows
        // still find a place.
        TranslationTable& table = tables_[QString::fromLatin1(language)];
        if (auto it = fixedMaps.find(QString::fromLatin1(language)); it != fixedMaps.end()) {
            for (const auto& [english, translated] : it->second) {
                table.insert(QString::fromUtf8(english), QString::fromUtf8(translated));
            }
        }
        // Rows come second, so a row's translation wins over the fixed map's.
        for (const auto& row : rows)
            table.insert(QString::fromUtf8(row[0]), QString::fromUtf8(row[column]));
    }
}

const TranslationTable* TranslationTables::table(const QString& language) const {
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

// The pointer leads into the table itself and stays valid as long as this object, since nothing
// changes the tables after construction.
const QString* TranslationTables::find(const QString& language, const QString& text) const {
    const TranslationTable* t = table(language);
    if (!t)
        return nullptr;
    auto it = t->constFind(text);
    return it == t->constEnd() ? nullptr : &it.value();
}

}  // namespace mw
