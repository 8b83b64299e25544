#include "app/widgets/forms/MoneyLineEdit.h"

#include "app/theme/ActiveTheme.h"
#include "i18n/MoneyFormat.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace mw {

namespace {
constexpr int kGap = 6;
}

MoneyLineEdit::MoneyLineEdit(const QString& prefix, QWidget* parent) : QLineEdit(parent), prefix_(prefix) {
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Amounts read left to right in every language, as the money texts are written.
    setLayoutDirection(Qt::LeftToRight);
    updateMargins();
}

std::optional<double> MoneyLineEdit::amount() const {
    return parseMoney(text());
}

void MoneyLineEdit::updateMargins() {
    // The trailing margin stays: it may hold a note drawn there (app/kit/NumberField.h).
    setTextMargins(prefix_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(prefix_) + kGap, 0,
                   textMargins().right(), 0);
}

void MoneyLineEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateMargins();
}

void MoneyLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (prefix_.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The contents before the text margins: the prefix sits in the margin at the leading edge.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    QPainter p(this);
    p.setFont(font());
    p.setPen(ActiveTheme::get().colors.muted);
    const int width = fontMetrics().horizontalAdvance(prefix_);
    const QRect box(contents.left(), contents.top(), width, contents.height());
    p.drawText(box, Qt::AlignCenter, prefix_);
}

}  // namespace mw
