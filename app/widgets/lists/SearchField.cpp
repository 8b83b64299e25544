#include "app/widgets/lists/SearchField.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace mw {

SearchField::SearchField(const QString& hint, std::function<void(const QString&)> onChange, int width,
                         QWidget* parent)
    : QLineEdit(parent), width_(std::max(0, width)) {
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(hint);
    setClearButtonEnabled(true);
    if (width_ > 0)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QAction* glass =
        addAction(ViewIcons::search(18, ActiveTheme::get().colors.muted), QLineEdit::LeadingPosition);
    onThemeChange(glass, [glass](const Theme& t) { glass->setIcon(ViewIcons::search(18, t.colors.muted)); });
    connect(this, &QLineEdit::textChanged, this, [onChange](const QString& text) {
        try {
            if (onChange)
                onChange(text);
        } catch (...) {
        }
    });
}

QSize SearchField::sizeHint() const {
    // Measured in the font the field is drawn in, even when a layout asks before it is shown.
    if (holdsItsWidth())
        ensurePolished();
    const QSize base = QLineEdit::sizeHint();
    // A caller that lets the field stretch keeps the line edit's own measures.
    if (!holdsItsWidth())
        return base;
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width_, std::max(base.height(), 1));
    const int frame = width_ - style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width();
    // Qt keeps 2 px each side of the text and room for each icon button (the search glass, the
    // clear button) beside it.
    const int icon = style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, this);
    const int iconMargin = style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, this);
    const auto buttons = static_cast<int>(findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).size());
    const QMargins margins = textMargins();
    const int needed = fontMetrics().horizontalAdvance(placeholderText()) + frame + margins.left() +
                       margins.right() + 4 + buttons * (icon + 6 + iconMargin) + 1;
    return {std::max(width_, needed), base.height()};
}

QSize SearchField::minimumSizeHint() const {
    return holdsItsWidth() ? sizeHint() : QLineEdit::minimumSizeHint();
}

bool SearchField::holdsItsWidth() const {
    return width_ > 0 && sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
}

}  // namespace mw
