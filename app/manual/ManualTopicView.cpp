/*
 * Turns a ManualTopic into a scrolling page of Qt widgets, all within the constructor. It walks
 * the sections in order and picks a builder by kind: paragraph, stepsView and noteBox for text,
 * ManualPictureView plus a caption label for pictures. paragraph, stepsView and noteBox all get
 * their labels from bodyText, which sets the shared font, wrapping and mouse selection. Each
 * builder gives its widgets a parent, so Qt deletes them with the page. Fonts are read from the
 * active theme once, during the build.
 */
#include "app/manual/ManualTopicView.h"
#include "app/theme/Tone.h"

#include "app/frame/NavIcons.h"
#include "app/manual/ManualPictureView.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// Plain format is set before the text, so characters such as < or & show as written instead of
// being taken for markup.
QLabel* bodyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    QFont f = ActiveTheme::get().textFont(TextRole::BodyLarge);
    // The size must be set in pixels: paragraph() reads pixelSize() back, and Qt returns -1 there
    // for a font sized in points.
    f.setPixelSize(15);  // with a generous line height below
    label->setFont(f);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Line height 1.65: the rich-text engine is the one way a QLabel takes a line height, so
// the text is escaped first and stays plain to the reader.
QLabel* paragraph(const QString& text, QWidget* parent) {
    // Starts empty because the percentage below needs the label's font first.
    auto* label = bodyText(QString(), parent);
    label->setTextFormat(Qt::RichText);
    // Qt scales the font's own line height (ascent plus descent), not its size.
    const QFontMetricsF fm(label->font());
    // With a font 20 pixels high, 165 * 15 / 20 gives 123 after truncation, and 123% of 20 is
    // about 24.6 pixels, close to 1.65 times 15. The floor of 1.0 prevents a division by zero.
    const int percent = static_cast<int>(165.0 * label->font().pixelSize() / std::max(1.0, fm.height()));
    // arg() runs on the opening tag before the text is joined on, so a "%1" within the text is
    // left alone.
    label->setText(QStringLiteral("<div style=\"line-height: %1%;\">").arg(percent) + text.toHtmlEscaped() +
                   QStringLiteral("</div>"));
    return label;
}

// Numbers come from the position in the list, starting at 1. An empty list gives an empty box.
QWidget* stepsView(const QStringList& steps, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int i = 0; i < steps.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* number = new QLabel(QString::number(i + 1), box);
        number->setFixedSize(26, 26);
        number->setAlignment(Qt::AlignCenter);
        QFont nf = ActiveTheme::get().textFont(TextRole::TitleSmall);
        nf.setPixelSize(13);
        nf.setWeight(QFont::Bold);
        number->setFont(nf);
        setThemedStyleSheet(number, [](const Theme& t) {
            // The radius is half of the fixed 26 pixels, which makes the square label a disc.
            return QStringLiteral("background: %1; color: #FFFFFF; border-radius: 13px;")
                .arg(t.colors.primary.name());
        });
        // Top alignment keeps the number beside the first line when a long step wraps.
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(bodyText(steps[i], box), 1);
        column->addLayout(row);
    }
    return box;
}

// The object name also serves as the style selector. QLabel derives from QFrame, so a rule for
// plain QFrame would draw the border around the icon and text labels too.
QWidget* noteBox(const QString& text, const QColor& colour, NavIcons::Icon icon, const char* name,
                 QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
            .arg(QString::fromLatin1(name), styleSheetRgba(colour, 0.09), styleSheetRgba(colour, 0.35)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(NavIcons::pixmap(icon, 22, colour, box->devicePixelRatioF()));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* label = bodyText(text, box);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(label, 1);
    return box;
}

}  // namespace

ManualTopicView::ManualTopicView(const ManualTopic& topic, QWidget* parent)
    : QScrollArea(parent), key_(topic.key) {
    setObjectName(QStringLiteral("manualTopic_") + topic.key);
    setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, which makes the labels wrap; this matters because the
    // horizontal scroll bar is off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);

    auto* page = new QWidget(this);
    page->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(8, 4, 8, 24);
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(columnMaxWidth);
    // The holder takes the width up to its maximum and the stretch gets the rest. With 984 pixels
    // inside the margins, the column is 820 wide and 164 stay empty on the right.
    outer->addWidget(holder, 1);
    outer->addStretch(0);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QLabel(topic.title, holder);
    title->setObjectName(QStringLiteral("manualTopicTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(ActiveTheme::get().textFont(TextRole::TitleLarge));
    column->addWidget(title);
    column->addSpacing(16);

    for (const auto& s : topic.sections) {
        // There is no default case: a new kind without a case here would add nothing but the 16
        // pixel gap.
        switch (s.kind) {
            case ManualSection::Kind::Paragraph:
                column->addWidget(paragraph(s.text, holder));
                break;
            case ManualSection::Kind::Steps:
                column->addWidget(stepsView(s.steps, holder));
                break;
            case ManualSection::Kind::Tip:
                column->addWidget(
                    noteBox(s.text, QColor("#15803D"), NavIcons::LightBulb, "manualTip", holder));
                break;
            case ManualSection::Kind::Warning:
                column->addWidget(
                    noteBox(s.text, QColor("#B45309"), NavIcons::Warning, "manualWarning", holder));
                break;
            case ManualSection::Kind::Picture: {
                column->addWidget(new ManualPictureView(s.pictureName, s.caption, holder));
                auto* caption = new QLabel(s.caption, holder);
                caption->setTextFormat(Qt::PlainText);
                caption->setWordWrap(true);
                caption->setFont(ActiveTheme::get().textFont(TextRole::BodySmall));
                setThemedStyleSheet(caption, [](const Theme& t) {
                    return QStringLiteral("color: %1;").arg(t.colors.muted.name());
                });
                column->addSpacing(6);
                column->addWidget(caption);
                break;
            }
        }
        column->addSpacing(16);
    }
    // Takes up spare height, so a short topic stays at the top.
    column->addStretch(1);
    // Comes last because the scroll area needs the page's layout in place; it also takes ownership
    // of the page.
    setWidget(page);
}

}  // namespace mw
