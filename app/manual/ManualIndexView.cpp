/*
 * Shows one list of topics in two shapes: grouped buttons in a scrolling card when wide, a
 * drop-down when narrow. setTopics and setNarrow store the new state and call rebuild, which
 * throws the old entries away and makes them again; a theme switch takes the same path. Input
 * travels the other way: typing and choosing call the two callbacks, and the owner answers with a
 * new setTopics. The view itself filters nothing, and a click alone does not move the highlight.
 */
#include "app/manual/ManualIndexView.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/SearchField.h"
#include "i18n/Translation.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace mw {

namespace {

// The title broken into lines that fit the width, so a long one shows whole.
QString wrapped(const QString& text, const QFont& font, int width) {
    // A push button does not wrap its own text, so the breaks go in as newlines. The font must
    // match the one the button draws with, or the lines come out wider than measured.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what lays the line out, so it has to come before textStart and
        // textLength are read. trimmed drops the blank left at a break.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Either callback may be empty; both are tested before they are called.
ManualIndexView::ManualIndexView(std::function<void(const QString&)> onSearch,
                                 std::function<void(const QString&)> onChoose, QWidget* parent)
    : QWidget(parent), onSearch_(std::move(onSearch)), onChoose_(std::move(onChoose)) {
    setObjectName(QStringLiteral("manualIndex"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    search_ = new SearchField(
        mw::tr("Search the manual"),
        [this](const QString& text) {
            // An exception must not leave a handler that Qt calls, so it ends here.
            try {
                if (onSearch_)
                    onSearch_(text);
            } catch (...) {
                // The index keeps what it shows.
            }
        },
        300, this);
    search_->setObjectName(QStringLiteral("manualSearch"));
    search_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(search_);

    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("manualTopicPicker"));
    // activated fires for the user's own choice and not for setCurrentIndex, so rebuild cannot set
    // it off. The row number doubles as the index into matches_, because rebuild adds one row per
    // match in the same order.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(matches_.size()))
            return;
        try {
            if (onChoose_)
                onChoose_(matches_[index].key);
        } catch (...) {
        }
    });
    column->addWidget(picker_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    card_ = new QFrame(scroll);
    card_->setObjectName(QStringLiteral("manualIndexCard"));
    card_->setProperty("card", true);
    entries_ = new QVBoxLayout(card_);
    entries_->setContentsMargins(8, 10, 8, 10);
    entries_->setSpacing(2);
    scroll->setWidget(card_);
    column->addWidget(scroll, 1);
    // setWidget has moved the card under the viewport, so the card's parent is no longer the
    // scroll area; rebuild finds it through this property to hide the whole list.
    card_->setProperty("scrollHost", QVariant::fromValue<QObject*>(scroll));
    // The entries carry the theme's colours: they are made again after a switch.
    onThemeChange(this, [this](const Theme&) { rebuild(); });
}

// Keeps its own copy of both values, because setNarrow and a theme switch rebuild from them later.
// With no shown key, no entry is highlighted.
void ManualIndexView::setTopics(const std::vector<ManualTopic>& matches,
                                const std::optional<QString>& shownKey) {
    matches_ = matches;
    shown_ = shownKey;
    rebuild();
}

void ManualIndexView::setNarrow(bool narrow) {
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    rebuild();
}

// A click on an entry can lead back here through onChoose_ and setTopics while that button is
// still emitting its signal, so the widgets go by deleteLater. The layout items are deleted at
// once; the closing stretch is one without a widget.
void ManualIndexView::rebuild() {
    while (QLayoutItem* item = entries_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    auto* scroll = qobject_cast<QWidget*>(card_->property("scrollHost").value<QObject*>());
    if (scroll)
        scroll->setVisible(!narrow_);
    picker_->setVisible(narrow_ && !matches_.empty());

    // Clearing and filling move the current row by themselves; with signals blocked, no listener
    // hears of it.
    picker_->blockSignals(true);
    picker_->clear();
    for (const auto& t : matches_)
        picker_->addItem(t.title);
    for (int i = 0; i < static_cast<int>(matches_.size()); ++i) {
        if (shown_ && matches_[i].key == *shown_)
            picker_->setCurrentIndex(i);
    }
    picker_->blockSignals(false);
    if (narrow_)
        return;

    const Theme& theme = ActiveTheme::get();
    const auto& c = theme.colors;
    QString lastGroup;
    bool first = true;
    for (const auto& topic : matches_) {
        // A heading is made where the group differs from the topic before, so topics of one group
        // must stand together: Basics, Basics, Selling gives two headings. The first flag gives
        // the first topic a heading even if its group is empty, which would equal the initial
        // lastGroup.
        if (first || topic.group != lastGroup) {
            auto* heading = new QLabel(topic.group.toUpper(), card_);
            heading->setTextFormat(Qt::PlainText);
            QFont f = theme.textFont(TextRole::BodySmall);
            f.setPixelSize(11);
            f.setWeight(QFont::Bold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
            heading->setFont(f);
            heading->setStyleSheet(
                QStringLiteral("color: %1; border: none; background: transparent;").arg(c.muted.name()));
            heading->setContentsMargins(10, first ? 4 : 12, 10, 4);
            entries_->addWidget(heading);
            lastGroup = topic.group;
            first = false;
        }
        const bool shown = shown_ && topic.key == *shown_;
        auto* entry = new QPushButton(card_);
        entry->setObjectName(QStringLiteral("help_topic_") + topic.key);
        {
            // A long title wraps over as many lines as it needs.
            QFont f = entry->font();
            // ExtraBold and Medium are the 800 and 500 of the style sheet below; the two must
            // change together, since the title is wrapped by this font's widths.
            f.setWeight(shown ? QFont::ExtraBold : QFont::Medium);
            entry->setText(wrapped(topic.title, f, titleWidth));
            entry->setAccessibleName(topic.title);
        }
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFlat(true);
        QColor tint = c.primary;
        tint.setAlphaF(0.12);
        // The inner rgba strings are complete before the outer arg call runs, so their own %1 to
        // %3 do not clash with the sheet's places.
        entry->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                           " text-align: %5; min-height: 22px; padding: 8px 10px; font-weight: %3; }"
                           "QPushButton:hover { background: %4; }")
                .arg(shown ? QStringLiteral("rgba(%1, %2, %3, 0.12)")
                                 .arg(c.primary.red())
                                 .arg(c.primary.green())
                                 .arg(c.primary.blue())
                           : QStringLiteral("transparent"),
                     shown ? c.primary.name() : c.text.name(),
                     shown ? QStringLiteral("800") : QStringLiteral("500"),
                     shown ? QStringLiteral("rgba(%1, %2, %3, 0.16)")
                                 .arg(c.primary.red())
                                 .arg(c.primary.green())
                                 .arg(c.primary.blue())
                           : (theme.brightness == ThemeBrightness::Dark ? QStringLiteral("#18242A")
                                                                        : QStringLiteral("#F6F8FA")),
                     // the style mirrors "left" in a right-to-left layout
                     QStringLiteral("left")));
        // The style's least height would let a short list squeeze a title's lines: never below
        // what its text asks.
        entry->ensurePolished();
        entry->setMinimumHeight(entry->sizeHint().height());
        // A copy, because topic refers into matches_, which the next setTopics replaces.
        const QString key = topic.key;
        connect(entry, &QPushButton::clicked, this, [this, key] {
            try {
                if (onChoose_)
                    onChoose_(key);
            } catch (...) {
            }
        });
        entries_->addWidget(entry);
    }
    entries_->addStretch(1);
}

}  // namespace mw
