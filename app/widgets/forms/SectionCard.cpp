/*
 * Lays out a framed card in a column: a title row when the title is not empty, then the content
 * inside its padding. Both constructors go through build, which ends in restyle; later palette
 * changes reach restyle again through changeEvent. styledFor_ holds the brightness last styled
 * for, so colours are worked out again only when that differs.
 */
#include "app/widgets/forms/SectionCard.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

SectionCard::SectionCard(const QString& title, QWidget* content, QWidget* trailing,
                         const QMargins& contentPadding, QWidget* parent)
    : QFrame(parent) {
    build(title, content, trailing, contentPadding);
}

SectionCard::SectionCard(QWidget* content, const QMargins& contentPadding, QWidget* parent) : QFrame(parent) {
    build(QString(), content, nullptr, contentPadding);
}

void SectionCard::build(const QString& title, QWidget* content, QWidget* trailing, const QMargins& padding) {
    setObjectName(QStringLiteral("sectionCard"));
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border drawn by the style sheet.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (!title.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 14, 16, 0);
        auto* label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("sectionCardTitle"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(ActiveTheme::get().textFont(TextRole::TitleMedium));
        row->addWidget(label, 1);
        if (trailing)
            row->addWidget(trailing);
        column->addLayout(row);
    }
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(padding);
    if (content)
        holder->addWidget(content);
    column->addLayout(holder);
    restyle();
}

void SectionCard::restyle() {
    const int brightness = static_cast<int>(ActiveTheme::get().brightness);
    if (brightness == styledFor_)
        return;
    // Recorded before the style sheet is set, so a palette change raised by setting it finds the
    // brightness already handled and returns instead of recursing.
    styledFor_ = brightness;
    const SurfaceColors c = surfaceColorsOf(this);
    setStyleSheet(
        QStringLiteral("QFrame#sectionCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(c.card.name(), c.border.name()));
    applyCardShadow(this);
}

void SectionCard::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

}  // namespace mw
