#pragma once
// What the shop owes its suppliers and how old each debt is: one row per supplier with an open
// balance in four age bands, a totals row, and an export of the rows. It changes nothing.
#include "core/values/Json.h"
#include "output/exports/ExportCells.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace mw {

class ListPage;

class PayablesScreen : public QDialog {
    Q_OBJECT

  public:
    explicit PayablesScreen(QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    const Json& report() const { return report_; }
    QPushButton* exportButton() const { return export_; }

    void load();
    void exportRows();

    // The export's column titles in the interface language, and its rows: the report's numbers as they came,
    // without the totals row.
    static QStringList exportHeaders();
    static ExportRows exportRowsOf(const Json& report);

  private:
    bool takeReport(const Json& reply);
    QWidget* table();

    ListPage* page_ = nullptr;
    QPushButton* export_ = nullptr;
    Json report_;
};

}  // namespace mw
