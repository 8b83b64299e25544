/*
 * Builds a search input with a hint, a clear button and a leading icon, and passes each text
 * change to the caller's onChange.
 */
#include "app/widgets/SearchField.h"

#include "app/theme/ActiveTheme.h"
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
    addAction(ViewIcons::search(18, ActiveTheme::get().colors.muted), QLineEdit::LeadingPosition);
    // textChanged also fires for setText() and the clear button, not just for typing. Exceptions
    // from the callback end here.
    connect(this, &QLineEdit::textChanged, this, [onChange](const QString& text) {
        try {
            if (onChange)
                onChange(text);
        } catch (...) {
        }
    });
}

}  // namespace mw
