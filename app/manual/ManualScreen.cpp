/*
 * Joins the index and the topic view around one piece of state: the search text and the selected
 * key. Typing and choosing come in through setSearch and chooseTopic, and both end in refresh,
 * which works out the matches, updates the index and swaps the topic view if needed. The window's
 * width is a separate path through resizeEvent and applyWidth, which changes the arrangement but
 * not the topic.
 */
#include "app/manual/ManualScreen.h"

#include "app/manual/ManualIndexView.h"
#include "app/manual/ManualSearch.h"
#include "app/manual/ManualTables.h"
#include "app/manual/ManualTopicView.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/PageHeader.h"
#include "i18n/Translation.h"

#include <QBoxLayout>
#include <QLabel>

namespace mw {

// topics_ refers to a static table that lasts as long as the program. The language is read once
// here, so an open screen keeps the language it was made with.
ManualScreen::ManualScreen(QWidget* parent)
    : QWidget(parent), topics_(ManualTables::forLanguage(currentLanguageCode())) {
    setObjectName(QStringLiteral("manualScreen"));
    setLayoutDirection(currentLanguageInfo().rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 0);
    column->setSpacing(20);
    column->addWidget(new PageHeader(mw::tr("Help"), mw::tr("User manual"), {}, this));

    body_ = new QBoxLayout(QBoxLayout::LeftToRight);
    body_->setSpacing(24);
    column->addLayout(body_, 1);

    index_ = new ManualIndexView([this](const QString& text) { setSearch(text); },
                                 [this](const QString& key) { chooseTopic(key); }, this);
    body_->addWidget(index_);

    topicArea_ = new QWidget(this);
    topicArea_->setObjectName(QStringLiteral("manualTopicArea"));
    topicLayout_ = new QVBoxLayout(topicArea_);
    topicLayout_->setContentsMargins(0, 0, 0, 0);
    noMatches_ = new QLabel(mw::tr("No matches"), topicArea_);
    noMatches_->setObjectName(QStringLiteral("manualNoMatches"));
    noMatches_->setAlignment(Qt::AlignCenter);
    setThemedStyleSheet(
        noMatches_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    noMatches_->setFont(ActiveTheme::get().textFont(TextRole::BodyLarge));
    topicLayout_->addWidget(noMatches_);
    body_->addWidget(topicArea_, 1);

    // resizeEvent acts on a change of wide_ and nothing else, so the first arrangement is set by
    // hand. Both calls need the index, and refresh also needs the topic layout and the label, so
    // they come last.
    wide_ = width() >= wideWidth;
    applyWidth();
    refresh();
}

void ManualScreen::setSearch(const QString& text) {
    search_ = text;
    refresh();
}

// The key may refer into the index's own list, which refresh replaces, so it is copied first and
// not used afterwards.
void ManualScreen::chooseTopic(const QString& key) {
    selected_ = key;
    refresh();
}

void ManualScreen::refresh() {
    matches_ = manualSearch(topics_, search_);
    shown_.reset();
    const ManualTopic* topic = nullptr;
    for (const auto& t : matches_) {
        if (t.key == selected_)
            topic = &t;
    }
    // selected_ stays as it was when its topic does not match. With "till" selected, an English
    // search for "backup" shows the backup topic, and clearing the search brings "till" back.
    if (!topic && !matches_.empty())
        topic = &matches_.front();
    if (topic)
        shown_ = topic->key;
    index_->setTopics(matches_, shown_);

    noMatches_->setVisible(!topic);
    // A view of the same topic is kept, so typing does not build it again. An outdated one is
    // hidden at once because deleteLater waits for the event loop.
    if (topicView_ && (!topic || topicView_->key() != topic->key)) {
        topicView_->hide();
        topicView_->deleteLater();
        topicView_ = nullptr;
    }
    if (topic && !topicView_) {
        topicView_ = new ManualTopicView(*topic, topicArea_);
        topicLayout_->addWidget(topicView_);
    }
}

void ManualScreen::applyWidth() {
    body_->setDirection(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide_) {
        index_->setFixedWidth(indexWidth);
        index_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    } else {
        // setFixedWidth set both the least and the greatest width, so both are undone here.
        index_->setMinimumWidth(0);
        index_->setMaximumWidth(QWIDGETSIZE_MAX);
        index_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }
    body_->setStretchFactor(index_, 0);
    index_->setNarrow(!wide_);
}

void ManualScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width of exactly 860 counts as wide, 859 as narrow.
    const bool wide = width() >= wideWidth;
    if (wide != wide_) {
        wide_ = wide;
        applyWidth();
    }
}

}  // namespace mw
