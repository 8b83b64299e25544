#include "app/widgets/lists/PageHeader.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/FlowLayout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

namespace {

// Prefers all actions on one line; the flow layout wraps them when the row gives less.
class ActionsBox : public QWidget {
  public:
    explicit ActionsBox(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override {
        // The layout's items, not the widgets' own hints: an item also counts the minimum size
        // a style sheet gives its widget (a filled button's min-width).
        int width = 0, height = 0, n = 0;
        if (QLayout* flow = layout()) {
            for (int i = 0; i < flow->count(); ++i) {
                QLayoutItem* item = flow->itemAt(i);
                if (item->isEmpty())
                    continue;
                const QSize hint = item->sizeHint();
                width += hint.width();
                height = qMax(height, hint.height());
                ++n;
            }
        }
        return {width + qMax(0, n - 1) * 8, height};
    }

  protected:
    // The hint above is the actions' own: when one of them grows (its style polished, its text
    // changed), the header's row must ask again, or it keeps the first, smaller width and wraps.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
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
    setThemedStyleSheet(subtitleLabel, [](const Theme& t) {
        return QStringLiteral("color: %1;").arg(t.colors.muted.name());
    });
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);

    if (!actions.isEmpty()) {
        auto* box = new ActionsBox(this);
        box->setObjectName(QStringLiteral("pageHeaderActions"));
        auto* flow = new FlowLayout(box, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (QWidget* action : actions)
            flow->addWidget(action);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        box->setSizePolicy(policy);
        row->addWidget(box, 0, Qt::AlignTop);
    }
}

}  // namespace mw
