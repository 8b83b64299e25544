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

// headers are English column headings; title names the sheet and heads the PDF.
void exportTable(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
                 const ExportRows& rows, const QString& title);
void exportCsv(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
               const ExportRows& rows);

}  // namespace mw
