/*
 * Draws one cart line as a row: name and details stacked on the left, quantity buttons, total and
 * remove button beside them. The constructor builds all the widgets once, and setLine() fills
 * them, so a tile can be given another line later. The tile changes no cart itself; it emits
 * signals with the index and step stored by the last setLine(). The widths wanted and the widths
 * set are separate methods, so a caller can line up the figures of several tiles.
 */
#include "screens/checkout/cart/CartLineTile.h"

#include "app/kit/RowActionGuard.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartIcons.h"
#include "screens/checkout/cart/CartQuantity.h"
#include "screens/checkout/cart/CartRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// Wraps over at most maxLines lines and ends in "…" beyond them, never cut off.
QLabel* detailLabel(QWidget* parent, const char* name, int maxLines) {
    auto* label = new ElidedLabel(QString(), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMaxLines(maxLines);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(ActiveTheme::get().textFont(TextRole::BodySmall));
    return label;
}

QColor sentGreen(const Theme& t) {
    // Fixed greens rather than theme colours: the lighter one for a dark background, the darker
    // one for a light background.
    return t.brightness == ThemeBrightness::Dark ? QColor(0x81, 0xc7, 0x84) : QColor(0x2e, 0x7d, 0x32);
}

}  // namespace

CartLineTile::CartLineTile(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("cartLine"));
    const Theme& theme = ActiveTheme::get();

    auto* row = new QHBoxLayout(this);
    row_ = row;
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(4);

    auto* column = new QVBoxLayout();
    column_ = column;
    column->setSpacing(2);
    auto* name = new ElidedLabel(QString(), this);
    name->setMaxLines(2);
    name_ = name;
    name_->setObjectName(QStringLiteral("cartLineName"));
    // The name follows its own script's direction, so a Latin name still reads correctly in a
    // right-to-left interface.
    InterfaceDirection::keepOwnDirection(name_);
    QFont nameFont = theme.textFont(TextRole::BodyLarge);
    nameFont.setWeight(QFont::DemiBold);
    name_->setFont(nameFont);
    column->addWidget(name_);
    price_ = detailLabel(this, "cartLinePrice", 1);
    serials_ = detailLabel(this, "cartLineSerials", 2);
    options_ = detailLabel(this, "cartLineOptions", 4);
    note_ = detailLabel(this, "cartLineNoteText", 2);
    // Starts from the label's own font, so the note keeps the small size and gains only weight.
    QFont noteFont = note_->font();
    noteFont.setWeight(QFont::DemiBold);
    note_->setFont(noteFont);
    sent_ = detailLabel(this, "cartLineSent", 1);
    sent_->setText(mw::tr("Sent"));
    setThemedStyleSheet(
        price_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    setThemedStyleSheet(
        serials_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    setThemedStyleSheet(
        options_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.accent.name()); });
    setThemedStyleSheet(sent_,
                        [](const Theme& t) { return QStringLiteral("color: %1;").arg(sentGreen(t).name()); });
    // The order of this list is the order of the details under the name. Those without content are
    // hidden by setLine().
    for (QLabel* l : {price_, serials_, options_, note_, sent_})
        column->addWidget(l);
    // The stretch of 1 gives spare width to the texts, while the buttons and figures added later
    // keep their own.
    row->addLayout(column, 1);

    less_ = iconButton("cartLineLess", mw::tr("Less"));
    quantity_ = new QToolButton(this);
    quantity_->setObjectName(QStringLiteral("cartLineQuantity"));
    quantity_->setAutoRaise(true);
    quantity_->setFixedWidth(44);
    QFont quantityFont = theme.textFont(TextRole::TitleMedium);
    quantityFont.setPointSizeF(16);
    quantityFont.setBold(true);
    quantity_->setFont(quantityFont);
    more_ = iconButton("cartLineMore", mw::tr("More"));
    noteButton_ = iconButton("cartLineNote", mw::tr("Note for the kitchen"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("cartLineTotal"));
    // Plain text, so a formatted amount is never read as markup.
    total_->setTextFormat(Qt::PlainText);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = theme.textFont(TextRole::BodyLarge);
    totalFont.setBold(true);
    total_->setFont(totalFont);
    remove_ = iconButton("cartLineRemove", mw::tr("Remove"));

    // The icons are pictures painted in one colour, so a style sheet cannot recolour them; they
    // have to be made again from the new theme.
    onThemeChange(this, [this](const Theme& t) {
        less_->setIcon(CartIcons::icon(CartIcons::Minus, 20, t.colors.text));
        more_->setIcon(CartIcons::icon(CartIcons::Plus, 20, t.colors.text));
        noteButton_->setIcon(CartIcons::icon(CartIcons::Note, 20, t.colors.muted));
        remove_->setIcon(LineIcons::bin(20, t.colors.error));
    });

    row->addWidget(less_);
    row->addWidget(quantity_);
    row->addWidget(more_);
    row->addWidget(noteButton_);
    row->addWidget(total_);
    row->addWidget(remove_);

    // index_ and step_ are read at the click, not when connecting, so the signal speaks of the
    // line shown now.
    connect(less_, &QToolButton::clicked, this, [this] { emit stepClicked(index_, -step_); });
    connect(more_, &QToolButton::clicked, this, [this] { emit stepClicked(index_, step_); });
    connect(quantity_, &QToolButton::clicked, this, [this] { emit quantityClicked(index_); });
    connect(noteButton_, &QToolButton::clicked, this, [this] { emit noteClicked(index_); });
    RowActionGuard::onClick(remove_, [this] { emit removeClicked(index_); });
}

QToolButton* CartLineTile::iconButton(const char* name, const QString& tooltip) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    // These buttons show an icon without text, so a screen reader needs the tooltip's words as
    // their name.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

// Every field is set or hidden on each call, so nothing of the line shown before remains. Optional
// details get their text even when empty and are then hidden.
void CartLineTile::setLine(const CartLine& line, int index, bool showNote) {
    index_ = index;
    // The step follows the line's present quantity, so it is worked out again each time the line
    // is set.
    step_ = quantityStep(line.quantity);
    name_->setText(QString::fromStdString(line.name));
    // Amounts read left to right in every language, so the symbol stays on the shop's side of
    // the number beside an Urdu word or alone.
    price_->setText(
        mw::tr("{price} each",
               {{"price", InterfaceDirection::leftToRightRun(formatMoney(line.unitPrice)).toStdString()}}));

    QStringList serials;
    // Serials "A1" and "A2" become "A1, A2" after the "S/N" label.
    for (const auto& s : line.serials)
        serials << QString::fromStdString(s);
    serials_->setText(mw::tr("S/N") + QLatin1Char(' ') + serials.join(QStringLiteral(", ")));
    serials_->setVisible(!serials.isEmpty());

    QStringList options;
    for (const Json& m : line.modifiers) {
        // An option that is no object, or whose name is no string, still shows its "+" with
        // nothing after it, so the cashier sees that an option is there.
        const Json name = m.is_object() ? m.value("name", Json()) : Json();
        // The mark keeps each "+" beside its name in a right-to-left row.
        options << QStringLiteral("\u200E+ ") +
                       (name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString());
    }
    options_->setText(options.join(QStringLiteral("  ")));
    options_->setVisible(!options.isEmpty());

    // A missing note and an empty one are treated alike: both hide the label, though the mark has
    // been written into it.
    const QString note = QString::fromStdString(line.note.value_or(std::string()));
    // The note in its own direction beside the mark, which takes the interface's.
    note_->setText(QStringLiteral("! ") + ownDirectionRun(note));
    note_->setVisible(!note.isEmpty());
    sent_->setVisible(line.sent);

    quantity_->setText(formatQuantity(line.quantity));
    noteButton_->setVisible(showNote);
    total_->setText(InterfaceDirection::leftToRightRun(formatMoney(lineTotal(line))));
    // Comes after both texts are set, since the widths are measured from them. The tile first
    // takes its own widths; a caller may widen them afterwards.
    setFigureWidths(quantityWidthWanted(), totalWidthWanted());
}

int CartLineTile::quantityWidthWanted() const {
    // Whole pieces fit the narrow box; a weighed quantity ("1.235") widens it to its digits.
    return std::max(44, quantity_->sizeHint().width());
}

int CartLineTile::totalWidthWanted() const {
    // At least 64, so short totals keep a common width: a hint of 50 gives 64, one of 90 stays 90.
    return std::max(64, total_->sizeHint().width());
}

// Saves height by cutting the top and bottom margins from 8 to 1 each, 14 in all, along with the
// spacing and the name's size. The values for false repeat those of the constructor, so change
// them together.
void CartLineTile::setCompact(bool compact) {
    row_->setContentsMargins(12, compact ? 1 : 8, 8, compact ? 1 : 8);
    column_->setSpacing(compact ? 0 : 2);
    for (QToolButton* b : {less_, quantity_, more_, noteButton_, remove_})
        b->setMinimumHeight(compact ? 40 : 0);
    QFont nameFont = ActiveTheme::get().textFont(compact ? TextRole::BodyMedium : TextRole::BodyLarge);
    nameFont.setWeight(QFont::DemiBold);
    name_->setFont(nameFont);
}

void CartLineTile::setFigureWidths(int quantity, int total) {
    // Fixed widths keep the neighbouring buttons in place. A width below the one wanted would cut
    // the figure off, so pass at least what quantityWidthWanted() and totalWidthWanted() return.
    quantity_->setFixedWidth(quantity);
    total_->setFixedWidth(total);
}

}  // namespace mw
