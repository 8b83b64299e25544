#pragma once
// Exporting a screen's table: the format menu, the file in the exports folder, and a notice
// that says where it went with a button that opens it (or, for CSV, shows its folder). The file
// is made and written on a worker; the export button is busy until it is done, and the notice
// shows only while the button (and so its screen) is still there.
#include "output/exports/ExportCells.h"

#include <QString>
#include <QStringList>

class QAbstractButton;

namespace mw {

// headers are the column headings and title names the sheet and heads the PDF, both in the
// interface language; the cells of a text the program writes itself are too. The PDF shows the
// numbers of the money columns in the shop's money format; CSV and XLSX keep them numbers.
void exportTable(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
                 const ExportRows& rows, const QString& title, const MoneyColumns& moneyColumns = {});
void exportCsv(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
               const ExportRows& rows);

}  // namespace mw
