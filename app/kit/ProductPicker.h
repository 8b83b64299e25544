#pragma once
// A field that finds one product as the user types, for a catalogue of any size: the products
// that ProductSearch finds for the typed text are listed under the field.
//
// Taking a match from the list chooses it; so does Return (or leaving the field) on a text that
// is a match's whole name, SKU or barcode, or that only one match holds, once its matches are in.
// Any other text chooses nothing: the field shows the chosen product's name again. A choice emits
// chosen() with the product's row as "/products" gives it.
//
//     auto* picker = new ProductPicker([](const Json& row) { return offeredValue(row); }, this);
//     picker->setChosen(name, id);                 // what was chosen before, if anything
//     connect(picker, &ProductPicker::chosen, this, [](const Json& row) { ... picker->value() ... });
#include "core/values/Json.h"

#include <QLineEdit>
#include <QVariant>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCompleter;
class QStandardItemModel;

namespace mw {

class ProductSearch;

class ProductPicker : public QLineEdit {
    Q_OBJECT

  public:
    // The value a row of "/products" stands for (a product or variant id), or none when the
    // row is not offered.
    using Offer = std::function<std::optional<QVariant>(const Json& row)>;

    explicit ProductPicker(Offer offer, QWidget* parent = nullptr);

    // Shows a product chosen before (or nothing, for an invalid value) without asking the API.
    void setChosen(const QString& name, const QVariant& value);
    QVariant value() const { return value_; }

    // The list of matches (for tests and benchmarks).
    QCompleter* matches() const { return completer_; }
    // Sends the search for the field's text now, without waiting for a pause.
    void searchNow();

  signals:
    void chosen(const mw::Json& row);
    // The matches of the latest text are listed (maybe none).
    void matchesListed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    struct Match {
        QString name;
        QVariant value;
        Json row;
        QStringList codes;  // the SKUs and barcodes of its variants
    };

    void search(bool chooseWhenIn);
    void list(const QString& text, const Json& reply);
    // The match the text names: a whole name or code, else the only match holding the text.
    int matchNamedBy(const QString& text) const;
    void choose(int match);
    void settle();

    Offer offer_;
    ProductSearch* search_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    std::vector<Match> found_;
    QString foundFor_;  // the text the matches listed are for
    bool listed_ = false;
    bool chooseWhenIn_ = false;
    QString chosenName_;
    QVariant value_;
};

}  // namespace mw
