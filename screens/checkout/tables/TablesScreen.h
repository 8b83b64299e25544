#pragma once
// The dining tables dialog: the cashier picks the open bill to work on. A free table opens a
// new dine-in bill, an occupied one hands back its bill, a takeaway or delivery chip resumes
// that bill, and "New takeaway" / "New delivery" open a numbered one. The dialog closes with
// the bill as the API answered it; a failed step shows its text and leaves the dialog open. A
// failed load shows its error with Retry.
#include "core/values/Json.h"
#include "screens/checkout/tables/TablesScreenState.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QWidget;

namespace mw {

class ApiClient;
class ListPage;

class TablesScreen : public QDialog {
    Q_OBJECT

  public:
    explicit TablesScreen(QWidget* parent = nullptr);

    // The bill the dialog closed with; null when it was closed without one.
    const Json& chosenTab() const { return chosen_; }
    const TablesScreenState& state() const { return state_; }

    // Runs the dialog; the chosen open bill (the reply's data), or null.
    static Json pick(QWidget* parent);

    // A table's tile: the bill on it, or a new dine-in bill for it.
    void openTableTab(const Json& table);
    // An open takeaway or delivery bill.
    void resumeTab(const Json& tab);
    // A new bill of type "takeaway" or "delivery", labelled by its place among the open ones.
    void openTakeawayTab(const QString& orderType);

    // The total shown on an occupied table: its bill priced as the sale would price it (the sum of
    // its lines where the backend could not price it), 0 when the bill is not in the list.
    static double tableTotal(const Json& table, const Json& openTabs);
    // "4 seats · Terrace", or "4 seats" for a table without an area.
    static QString seatsLine(const Json& table);
    // "Takeaway #3" / "Delivery #3": takeaway and delivery bills are numbered together.
    static QString newTabLabel(const QString& orderType, const Json& openTabs);

  private:
    // One call of an action, run from the event loop with the tiles and chips busy: its bill
    // closes the dialog, its failure is shown; either only while the dialog is still up when
    // the call returns.
    void runAction(std::function<Json(ApiClient&)> call);
    // The tables' tiles and the takeaway and delivery chips of the lists just loaded (GET
    // "/dining-tables" and "/tabs", just after the dialog opens and on Retry).
    QWidget* makeLists();
    // The first tile (or chip) takes the focus once the lists are in, so Enter picks rather
    // than closes.
    void focusFirstChoice();
    void showError();
    // Closes with the reply's bill, unless the dialog was closed meanwhile.
    void finishWith(const Json& reply);
    void failWith(const QString& message);
    bool stillShown() const;

    TablesScreenState state_;
    Json chosen_;
    ListPage* pages_ = nullptr;
    // Of the lists shown; gone with them while a reload runs.
    QPointer<QWidget> content_;
    QPointer<QLabel> error_;
};

}  // namespace mw
