/*
 * Asks which items of a sale come back and why, then turns the answers into the lines of a return
 * request. The constructor builds one quantity field per sale line and files it under the line's
 * id. Accepting only closes the dialog: the caller reads reason() and quantityTexts() afterwards
 * and passes the texts to returnedLines, which parses, rounds and filters them. Nothing is sent to
 * the server from here.
 */
#include "screens/checkout/history/ReturnDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartQuantity.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kReturnBodyWidth = 420;
constexpr int kQuantityWidth = 90;
// The rows area grows with the sale up to this height and scrolls beyond it.
constexpr int kMostRowsHeight = 320;

QString returnQuantityText(double quantity) {
    return formatDecimal(quantity);
}

}  // namespace

// Each string serves both as the translation key and as the value reason() returns, so rewording
// one also changes what later returns carry. The list is built once, on the first call.
const QStringList& ReturnDialog::reasons() {
    static const QStringList list{QStringLiteral("Customer changed mind"),
                                  QStringLiteral("Damaged or faulty"), QStringLiteral("Wrong item"),
                                  QStringLiteral("Expired"), QStringLiteral("Other")};
    return list;
}

QString soldLineText(const SaleLineRecord& line) {
    QString text = line.name + QStringLiteral(" (") +
                   mw::tr("sold {n}", {{"n", returnQuantityText(line.quantity).toStdString()}});
    // Quantities go to three decimals, so anything up to half of the last one, 0.0005, counts as
    // rounding residue and not as a return.
    if (line.returned > 0.0005)
        text += QStringLiteral(", ") +
                (line.left() > 0 ? mw::tr("{n} left", {{"n", returnQuantityText(line.left()).toStdString()}})
                                 : mw::tr("all returned"));
    return text + QLatin1Char(')');
}

ReturnDialog::ReturnDialog(const SaleRecord& sale, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("returnDialog"));
    FocusOrder::follow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    addDialogHeading(this, layout,
                     mw::tr("Return items — {invoice}", {{"invoice", sale.invoiceNumber.toStdString()}}),
                     QStringLiteral("returnTitle"));

    auto* reasonLabel = new QLabel(mw::tr("Reason"), this);
    reasonLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(reasonLabel);
    reason_ = new QComboBox(this);
    reason_->setObjectName(QStringLiteral("returnReason"));
    reason_->setAccessibleName(mw::tr("Reason"));
    reason_->setFixedWidth(kReturnBodyWidth);
    // The reasons stand in the sale records in English, whatever the language; the list shows
    // them in the interface language.
    for (const QString& r : reasons())
        reason_->addItem(mw::tr(r), r);
    // The buddy ties the label to the list, so a shortcut in the label's text would move the focus
    // there.
    reasonLabel->setBuddy(reason_);
    layout->addWidget(reason_);
    layout->addSpacing(12);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("returnLines"));
    auto* column = new QVBoxLayout(rows);
    // A little room on both sides, so no glyph at either edge is clipped in either direction.
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(10);
    for (const SaleLineRecord& line : sale.lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* name = new QLabel(soldLineText(line), rows);
        // The line's id in the object name tells apart the otherwise identical rows; the quantity
        // field follows the same pattern.
        name->setObjectName(QStringLiteral("returnLine_%1").arg(line.id));
        // Product names are shown literally, even when they contain something that looks like
        // markup.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);

        auto* field = new QVBoxLayout;
        field->setSpacing(2);
        auto* caption = new QLabel(mw::tr("Return qty"), rows);
        caption->setTextFormat(Qt::PlainText);
        caption->setWordWrap(true);
        caption->setFixedWidth(kQuantityWidth);
        setThemedStyleSheet(caption, [](const Theme& t) {
            return QStringLiteral("color: %1; font-size: 9pt;").arg(t.colors.muted.name());
        });
        auto* edit = new QLineEdit(rows);
        edit->setObjectName(QStringLiteral("returnQty_%1").arg(line.id));
        edit->setAccessibleName(mw::tr("Return qty"));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setFixedWidth(kQuantityWidth);
        // A line whose every item has come back offers nothing more.
        edit->setEnabled(line.left() > 0);
        caption->setBuddy(edit);
        field->addWidget(caption);
        field->addWidget(edit);
        // The name stands level with its field, under the field's caption line.
        name->setMinimumHeight(edit->sizeHint().height());
        row->addWidget(name, 1, Qt::AlignBottom);
        row->addLayout(field);
        column->addLayout(row);
        // Ids must be unique within the sale, as emplace keeps the first field for an id. The map
        // orders the fields by id, which need not be the order on screen.
        quantities_.emplace(line.id, edit);
    }
    // Takes up spare height, so a short sale's rows stay together at the top.
    column->addStretch();

    // A long sale scrolls under the reason instead of growing the dialog off the screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("returnLinesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > #qt_scrollarea_viewport, #returnLines { background: transparent; }"));
    // The fixed width holds although the scroll area may resize its widget, so long names wrap
    // instead of running under the hidden horizontal bar.
    rows->setFixedWidth(kReturnBodyWidth);
    scroll->setWidget(rows);
    // The bar of a long sale has its own room beside the rows, clear of the quantity fields.
    scroll->verticalScrollBar()->ensurePolished();
    scroll->setFixedWidth(kReturnBodyWidth + 4 + scroll->verticalScrollBar()->sizeHint().width());
    // Rows needing 150 get a minimum of 150, so they show without scrolling; rows needing 900 get
    // 320, which is also the maximum, and scroll.
    scroll->setMinimumHeight(std::min(kMostRowsHeight, rows->sizeHint().height()));
    scroll->setMaximumHeight(kMostRowsHeight);
    layout->addWidget(scroll, 1);
    layout->addSpacing(8);

    QPushButton* ok = addDialogButtons(this, layout, QStringLiteral("return"), mw::tr("Process Return"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Typing can start at once in the first field that still has something to return, going by
    // line id. When all lines are fully returned, no field is given the focus.
    for (const auto& [id, edit] : quantities_) {
        if (edit->isEnabled()) {
            edit->setFocus();
            break;
        }
    }
}

// Reads the item's data, which is the English reason, and not its translated text. With no data to
// read it falls back to the first reason.
QString ReturnDialog::reason() const {
    const QString chosen = reason_->currentData().toString();
    return chosen.isEmpty() ? reasons().front() : chosen;
}

// Disabled and untouched fields are included with their text, usually empty; returnedLines drops
// those that give no quantity.
std::map<std::int64_t, QString> ReturnDialog::quantityTexts() const {
    std::map<std::int64_t, QString> out;
    for (const auto& [id, edit] : quantities_)
        out.emplace(id, edit->text());
    return out;
}

// Walks the sale and not the map, so the result keeps the sale's line order and ignores ids that
// are not in the sale. The array is empty when no field holds a usable quantity.
Json returnedLines(const SaleRecord& sale, const std::map<std::int64_t, QString>& quantityTexts) {
    Json lines = Json::array();
    for (const SaleLineRecord& line : sale.lines) {
        const auto it = quantityTexts.find(line.id);
        if (it == quantityTexts.end())
            continue;
        const std::optional<double> typed = parseMoney(it->second);
        if (!typed)
            continue;
        // Rounding comes before the test for zero: 0.0004 is above 0 as typed but rounds to 0 and
        // is skipped, while 1.2346 goes out as 1.235.
        const double quantity = roundQuantity(*typed);
        if (quantity <= 0)
            continue;
        lines.push_back(Json{{"sale_line_id", line.id}, {"quantity", quantity}});
    }
    return lines;
}

}  // namespace mw
