#include "screens/checkout/tables/TableTile.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "i18n/TextRuns.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {

namespace {

constexpr int kPadX = 10;
constexpr int kPadY = 6;
constexpr int kSlack = 4;

// Light tints that read the same in both themes; the texts on them are dark in both.
const QColor kOccupiedFill(0xFF, 0xE2, 0xA8);
const QColor kOccupiedEdge(0xE0, 0xA8, 0x3C);
const QColor kFreeFill(0xCF, 0xEF, 0xD6);
const QColor kFreeEdge(0x6F, 0xBF, 0x82);
const QColor kInk(0x1D, 0x1B, 0x20);
const QColor kGreyInk(0x55, 0x59, 0x60);

// A text broken into at most maxLines lines of the width, the last one elided when more would
// be needed; a word longer than the width is broken inside. The tile's own texts run in the
// interface's direction (a text without a right-to-left letter stays left to right); the
// table's name, a data text, runs in its own whatever the interface's.
struct TileLines {
    std::vector<QString> lines;
    int lineHeight = 0;
    QTextOption option;
};

TileLines wrapped(const QString& text, const QFont& font, int width, int maxLines, const QWidget* tile,
                  bool dataText = false) {
    TileLines out;
    out.option = InterfaceDirection::paragraphOption(tile);
    out.option.setTextDirection(dataText
                                    ? ownDirection(text)
                                    : InterfaceDirection::paragraphDirection(text, tile->layoutDirection()));
    out.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.lineHeight = QFontMetrics(font).height();
    if (text.isEmpty() || maxLines < 1)
        return out;
    QTextLayout layout(text, font);
    layout.setTextOption(out.option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.emplace_back(line.textStart(), line.textLength());
        out.lineHeight = std::max(out.lineHeight, static_cast<int>(std::ceil(line.height())));
    }
    layout.endLayout();
    const QFontMetrics metrics(font);
    for (std::size_t i = 0; i < ranges.size() && static_cast<int>(i) < maxLines; ++i) {
        const bool cut = static_cast<int>(i) + 1 == maxLines && i + 1 < ranges.size();
        const QString piece = cut ? text.mid(ranges[i].first) : text.mid(ranges[i].first, ranges[i].second);
        out.lines.push_back(cut ? metrics.elidedText(piece.simplified(), Qt::ElideRight, width)
                                : piece.trimmed());
    }
    out.option.setWrapMode(QTextOption::NoWrap);
    return out;
}

struct TileFonts {
    QFont name;
    QFont status;
    QFont foot;
};

TileFonts tileFonts() {
    const Theme& theme = ActiveTheme::get();
    TileFonts fonts{theme.textFont(TextRole::BodyMedium), theme.textFont(TextRole::BodyMedium),
                    theme.textFont(TextRole::BodySmall)};
    fonts.name.setWeight(QFont::Bold);
    fonts.foot.setPixelSize(12);
    return fonts;
}

// A line as tall as the interface's own face draws it: the Latin face leads the font for its
// figures, but an Urdu line comes from the Naskh face, whose line is taller.
int lineHeightOf(const QFont& font) {
    QFont face = font;
    face.setFamilies({ActiveTheme::get().fontFamily});
    return std::max(QFontMetrics(font).height(), QFontMetrics(face).height());
}

int heightOf(const TileLines& t) {
    return t.lineHeight * static_cast<int>(t.lines.size());
}

void drawLines(QPainter& p, const TileLines& t, int x, int y, int width) {
    for (const QString& line : t.lines) {
        p.drawText(QRectF(x, y, width, t.lineHeight), line, t.option);
        y += t.lineHeight;
    }
}

}  // namespace

TableTile::TableTile(QString name, QString status, QString foot, bool occupied, QWidget* parent)
    : QAbstractButton(parent),
      name_(std::move(name)),
      status_(std::move(status)),
      foot_(std::move(foot)),
      occupied_(occupied) {
    // Room for a name of two lines over the total and the foot, in the interface's script.
    const TileFonts fonts = tileFonts();
    const int lines = 2 * lineHeightOf(fonts.name) + lineHeightOf(fonts.status) + lineHeightOf(fonts.foot);
    setFixedSize(kWidth, std::max(kHeight, 2 * kPadY + lines - kSlack));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(name_);
    setToolTip(name_);
    setAccessibleName(name_ + QStringLiteral(", ") + status_ + QStringLiteral(", ") + foot_);
}

QSize TableTile::sizeHint() const {
    return size();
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
    const QColor edge =
        hasFocus() ? ActiveTheme::get().colors.primary : (occupied_ ? kOccupiedEdge : kFreeEdge);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    p.fillPath(path, fill);
    p.setPen(QPen(edge, hasFocus() ? 2 : 1));
    p.drawPath(path);

    const auto [nameFont, statusFont, footFont] = tileFonts();

    const int width = kWidth - 2 * kPadX;
    const TileLines foot = wrapped(foot_, footFont, width, 2, this);
    const TileLines status = wrapped(status_, statusFont, width, 1, this);
    const int footTop = height() - kPadY - heightOf(foot);
    // The name gives up its second line before it would run into the total or the foot (the
    // few pixels of a line's descent under the total may touch the foot's ascent).
    TileLines name = wrapped(name_, nameFont, width, 2, this, true);
    if (name.lines.size() > 1 && kPadY + heightOf(name) + heightOf(status) > footTop + kSlack)
        name = wrapped(name_, nameFont, width, 1, this, true);

    p.setPen(kInk);
    p.setFont(nameFont);
    drawLines(p, name, kPadX, kPadY, width);
    p.setFont(statusFont);
    drawLines(p, status, kPadX, kPadY + heightOf(name), width);
    p.setPen(kGreyInk);
    p.setFont(footFont);
    drawLines(p, foot, kPadX, footTop, width);
}

}  // namespace mw
