#pragma once
// A till's figures: the X report of the open till so far, or the Z report of a till just
// closed, with the count and the difference. Everything shown is read from the shift.
#include "core/values/Json.h"

#include <QDialog>

class QGridLayout;
class QVBoxLayout;

namespace mw {

class TillReportDialog : public QDialog {
    Q_OBJECT

  public:
    TillReportDialog(const Json& shift, bool isZ, QWidget* parent = nullptr);

  private:
    void addRow(const QString& label, const QString& value, bool bold = false,
                const QColor& valueColour = {});
    void addDivider();
    void addGreyLine(const QString& text, const char* name, int indent);

    QVBoxLayout* body_ = nullptr;
};

// Shows the report and returns once it is closed.
void showTillReport(QWidget* context, const Json& shift, bool isZ = false);

}  // namespace mw
