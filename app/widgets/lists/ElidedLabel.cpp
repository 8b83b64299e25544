#include "app/widgets/lists/ElidedLabel.h"

#include "app/theme/InterfaceDirection.h"
#include "i18n/TextRuns.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace mw {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setMaxLines(int lines) {
    maxLines_ = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QSize ElidedLabel::minimumSizeHint() const {
    if (maxLines_ > 1)
        return QSize(0, fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom());
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const {
    if (maxLines_ <= 1)
        return QLabel::sizeHint();
    const QSize one = QLabel::sizeHint();
    return QSize(one.width(), heightForWidth(one.width()));
}

int ElidedLabel::heightForWidth(int width) const {
    if (maxLines_ <= 1)
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const auto lines = static_cast<int>(shownLines(width - m.left() - m.right()).size());
    return std::max(1, lines) * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

QStringList ElidedLabel::shownLines(int width) const {
    if (maxLines_ <= 1 || width <= 0)
        return {elidedName(fontMetrics(), text(), std::max(0, width))};
    return wrappedLines(font(), text(), width, maxLines_,
                        InterfaceDirection::directionOf(this, text(), layoutDirection()));
}

QStringList ElidedLabel::wrappedLines(const QFont& font, const QString& text, int width, int maxLines,
                                      Qt::LayoutDirection direction) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines) {
            // The last line takes the rest of the text, cut where it is too long.
            lines << elidedName(metrics, text.mid(line.textStart()).simplified(), width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

namespace {

// The name cut to `width` keeping `tail` whole after as much of `head` as fits; nothing when the
// tail leaves no room for two letters of the head.
std::optional<QString> headCutBeforeTail(const QFontMetrics& metrics, const QString& head,
                                         const QString& tail, int width) {
    const int tailWidth = metrics.horizontalAdvance(tail);
    if (tailWidth >= width)
        return std::nullopt;
    const QString cut = metrics.elidedText(head, Qt::ElideRight, width - tailWidth);
    if (cut.size() <= 1)
        return std::nullopt;
    // A cut right-to-left head keeps its "…" at its own end, away from a code after it.
    return (hasRightToLeft(cut) ? ownDirectionRun(cut) : cut) + tail;
}

}  // namespace

QString ElidedLabel::elidedName(const QFontMetrics& metrics, const QString& name, int width) {
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    // The variants maker names each product "<name> - <size / colour>".
    const qsizetype variant = name.lastIndexOf(QStringLiteral(" - "));
    // An entry or a contact holds what tells it apart after a " · ": the code or number in it
    // stays whole ("Goods rec… · PO-20261004-5", "Imran… · 041-8765432"), what follows it gives way.
    const QString dot = QStringLiteral(" \u00B7 ");
    const QStringList parts = name.split(dot);
    for (qsizetype k = parts.size() - 1; k > 0; --k) {
        if (!std::any_of(parts[k].cbegin(), parts[k].cend(), [](QChar c) { return c.isDigit(); }))
            continue;
        const QString head = parts.mid(0, k).join(dot);
        if (head.size() <= variant)
            break;  // the code sits inside the variant's own name
        if (const auto whole = headCutBeforeTail(metrics, head, dot + parts.mid(k).join(dot), width))
            return *whole;
        // The code keeps its own direction beside a cut right-to-left word.
        const QString code = ownDirectionRun(parts[k]);
        const QString rest = k + 1 < parts.size() ? dot + QChar(0x2026) : QString();
        if (const auto kept = headCutBeforeTail(metrics, head, dot + code + rest, width))
            return *kept;
        if (const auto kept = headCutBeforeTail(metrics, head, dot + code, width))
            return *kept;
        // No room for any of the words: the code alone, whole, tells the entries apart.
        if (metrics.horizontalAdvance(parts[k]) <= width)
            return parts[k];
        break;
    }
    // A code at the head (the second line of an entry wrapped in its cell) stays whole and what
    // follows it gives way ("PO-20261218-2 · Two dam…").
    const auto holdsDigit = [](const QString& part) {
        return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
    };
    if (parts.size() > 1 && holdsDigit(parts.front()) && variant < 0) {
        const int codeWidth = metrics.horizontalAdvance(parts.front());
        if (codeWidth <= width) {
            const QString rest =
                metrics.elidedText(dot + parts.mid(1).join(dot), Qt::ElideRight, width - codeWidth);
            const bool someWords = rest.size() > dot.size() + 1;
            if (!someWords)
                return parts.front();
            return (hasRightToLeft(rest) ? ownDirectionRun(parts.front()) : parts.front()) + rest;
        }
    }
    if (variant > 0)
        if (const auto kept = headCutBeforeTail(metrics, name.left(variant), name.mid(variant), width))
            return *kept;
    return metrics.elidedText(name, Qt::ElideRight, std::max(0, width));
}

void ElidedLabel::drawNameLine(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                               const QString& text) {
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(ownDirection(text));
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(box, text, option);
}

QString ElidedLabel::shownText() const {
    return shownLines(contentsRect().width()).join(QLatin1Char('\n'));
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (maxLines_ <= 1) {
        // A cut text ends in "…" at its own end: a Latin name's right end in a right-to-left screen.
        const QString shown = shownText();
        if (shown != text()) {
            painter.setPen(
                palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
            drawNameLine(painter, contentsRect(), align, shown);
        } else {
            style()->drawItemText(&painter, contentsRect(), static_cast<int>(align), palette(), isEnabled(),
                                  shown, foregroundRole());
        }
        return;
    }
    // Each line in the text's paragraph direction, lined up on the label's own edge.
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setTextDirection(InterfaceDirection::directionOf(this, text(), layoutDirection()));
    option.setWrapMode(QTextOption::NoWrap);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    QRectF line = contentsRect();
    line.setHeight(fontMetrics().lineSpacing());
    for (const QString& text : shownLines(contentsRect().width())) {
        painter.drawText(line, text, option);
        line.translate(0, line.height());
    }
}

}  // namespace mw
