#pragma once
// A shop with figures worked out by hand, on a fixed clock (14 December 2026, midday in
// Karachi, early morning in New York: the same local day in both), for the report tests.
//
//   Tea Tin  price 10, cost 6: 3 sold for cash   -> revenue 30, cost 18, profit 12, margin 40.0
//   =Jam Jar price 5,  cost 7: 2 sold by card    -> revenue 10, cost 14, profit -4, margin -40.0
//   totals revenue 40, cost 32, profit 8, margin 20.0; cash 30 (1 payment), card 10 (1 payment)
// The jam's name starts with "=", so an export shows whether cells reach a spreadsheet as text.
#include "app/jobs/JobRunner.h"
#include "app/kit/ListPage.h"
#include "app/tables/RecordTable.h"
#include "documents/ExportFormatDialog.h"
#include "i18n/Translation.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mwtest {

inline constexpr const char* kReportNow = "2026-12-14 07:00:00";

inline void sellReportGoods(ScreenTestEnv& env) {
    env.addProduct({"Tea Tin", 10, "Pantry", "", "", 50, 6});
    env.addProduct({"=Jam Jar", 5, "Pantry", "", "", 50, 7});
    if (env.state().till().currentShift().is_null())
        env.state().openTill(0);
    const std::string token = env.state().api().token().value_or("");
    const auto sell = [&](const char* product, double quantity, const char* method, double amount) {
        const std::int64_t variant = env.shop().variants.at(product);
        env.call("POST", "/sales",
                 mw::Json{{"lines", mw::Json::array(
                                        {mw::Json{{"product_variant_id", variant}, {"quantity", quantity}}})},
                          {"payments", mw::Json::array({mw::Json{{"method", method}, {"amount", amount}}})}},
                 token);
    };
    sell("Tea Tin", 3, "cash", 30);
    sell("=Jam Jar", 2, "card", 10);
}

// Presses the export button, picks the format ("csv", "xlsx" or "pdf") and waits for the file;
// its path, empty when none came.
inline QString exportedFile(QAbstractButton* exportButton, const QTemporaryDir& home, const QString& format) {
    QDir folder(home.filePath(QStringLiteral("Documents/Mirrowen/exports")));
    // Files are named to the second: an earlier export of the same stem would be overwritten.
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    auto menu = whenModal<mw::ExportFormatDialog>([format](mw::ExportFormatDialog* d) {
        d->findChild<QToolButton*>(QStringLiteral("export_") + format)->click();
    });
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // Written, and the export over for the screen: its button is given back.
    if (!menu.ran() || !mw::JobRunner::waitForIdle(5000) ||
        !QTest::qWaitFor(
            [&] { return exportButton->isEnabled() && !folder.entryList(QDir::Files).isEmpty(); }, 5000))
        return {};
    const QStringList names = folder.entryList(QDir::Files);
    return names.isEmpty() ? QString() : folder.filePath(names.first());
}

inline QStringList exportCsvLines(QAbstractButton* exportButton, const QTemporaryDir& home) {
    const QString path = exportedFile(exportButton, home, QStringLiteral("csv"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.prepend(QFileInfo(path).fileName());
    return lines;
}

inline bool waitLoaded(QWidget* root, int ms = 5000) {
    return QTest::qWaitFor(
        [root] {
            const auto pages = root->findChildren<mw::ListPage*>();
            if (pages.isEmpty())
                return false;
            // Loaded, and what it loaded is on screen (a new body shows from the event loop).
            for (const mw::ListPage* page : pages)
                if (page->status() == mw::ListPage::Status::Loading ||
                    (page->isVisible() && !page->body()->isVisible()))
                    return false;
            return true;
        },
        ms);
}

// A text as read, without the direction marks that keep figures left to right.
inline QString shownText(QString text) {
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

inline QList<QStringList> tableTexts(QWidget* root, const char* tableName) {
    QList<QStringList> out;
    auto* table = root->findChild<mw::RecordTable*>(QString::fromLatin1(tableName));
    if (!table)
        return out;
    const auto* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << shownText(model->cell(r, c)->text);
        out << row;
    }
    return out;
}

}  // namespace mwtest
