#include "screens/checkout/till/TillStatusCard.h"

#include "app/i18n/MoneyFormat.h"
#include "app/i18n/Translation.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "output/receipt/DocumentValues.h"
#include "screens/checkout/till/TillFigures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace mw {

namespace {

// One line that ends in an ellipsis when the row is too narrow for it.
class OneLineLabel : public QLabel {
  public:
    OneLineLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
        setTextFormat(Qt::PlainText);
        setToolTip(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(text);
    }
    QString fullText() const { return full_; }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(full_) + 2, QLabel::sizeHint().height());
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, event->size().width()));
    }

  private:
    QString full_;
};

}  // namespace

QString TillStatusCard::statusText(const Json& shift) {
    const Json& summary = TillFigures::summaryOf(shift);
    const auto opened = docvalues::localDateTimeOf(docvalues::fieldOf(shift, "opened_at"));
    QString text = opened ? mw::tr("Till open since {time}",
                                   {{"time", opened->toString(QStringLiteral("HH:mm")).toStdString()}})
                          : mw::tr("Till open");
    const long long sales = docvalues::printedText(docvalues::fieldOf(summary, "sales_count")).toLongLong();
    text += QStringLiteral(" · ") + mw::trCount(sales, "{n} sale", "{n} sales") + QStringLiteral(" · ") +
            mw::tr("drawer should hold {amount}",
                   {{"amount", formatMoney(TillFigures::figure(summary, "expected_cash")).toStdString()}});
    return text;
}

TillStatusCard::TillStatusCard(const Json& shift, TillStatusActions actions, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("tillStatusCard"));
    // Never squeezed below its buttons' height by the page around it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 4, 8, 4);
    row->setSpacing(4);

    auto* dot = new QWidget(this);
    dot->setObjectName(QStringLiteral("tillStatusDot"));
    dot->setFixedSize(8, 8);
    setThemedStyleSheet(dot, [](const Theme&) {
        return QStringLiteral("background: %1; border-radius: 4px;").arg(toneColor(Tone::success).name());
    });
    row->addWidget(dot);
    row->addSpacing(6);

    text_ = new OneLineLabel(statusText(shift), this);
    text_->setObjectName(QStringLiteral("tillStatusText"));
    text_->setFont(ActiveTheme::get().textFont(TextRole::BodyMedium));
    row->addWidget(text_, 1);

    const auto addButton = [this, row](const char* name, const QString& label,
                                       const std::function<void()>& action, bool danger) {
        if (!action)
            return;
        auto* button = new QPushButton(label, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("variant", QStringLiteral("text"));
        button->setCursor(Qt::PointingHandCursor);
        if (danger) {
            setThemedStyleSheet(button, [](const Theme& t) {
                return QStringLiteral("color: %1;").arg(t.colors.error.name());
            });
        }
        connect(button, &QPushButton::clicked, this, [action] {
            // Nothing may leave a slot; the actions show their own failures.
            try {
                action();
            } catch (...) {
            }
        });
        row->addWidget(button);
    };
    addButton("tillWarranty", mw::tr("Warranty"), actions.onWarranty, false);
    addButton("tillGiftCards", mw::tr("Gift cards"), actions.onGiftCards, false);
    addButton("tillXReport", mw::tr("X report"), actions.onXReport, false);
    addButton("tillCashInOut", mw::tr("Cash in/out"), actions.onCashInOut, false);
    addButton("tillCloseTill", mw::tr("Close till"), actions.onCloseTill, true);
}

QString TillStatusCard::fullText() const {
    return static_cast<OneLineLabel*>(text_)->fullText();
}

void TillStatusCard::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // A light tint of the brand colour, read at paint time so a theme switch repaints it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = ActiveTheme::get().colors.primary;
    fill.setAlphaF(0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace mw
