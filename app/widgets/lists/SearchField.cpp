#include "app/widgets/lists/SearchField.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"

namespace mw {

SearchField::SearchField(const QString& hint, std::function<void(const QString&)> onChange, int width,
                         QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(hint);
    setClearButtonEnabled(true);
    if (width > 0)
        setFixedWidth(width);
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

}  // namespace mw
