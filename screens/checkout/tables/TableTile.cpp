#include "screens/checkout/tables/TableTile.h"

#include "app/i18n/InterfaceDirection.h"
#include "app/theme/ActiveTheme.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace mw {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 8;

// Light tints that read the same in both themes; the texts on them are dark in both.
const QColor kOccupiedFill(0xFF, 0xE2, 0xA8);
const QColor kOccupiedEdge(0xE0, 0xA8, 0x3C);
const QColor kFreeFill(0xCF, 0xEF, 0xD6);
const QColor kFreeEdge(0x6F, 0xBF, 0x82);
const QColor kInk(0x1D, 0x1B, 0x20);
const QColor kGreyInk(0x55, 0x59, 0x60);

// The text broken into at most maxLines lines of the width; the last one elided when more
// would be needed. A word longer than the width is broken inside.
std::vector<QString> wrapped(const QString& text, const QFont& font, int width, int maxLines,
                             const QTextOption& option) {
    std::vector<QString> lines;
    if (text.isEmpty() || maxLines < 1)
        return lines;
    QTextOption wrap = option;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font);
    layout.setTextOption(wrap);
    layout.beginLayout();
    std::vector<std::pair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    const QFontMetrics metrics(font);
    for (std::size_t i = 0; i < ranges.size() && static_cast<int>(i) < maxLines; ++i) {
        const bool last = static_cast<int>(i) + 1 == maxLines && i + 1 < ranges.size();
        const QString piece = last ? text.mid(ranges[i].first) : text.mid(ranges[i].first, ranges[i].second);
        lines.push_back(last ? metrics.elidedText(piece.simplified(), Qt::ElideRight, width) : piece.trimmed());
    }
    return lines;
}

}  // namespace

TableTile::TableTile(QString name, QString status, QString foot, bool occupied, QWidget* parent)
    : QAbstractButton(parent), name_(std::move(name)), status_(std::move(status)), foot_(std::move(foot)),
      occupied_(occupied) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(name_);
    setToolTip(name_);
    setAccessibleName(name_ + QStringLiteral(", ") + status_ + QStringLiteral(", ") + foot_);
}

QSize TableTile::sizeHint() const {
    return {kWidth, kHeight};
}

void TableTile::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TableTile::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TableTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = occupied_ ? kOccupiedFill : kFreeFill;
    if (isDown())
        fill = fill.darker(112);
    else if (hovered_)
        fill = fill.darker(104);
    const QColor edge = hasFocus() ? ActiveTheme::get().colors.primary : (occupied_ ? kOccupiedEdge : kFreeEdge);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    p.fillPath(path, fill);
    p.setPen(QPen(edge, hasFocus() ? 2 : 1));
    p.drawPath(path);

    const Theme& theme = ActiveTheme::get();
    QFont nameFont = theme.textFont(TextRole::BodyMedium);
    nameFont.setWeight(QFont::Bold);
    const QFont statusFont = theme.textFont(TextRole::BodyMedium);
    QFont footFont = theme.textFont(TextRole::BodySmall);
    footFont.setPixelSize(12);

    const int width = kWidth - 2 * kPadX;
    const QTextOption option = InterfaceDirection::paragraphOption(this);
    const Qt::Alignment leading = InterfaceDirection::leadingEdge(this) | Qt::AlignVCenter;
    const int nameLine = QFontMetrics(nameFont).height();
    const int statusLine = QFontMetrics(statusFont).height();
    const int footLine = QFontMetrics(footFont).height();

    const std::vector<QString> foot = wrapped(foot_, footFont, width, 2, option);
    const int footTop = kHeight - kPadY - footLine * static_cast<int>(foot.size());
    // The name gives up its second line before it covers the total or the foot.
    const int roomForName = footTop - kPadY - statusLine;
    const int nameLines = std::clamp(roomForName / std::max(nameLine, 1), 1, 2);
    const std::vector<QString> name = wrapped(name_, nameFont, width, nameLines, option);

    int y = kPadY;
    p.setPen(kInk);
    p.setFont(nameFont);
    for (const QString& line : name) {
        p.drawText(QRect(kPadX, y, width, nameLine), leading, line);
        y += nameLine;
    }
    p.setFont(statusFont);
    p.drawText(QRect(kPadX, y, width, statusLine), leading,
               QFontMetrics(statusFont).elidedText(status_, Qt::ElideRight, width));
    p.setPen(kGreyInk);
    p.setFont(footFont);
    y = footTop;
    for (const QString& line : foot) {
        p.drawText(QRect(kPadX, y, width, footLine), leading, line);
        y += footLine;
    }
}

}  // namespace mw
