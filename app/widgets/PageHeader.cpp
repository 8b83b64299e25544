/*
 * Lays out a title and subtitle beside an optional group of action widgets. The texts take the
 * spare width, while ActionsBox asks for enough room to hold its actions in one line and leaves
 * the wrapping to its FlowLayout. The subtitle's colour is set through setThemedStyleSheet, so it
 * follows a theme switch.
 */
#include "app/widgets/PageHeader.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/FlowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

namespace {

// Prefers all actions on one line; the flow layout wraps them when the row gives less.
class ActionsBox : public QWidget {
  public:
    explicit ActionsBox(QWidget* parent) : QWidget(parent) {}
    // Adds up the widths with a gap of 8 between neighbours and takes the tallest height: actions
    // 100, 80 and 60 wide give 240 + 2 * 8 = 256. With none shown, qMax keeps the gap total from
    // becoming -8.
    QSize sizeHint() const override {
        int width = 0, height = 0, n = 0;
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // isHidden is asked rather than isVisible, because no child is visible before the
            // header itself is shown and the hint would then be empty.
            if (w->isHidden())
                continue;
            const QSize hint = w->sizeHint();
            width += hint.width();
            height = qMax(height, hint.height());
            ++n;
        }
        return {width + qMax(0, n - 1) * 8, height};
    }
};

}  // namespace

PageHeader::PageHeader(const QString& title, const QString& subtitle, const QList<QWidget*>& actions,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pageHeader"));
    const Theme& theme = ActiveTheme::get();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(theme.textFont(TextRole::TitleLarge));
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setWordWrap(true);
    setThemedStyleSheet(subtitleLabel, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);

    // Without actions no box is added, so the row's spacing of 16 does not take width from the
    // texts.
    if (!actions.isEmpty()) {
        auto* box = new ActionsBox(this);
        box->setObjectName(QStringLiteral("pageHeaderActions"));
        auto* flow = new FlowLayout(box, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        // The sizeHint of the box finds the actions as its direct children, so they have to end up
        // parented to it.
        for (QWidget* action : actions)
            flow->addWidget(action);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Marks the height as depending on the width, since wrapped actions need more lines in a
        // narrower box.
        policy.setHeightForWidth(true);
        box->setSizePolicy(policy);
        row->addWidget(box, 0, Qt::AlignTop);
    }
}

}  // namespace mw
