#pragma once
// Exporting a screen's table: the format menu, the file in the exports folder, and a notice
// that says where it went with a button that opens it (or, for CSV, shows its folder).
#include "output/exports/ExportCells.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace mw {

// headers are English column headings; title names the sheet and heads the PDF.
void exportTable(QWidget* context, const QStringList& headers, const QString& fileStem, const ExportRows& rows,
                 const QString& title);
void exportCsv(QWidget* context, const QStringList& headers, const QString& fileStem, const ExportRows& rows);

}  // namespace mw
