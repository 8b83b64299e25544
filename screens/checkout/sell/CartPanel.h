#pragma once
// The cart panel beside the catalogue: a header (the sale's title, the open bill's and the
// customer's buttons), the lines, the totals and the sale's buttons. It shows what it is
// given and reports taps; the sell screen decides what is enabled and what a tap does.
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mw {

// The money of the totals block; a row whose value is none is hidden. A cart the backend has not
// priced yet shows "…" for its subtotal and total.
struct CartTotalsRows {
    bool pending = false;
    double subtotal = 0;
    std::optional<double> promotions;  // shown as minus
    std::optional<double> tax;
    std::optional<double> discount;  // shown as minus
    std::optional<double> serviceCharge;
    std::optional<double> rounding;
    double total = 0;
};

class CartPanel : public QFrame {
    Q_OBJECT

  public:
    static constexpr int panelWidth = 380;

    explicit CartPanel(QWidget* parent = nullptr);

    // The header: title, the "Leave this bill open" button (with an open bill), the customer
    // button's label and whether the remove-customer button shows.
    void setHeader(const QString& title, bool openBill, const QString& customerLabel, bool customerAttached);
    void setTotals(const CartTotalsRows& rows);
    // The lines area: the empty view, or the given widget holding the lines (taken over).
    void showEmptyCart();
    void setLinesWidget(QWidget* lines);

    // Named buttons: "hold", "held", "discount", "split", "quote", "tables", "kitchen",
    // "reprint", "pay", "customer", "removeCustomer", "leaveBill".
    QAbstractButton* button(const QString& key) const;
    void setTablesRow(bool shown, bool kitchenShown);
    // "Print again" beside "Send to kitchen", for kitchen tickets that did not print.
    void setReprintShown(bool shown);
    void setPayLabel(const QString& label);

    // True while the panel is short (a 1024 x 600 till): its buttons and totals take less
    // height, so the lines keep room for a few rows. The lines alone give way to the height.
    bool compact() const { return compact_; }
    static constexpr int compactBelowHeight = 640;
    // Below this height the cart's lines are lower, the panel's other parts as they are.
    static constexpr int lowLinesBelowHeight = 760;
    QSize minimumSizeHint() const override;

  signals:
    void tapped(const QString& key);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The panel from the top.
    QWidget* makeHeader();
    QWidget* makeLines();
    QWidget* makeTotals();
    void addTotalAndButtons(QWidget* totals, QVBoxLayout* totalsColumn);
    void setCompact(bool compact);
    int compactSaving() const;
    void fitHeader();
    void fitLines();
    void placeFigures();
    QToolButton* actionButton(const QString& key, const QString& label, int icon);
    QLabel* addTotalsRow(QWidget* totals, const QString& objectName, const QString& label, QLabel** caption);

    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* leaveBill_ = nullptr;
    QPushButton* customer_ = nullptr;
    QToolButton* removeCustomer_ = nullptr;
    QStackedWidget* lines_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* linesHolder_ = nullptr;

    QLabel* subtotal_ = nullptr;
    QLabel* subtotalCaption_ = nullptr;
    // The figures over the total, in their order: subtotal, promotions, tax, discount, service
    // charge, cash rounding.
    struct Figure {
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
    };
    QList<Figure> figures_;
    QGridLayout* figuresGrid_ = nullptr;
    const Figure* besideFigure_ = nullptr;  // the figure at the head of the total's row
    QHBoxLayout* totalRow_ = nullptr;
    QLabel* promotions_ = nullptr;
    QLabel* tax_ = nullptr;
    QLabel* discount_ = nullptr;
    QLabel* serviceCharge_ = nullptr;
    QLabel* rounding_ = nullptr;
    QLabel* promotionsCaption_ = nullptr;
    QLabel* taxCaption_ = nullptr;
    QLabel* discountCaption_ = nullptr;
    QLabel* serviceChargeCaption_ = nullptr;
    QLabel* roundingCaption_ = nullptr;
    QLabel* total_ = nullptr;

    QWidget* tablesRow_ = nullptr;
    QToolButton* tables_ = nullptr;
    QToolButton* kitchen_ = nullptr;
    QToolButton* reprint_ = nullptr;
    QPushButton* pay_ = nullptr;
    QList<QToolButton*> actions_;
    QHBoxLayout* actionsRow_ = nullptr;
    bool smallActions_ = false;
    bool pairedFigures_ = false;  // the figures two to a row (a short panel)
    QVBoxLayout* totalsColumn_ = nullptr;
    QList<QSpacerItem*> gaps_;
    QSpacerItem* rowsGap_ = nullptr;  // below the rows over the total
    bool compact_ = false;
};

}  // namespace mw
