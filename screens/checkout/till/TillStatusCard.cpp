#include "screens/checkout/till/TillStatusCard.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/lists/FlowLayout.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/receipt/DocumentValues.h"
#include "screens/checkout/till/TillFigures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// One line: the first of its forms (fullest first) that fits the row, the shortest ending in an
// ellipsis when even that does not.
class OneLineLabel : public QLabel {
  public:
    OneLineLabel(QStringList forms, QWidget* parent) : QLabel(parent), forms_(std::move(forms)) {
        setTextFormat(Qt::PlainText);
        setToolTip(forms_.value(0));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(forms_.value(0));
    }
    QString fullText() const { return forms_.value(0); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(fullText()) + 2, QLabel::sizeHint().height());
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const int room = event->size().width();
        const QFontMetrics fm = fontMetrics();
        for (const QString& form : forms_) {
            if (fm.horizontalAdvance(form) <= room) {
                QLabel::setText(form);
                return;
            }
        }
        // The elided text's own advance can come out a pixel or two wider than asked for.
        const QString last = forms_.value(forms_.size() - 1);
        QString shown = fm.elidedText(last, Qt::ElideRight, room);
        for (int asked = room - 1; asked > 0 && fm.horizontalAdvance(shown) > room; --asked)
            shown = fm.elidedText(last, Qt::ElideRight, asked);
        QLabel::setText(shown);
    }

  private:
    QStringList forms_;
};

}  // namespace

QString TillStatusCard::statusText(const Json& shift) {
    return statusForms(shift).value(0);
}

QStringList TillStatusCard::statusForms(const Json& shift) {
    const Json& summary = TillFigures::summaryOf(shift);
    const auto opened = docvalues::localDateTimeOf(docvalues::fieldOf(shift, "opened_at"));
    const QString open = opened ? mw::tr("Till open since {time}",
                                         {{"time", opened->toString(QStringLiteral("HH:mm")).toStdString()}})
                                : mw::tr("Till open");
    const long long sales = docvalues::printedText(docvalues::fieldOf(summary, "sales_count")).toLongLong();
    const QString amount = formatMoney(replyNumberAt(summary, "expected_cash"));
    // The amount keeps its sign before its figures inside a right-to-left sentence.
    const QString drawer = mw::tr("drawer should hold {amount}",
                                  {{"amount", InterfaceDirection::leftToRightRun(amount).toStdString()}});
    const QString count = mw::trCount(sales, "{n} sale", "{n} sales") + QStringLiteral(" · ") + drawer;
    return {open + QStringLiteral(" · ") + count, count, drawer, amount};
}

TillStatusCard::TillStatusCard(const Json& shift, TillStatusActions actions, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("tillStatusCard"));
    // Never squeezed below its buttons' height by the page around it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 4, 8, 4);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    column->addLayout(row);

    auto* dot = new QWidget(this);
    dot->setObjectName(QStringLiteral("tillStatusDot"));
    dot->setFixedSize(8, 8);
    setThemedStyleSheet(dot, [](const Theme&) {
        return QStringLiteral("background: %1; border-radius: 4px;").arg(toneColor(Tone::success).name());
    });
    row->addWidget(dot);
    row->addSpacing(6);

    text_ = new OneLineLabel(statusForms(shift), this);
    text_->setObjectName(QStringLiteral("tillStatusText"));
    text_->setFont(ActiveTheme::get().textFont(TextRole::BodyMedium));
    row->addWidget(text_, 1);

    // The buttons keep their whole labels: where the row is too narrow for them beside the
    // text they wrap onto lines of their own below it.
    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("tillStatusButtons"));
    auto* flow = new FlowLayout(buttons_, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buttons_);
    const auto addButton = [this, flow](const char* name, const QString& label,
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
        flow->addWidget(button);
    };
    addButton("tillWarranty", mw::tr("Warranty"), actions.onWarranty, false);
    addButton("tillGiftCards", mw::tr("Gift cards"), actions.onGiftCards, false);
    addButton("tillXReport", mw::tr("X report"), actions.onXReport, false);
    addButton("tillCashInOut", mw::tr("Cash in/out"), actions.onCashInOut, false);
    addButton("tillCloseTill", mw::tr("Close till"), actions.onCloseTill, true);
    int widest = 0;
    for (const QPushButton* b : buttons_->findChildren<QPushButton*>()) {
        oneRowWidth_ += b->sizeHint().width() + (oneRowWidth_ > 0 ? 4 : 0);
        widest = std::max(widest, b->sizeHint().width());
    }
    buttons_->setFixedWidth(oneRowWidth_);
    // The card may be as narrow as its widest button: below the width the one row needs, the
    // buttons wrap (resizeEvent), so the row's width never holds the page around it wider.
    setMinimumWidth(14 + 8 + widest);
}

void TillStatusCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Margins, the dot and room for the start of the text beside the buttons.
    constexpr int besideText = 14 + 8 + 8 + 6 + 4 + 160;
    placeButtons(event->size().width() < oneRowWidth_ + besideText);
}

void TillStatusCard::placeButtons(bool below) {
    if (below == below_)
        return;
    below_ = below;
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* row = static_cast<QHBoxLayout*>(column->itemAt(0)->layout());
    if (below) {
        row->removeWidget(buttons_);
        buttons_->setMinimumWidth(0);
        buttons_->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(buttons_);
    } else {
        column->removeWidget(buttons_);
        buttons_->setFixedWidth(oneRowWidth_);
        row->addWidget(buttons_);
    }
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
