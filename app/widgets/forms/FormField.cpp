/*
 * Stacks a caption, a line edit and a message line in one widget, and adds label factories that
 * switch markup off. The message line starts hidden, and in this class setError alone changes it
 * afterwards. firstFieldError reads one message out of a JSON error object; its empty result suits
 * setError, which then hides the line.
 */
#include "app/widgets/forms/FormField.h"

#include "app/kit/BackendText.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mw {

FormField::FormField(const QString& name, const QString& label, QWidget* parent) : QWidget(parent) {
    setObjectName(name + QStringLiteral("Field"));
    const Theme& theme = ActiveTheme::get();

    label_ = new QLabel(label, this);
    label_->setObjectName(name + QStringLiteral("Label"));
    label_->setTextFormat(Qt::PlainText);
    QFont labelFont = theme.textFont(TextRole::TitleSmall);
    label_->setFont(labelFont);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(name + QStringLiteral("Edit"));
    edit_->setAccessibleName(label);
    label_->setBuddy(edit_);

    error_ = new QLabel(this);
    error_->setObjectName(name + QStringLiteral("Error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    setThemedStyleSheet(
        error_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.error.name()); });
    error_->setFont(theme.textFont(TextRole::BodySmall));
    // A hidden widget takes no room in the column, so the field grows by this line and its spacing
    // only while a message shows.
    error_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label_);
    column->addWidget(edit_);
    column->addWidget(error_);
}

QString FormField::text() const {
    return edit_->text();
}

void FormField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
}

// isVisible is also false while a parent is hidden, so a message set before the form appears reads
// as empty until it is shown.
QString FormField::error() const {
    return error_->isVisible() ? error_->text() : QString();
}

QLabel* plainLabel(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromUtf8(name));
    return label;
}

QLabel* plainLine(const QString& text, QWidget* parent, const char* name) {
    QLabel* label = plainLabel(text, parent, name);
    label->setWordWrap(false);
    return label;
}

QLabel* mutedLine(const QString& text, QWidget* parent, const char* name) {
    auto* label = plainLabel(text, parent, name);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    return label;
}

QString firstFieldError(const Json& errors, const char* field) {
    if (!errors.is_object())
        return {};
    auto it = errors.find(field);
    if (it == errors.end())
        return {};
    // With {"email": ["taken", "short"]} and the field "email", only "taken" goes on to
    // BackendText. The emptiness test comes before front(), which needs an element; a list opening
    // with a non-string gives an empty text.
    if (it->is_array() && !it->empty() && it->front().is_string())
        return BackendText::message(QString::fromStdString(it->front().get<std::string>()));
    if (it->is_string())
        return BackendText::message(QString::fromStdString(it->get<std::string>()));
    return {};
}

}  // namespace mw
