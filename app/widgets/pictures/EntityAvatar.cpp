/*
 * Draws a record's picture, or the initials of its name on a tint when there is none. The widget
 * and the list cells share one painting routine, which asks the picture store for the image on
 * each paint, so the widget keeps no image of its own. The store's change signal therefore only
 * has to trigger a repaint. Without an application state there is no store, and the initials are
 * drawn.
 */
#include "app/widgets/pictures/EntityAvatar.h"

#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/widgets/lists/ElidedLabel.h"

#include <QHBoxLayout>

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <array>

namespace mw {

namespace {

// The word's first whole character that can stand as an initial: a letter, a digit or a
// picture sign; never a dash, bracket or "&" ("Bread & Butter" is "BB", not "B&").
QString firstInitial(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    while (start < word.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder answers -1 once no boundary is left, so this step of one guarantees that the
        // loop moves on and ends.
        if (end <= start)
            end = start + 1;
        // Decoding to UCS-4 joins a surrogate pair, so an emoji is judged as one sign. Only the
        // first code point is tested, but the whole cluster is returned, with its combining
        // accents.
        const char32_t first = word.mid(start, end - start).toUcs4().value(0);
        if (QChar::isLetterOrNumber(first) || QChar::category(first) == QChar::Symbol_Other)
            return word.mid(start, end - start);
        start = end;
    }
    return {};
}

PictureStore* storeOrNull() {
    AppState* state = AppState::instanceOrNull();
    return state ? &PictureStore::of(*state) : nullptr;
}

}  // namespace

EntityAvatar::EntityAvatar(const QString& entity, std::int64_t id, const QString& name, int size,
                           int cornerRadius, AvatarFit fit, QWidget* parent)
    : QWidget(parent), entity_(entity), id_(id), name_(name), size_(size), radius_(cornerRadius), fit_(fit) {
    setObjectName(QStringLiteral("entityAvatar"));
    setFixedSize(size, size);
    setAccessibleName(name);
    // Connected before the load is asked for, so a change signalled during that call already
    // causes a repaint.
    if (PictureStore* store = storeOrNull()) {
        connect(store, &PictureStore::changed, this, qOverload<>(&QWidget::update));
        store->load(entity_);
    }
}

QString EntityAvatar::initialsOf(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString out;
    int taken = 0;
    // Words without a usable sign are passed over and do not count towards the two: "(new) - 7
    // Oaks" gives "n", skips the dash, takes "7" and stops, for "N7".
    for (const QString& word : words) {
        const QString initial = firstInitial(word);
        if (initial.isEmpty())
            continue;
        out += initial;
        if (++taken == 2)
            break;
    }
    return out.isEmpty() ? QStringLiteral("?") : out.toUpper();
}

QColor EntityAvatar::colorFor(std::int64_t id, const QString& name) {
    static const std::array<const char*, 8> palette{"#2F6BFF", "#0E9F6E", "#E08A00", "#8B5CF6",
                                                    "#DB2777", "#0891B2", "#D9480F", "#4F46E5"};
    // Negated as unsigned, because the lowest 64-bit id has no positive counterpart and a signed
    // minus would overflow.
    const std::uint64_t magnitude =
        id < 0 ? 0 - static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id);
    // Id 13 with a name of 4 UTF-16 units gives 5 + 4 = 9, so index 1. Id -13 lands on the same
    // colour.
    const std::uint64_t index = (magnitude % 8 + static_cast<std::uint64_t>(name.size()) % 8) % 8;
    return QColor(palette[index]);
}

bool EntityAvatar::showsPicture() const {
    PictureStore* store = storeOrNull();
    return store && !store->imageFor(entity_, id_).isNull();
}

void EntityAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintAvatar(p, QRectF(0, 0, width(), height()), entity_, id_, name_, radius_, fit_, font());
}

void EntityAvatar::paintAvatar(QPainter& p, const QRectF& box, const QString& entity, std::int64_t id,
                               const QString& name, int cornerRadius, AvatarFit fit, QFont font) {
    // The painter may be a list's own, so the clip, font and pen set here must be undone on both
    // ways out.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    p.setClipPath(shape);

    PictureStore* store = storeOrNull();
    const QImage image = store ? store->imageFor(entity, id) : QImage();
    if (!image.isNull()) {
        // A 200 x 100 image in a 40 x 40 box becomes 80 x 40 with Cover, placed from x = -20 and
        // cut by the clip, or 40 x 20 with Contain, leaving bands above and below.
        const QSizeF scaled =
            image.size().scaled(box.size().toSize(), fit == AvatarFit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                             : Qt::KeepAspectRatio);
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        p.drawImage(target, image);
        p.restore();
        return;
    }
    const QColor colour = colorFor(id, name);
    QColor fill = colour;
    fill.setAlphaF(0.16);
    p.fillPath(shape, fill);
    // About a third of the shorter side: 40 px gives 13 px text. The floor of 6 keeps the size
    // positive, as Qt requires, even for an empty box.
    font.setPixelSize(qMax(6, static_cast<int>(qMin(box.width(), box.height()) * 0.34)));
    font.setWeight(QFont::ExtraBold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, initialsOf(name));
    p.restore();
}

QWidget* avatarNameCell(const QString& entity, std::int64_t id, const QString& name, int cornerRadius,
                        const QString& nameObjectName, bool withAvatar) {
    // Made without a parent, so the caller has to give it one or delete it. The layout makes the
    // avatar and the label its children.
    auto* cell = new QWidget;
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(12);
    if (withAvatar)
        row->addWidget(new EntityAvatar(entity, id, name, 38, cornerRadius));
    auto* label = new ElidedLabel(name);
    label->setObjectName(nameObjectName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label, 1);
    return cell;
}

}  // namespace mw
