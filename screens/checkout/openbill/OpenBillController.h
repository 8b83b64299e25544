#pragma once
// An open bill on the sell screen: a table's bill, or a takeaway or delivery order, kept on
// the server while its lines collect in the cart and sent to the kitchen round by round.
// The cart's changes are saved to the bill 400 ms after the last one; a save still pending
// (or one that failed) runs at once when the screen goes, the user signs out, the program
// quits or the sale is held, so nothing typed is lost. Holding the sale leaves the bill open
// on its table instead of copying its lines into a held sale. A member of the screen, made
// before the cart's controller, which saves the bill through it.
#include "core/values/Json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace mw {

struct PrinterSettings;
class SellScreen;
class SellScreenState;

class OpenBillController : public QObject {
    Q_OBJECT

  public:
    static constexpr int saveDelayMs = 400;

    explicit OpenBillController(SellScreen& screen);

    // After a change of the cart: the bill's save, now or 400 ms after the last change.
    // Nothing without a loaded bill. Answers whether the bill is saved (a delayed save: true).
    bool scheduleTabSave(bool immediate = false);
    // Runs a pending save now, or the last one again when it failed; true when nothing is
    // left unsaved.
    bool flushTabSave();
    // PUT /tabs/{id} with the bill and the cart as they are now; a failure is shown and the
    // bill stays unsaved until a later save goes through.
    bool saveTab();
    // The last save before the session or the window ends: while it fails, the user is asked
    // to try again or to leave without it.
    void saveBeforeLeaving();

    // Makes the bill the sale: its lines fill the cart, the discount, customer and split
    // payments are dropped. The caller asks for the price preview.
    void loadTabIntoSale(const Json& bill);
    // The tables dialog; the bill opened there, or null.
    Json showTablesDialog();
    // The Tables button: the current bill saved, the dialog, the chosen bill loaded.
    void pickTableTab();
    // Writes the bill and sends its new lines from the event loop (a second press meanwhile
    // sends nothing), then marks every line sent and prints the ticket on a worker; a ticket
    // that does not print is kept for "Print again". A screen gone meanwhile hears nothing.
    void sendToKitchen();
    // Prints the open bill's kept tickets again, oldest first; those that print are dropped.
    void reprintKitchenTickets();
    // Saves the bill and empties the sale; the bill stays open on the server. A failed save
    // keeps the sale as it is. Answers whether the sale was emptied.
    bool leaveTabOpen();

  signals:
    // The Tables button made a bill the sale: its prices are to be checked again.
    void tableBillOpened();

  private:
    class SendingGuard;
    // Prints the bill's kept tickets on a worker; the guard keeps the kitchen buttons busy
    // until the printer has answered.
    void printKeptTickets(const std::string& billKey, const PrinterSettings& printer,
                          std::shared_ptr<SendingGuard> sending);
    // The round the server took: its lines are marked sent and its ticket goes to the printer.
    void takeSentRound(const std::string& billKey, const Json& ticket, std::shared_ptr<SendingGuard> sending);
    void showMessage(const QString& text);
    bool screenShown() const;

    QPointer<SellScreen> screen_;
    SellScreenState& state_;
    bool unsaved_ = false;  // the last save of the loaded bill failed
    QString lastSaveError_;
};

}  // namespace mw
