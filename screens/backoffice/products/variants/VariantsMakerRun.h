#pragma once
// Making the items of the sizes-and-colours maker, one after the other: each item's product
// (and its opening stock) is posted in an event-loop turn of its own, so the dialog's progress
// paints between items. The run belongs to the app state, not to the dialog: closing the
// dialog or leaving its page does not stop it, it only stops hearing about it. The first
// refusal ends the run, and so does a change of user: items are only ever made by the user who
// asked for them. What was made before stays made, noted in the plan's list of made items, so
// the dialog's next run finishes it and makes only the rest.
#include "screens/backoffice/products/variants/VariantsMakerScreenState.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace mw {

class VariantsMakerRun : public QObject {
    Q_OBJECT

  public:
    // Starts the run from the event loop; it deletes itself when it ends. owner keeps it
    // alive no longer than itself (the app state).
    static VariantsMakerRun* start(VariantsPlan plan, const QString& barcodeStart, QObject* owner);

    // The barcode start is read anew for each item: the dialog passes on every change.
    void setBarcodeStart(const QString& text) { barcodeStart_ = text; }
    int total() const { return static_cast<int>(plan_.pairs.size()); }

  signals:
    void itemMade(int done);
    void failed(const QString& message);
    void finished();

  private:
    VariantsMakerRun(VariantsPlan plan, const QString& barcodeStart, QObject* owner);
    void makeNext();

    VariantsPlan plan_;
    std::optional<std::int64_t> user_;
    QString barcodeStart_;
    std::size_t next_ = 0;
};

}  // namespace mw
