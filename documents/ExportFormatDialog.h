#pragma once
// The export format menu: Excel, PDF or CSV, each a line with an icon, a title and a subtitle.
#include <QDialog>
#include <QString>

namespace mw {

class ExportFormatDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ExportFormatDialog(QWidget* parent = nullptr);
    // "xlsx", "pdf" or "csv"; empty while none is chosen.
    const QString& choice() const { return choice_; }

  private:
    void addChoice(const QString& key, const QIcon& icon, const QString& title, const QString& subtitle);
    QString choice_;
};

// Shows the menu and waits: the chosen format, or an empty text when it is dismissed.
QString chooseExportFormat(QWidget* parent);

}  // namespace mw
