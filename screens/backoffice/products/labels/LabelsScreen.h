#pragma once
// "Print barcode labels": how many labels of each product to print, then the A4 label sheet,
// made off the window's thread and handed to the print-and-share dialog. Lists the first products
// that can carry a label and finds the others as the user types, never reading the whole
// catalogue; writes nothing; the copies stay as they were after printing.
#include "screens/backoffice/products/labels/LabelsScreenState.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace mw {

class LabelPickList;
class ProductSearch;
class ListPage;

class LabelsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit LabelsScreen(QWidget* parent = nullptr);

    const LabelsScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    // The list while products are shown, else null.
    LabelPickList* list() const { return list_; }

    // Raises or lowers a pick's copies (never below 0).
    void step(int pickIndex, int delta);
    // The print button: the sheet of every pick with copies, then the print-and-share dialog.
    void printLabels();

  private:
    QWidget* picksView();
    void searchChanged(const QString& text);
    void takeFound(const Json& reply);
    void redrawPrint();

    LabelsScreenState state_;
    ProductSearch* search_ = nullptr;
    ListPage* page_ = nullptr;
    LabelPickList* list_ = nullptr;
    QComboBox* perRow_ = nullptr;
    QPushButton* print_ = nullptr;
    QLabel* failure_ = nullptr;
};

}  // namespace mw
