#pragma once
// The line above the catalogue while a till is open: when it was opened, how many sales it
// has and the cash the drawer should hold, then the till's buttons. A button is there only
// when its action is given.
#include "core/values/Json.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QLabel;

namespace mw {

struct TillStatusActions {
    std::function<void()> onWarranty;   // may be empty
    std::function<void()> onGiftCards;  // may be empty
    std::function<void()> onXReport;
    std::function<void()> onCashInOut;
    std::function<void()> onCloseTill;
};

class TillStatusCard : public QFrame {
    Q_OBJECT

  public:
    TillStatusCard(const Json& shift, TillStatusActions actions, QWidget* parent = nullptr);

    // "Till open since 09:05 · 3 sales · drawer should hold $120.00"; the opening time in
    // local time, left out when the shift's opened_at is not a date and time.
    static QString statusText(const Json& shift);
    // The line's forms, fullest first, shown as the row has room for them: the drawer's amount
    // is the last to go, so the opening time goes first, then the count of sales, then the words.
    static QStringList statusForms(const Json& shift);
    QString fullText() const;

    // True when the buttons stand on lines of their own below the text (a narrow catalogue).
    bool buttonsBelow() const { return below_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeButtons(bool below);

    QLabel* text_ = nullptr;
    QWidget* buttons_ = nullptr;
    int oneRowWidth_ = 0;
    bool below_ = false;
};

}  // namespace mw
