/*
 * Shows a long list through a small pool of row widgets: layoutRows() works out from the scroll
 * bar which entries are in view and gives each pooled row its pick and its place. Setting the
 * list, refreshing, resizing and scrolling all end there. A press on plus or minus leaves the row
 * as stepped() and passes through the list to the step callback; the row changes no count itself.
 * Rows and list know picks only by index into the state, so setShown() must follow whenever picks
 * are inserted there.
 */
#include "screens/backoffice/products/labels/LabelPickList.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/labels/LabelIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

QToolButton* copiesButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    return button;
}

}  // namespace

LabelPickRow::LabelPickRow(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    title_ = new ElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("labelPickName"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    detail_ = new ElidedLabel(QString(), this);
    detail_->setObjectName(QStringLiteral("labelPickDetail"));
    setThemedStyleSheet(
        detail_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    texts->addWidget(title_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);

    minus_ = copiesButton(this, "label_minus");
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("labelCopies"));
    count_->setTextFormat(Qt::PlainText);
    count_->setAlignment(Qt::AlignCenter);
    count_->setFixedWidth(28);
    count_->setFont(bold);
    plus_ = copiesButton(this, "label_plus");
    onThemeChange(this, [this](const Theme& t) {
        minus_->setIcon(LabelIcons::icon(LabelIcons::MinusCircle, 24, t.colors.primary));
        plus_->setIcon(LabelIcons::icon(LabelIcons::PlusCircle, 24, t.colors.primary));
    });
    row->addWidget(minus_);
    row->addWidget(count_);
    row->addWidget(plus_);
    // pick_ is read at the press, not when connecting, so a reused row reports the product it
    // shows now.
    connect(minus_, &QToolButton::clicked, this, [this] { emit stepped(pick_, -1); });
    connect(plus_, &QToolButton::clicked, this, [this] { emit stepped(pick_, +1); });
}

// Overwrites everything the row showed for its last product, object names included. Minus is off
// at 0 copies.
void LabelPickRow::setPick(int pickIndex, const LabelPick& pick) {
    pick_ = pickIndex;
    title_->setText(pick.name);
    detail_->setText(pick.code + QStringLiteral("  ·  ") + formatMoney(pick.price));
    count_->setText(QString::number(pick.copies));
    minus_->setEnabled(pick.copies >= 1);
    minus_->setObjectName(QStringLiteral("label_minus_") + pick.code);
    plus_->setObjectName(QStringLiteral("label_plus_") + pick.code);
    count_->setObjectName(QStringLiteral("label_copies_") + pick.code);
}

void LabelPickRow::paintEvent(QPaintEvent*) {
    // A hairline between rows, in the theme's border colour.
    QPainter p(this);
    p.setPen(ActiveTheme::get().colors.border);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

LabelPickList::LabelPickList(const LabelsScreenState& state, std::function<void(int, int)> step,
                             QWidget* parent)
    : QAbstractScrollArea(parent), state_(state), step_(std::move(step)) {
    setObjectName(QStringLiteral("labelPicks"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kRowHeight / 2);
}

void LabelPickList::setShown(std::vector<int> shown) {
    // The new indexes go in first: moving the bar lays out rows at once through
    // scrollContentsBy(). A bar already at 0 sends nothing, hence the call to layoutRows() as
    // well.
    shown_ = std::move(shown);
    verticalScrollBar()->setValue(0);
    layoutRows();
}

void LabelPickList::refresh() {
    layoutRows();
}

LabelPickRow* LabelPickList::rowOf(int pickIndex) const {
    // Hidden pool rows still hold the index of their last pick, so only visible ones count.
    for (LabelPickRow* row : rows_)
        if (row->isVisible() && row->pickIndex() == pickIndex)
            return row;
    return nullptr;
}

void LabelPickList::scrollToPick(int pickIndex) {
    const auto found = std::find(shown_.begin(), shown_.end(), pickIndex);
    if (found == shown_.end())
        return;
    // With a 340-pixel viewport at scroll 0, the entry at place 10 has its top at 680 and its
    // bottom at 748, so the bar moves to 408 and the row sits flush with the lower edge. A row
    // wholly in view moves nothing.
    const int top = static_cast<int>(found - shown_.begin()) * kRowHeight;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kRowHeight > bar->value() + viewport()->height())
        bar->setValue(top + kRowHeight - viewport()->height());
}

void LabelPickList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutRows();
}

void LabelPickList::scrollContentsBy(int, int) {
    layoutRows();
}

QSize LabelPickList::viewportSizeHint() const {
    return QSize(360, kRowHeight * std::min<int>(6, static_cast<int>(shown_.size())));
}

void LabelPickList::layoutRows() {
    const int height = viewport()->height();
    const int total = static_cast<int>(shown_.size()) * kRowHeight;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(height);
    // Set before the value is read, because a shorter range can pull the value down. That
    // re-enters this method through scrollContentsBy(), and the outer pass then goes on with the
    // corrected value.
    bar->setRange(0, std::max(0, total - height));
    const int offset = bar->value();
    const int first = offset / kRowHeight;
    // One row more than fits, for the one cut at each edge.
    const int needed = height / kRowHeight + 2;
    // The pool only grows. After the viewport shrinks, the loop below hides the rows past needed
    // instead of deleting them.
    while (static_cast<int>(rows_.size()) < needed) {
        auto* row = new LabelPickRow(viewport());
        connect(row, &LabelPickRow::stepped, this, [this](int pick, int delta) {
            if (pick >= 0 && step_)
                step_(pick, delta);
        });
        rows_.push_back(row);
    }
    for (int slot = 0; slot < static_cast<int>(rows_.size()); ++slot) {
        LabelPickRow* row = rows_[static_cast<std::size_t>(slot)];
        const int index = first + slot;
        if (slot >= needed || index >= static_cast<int>(shown_.size())) {
            row->hide();
            continue;
        }
        const int pick = shown_[static_cast<std::size_t>(index)];
        // The index is not checked here: each entry of shown_ must be a valid place in the state's
        // picks.
        row->setPick(pick, state_.picks[static_cast<std::size_t>(pick)]);
        // At scroll offset 100 the first entry is 1, placed at 68 - 100 = -32, so its upper part
        // is cut off by the viewport's edge.
        row->setGeometry(0, index * kRowHeight - offset, viewport()->width(), kRowHeight);
        row->show();
    }
}

}  // namespace mw
