/*
 * Builds form pieces that follow the theme and leaves placing the error line to the caller.
 * errorLine() makes the line hidden and showError() later fills it.
 */
#include "screens/checkout/till/TillFormParts.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mw {

void TillFormParts::addField(QVBoxLayout* column, const QString& label, QWidget* field,
                             const char* labelName) {
    // The caption shares the field's parent, so the field needs its parent before it is passed in.
    auto* caption = new QLabel(label, field->parentWidget());
    caption->setObjectName(QString::fromLatin1(labelName));
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    caption->setBuddy(field);
    field->setAccessibleName(label);
    column->addWidget(caption);
    // Pulls the caption closer to its field than the column's own spacing: 12 pixels between items
    // become 8 here.
    column->addSpacing(-4);
    column->addWidget(field);
}

QLabel* TillFormParts::errorLine(QWidget* parent, const char* name) {
    auto* line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setFont(ActiveTheme::get().textFont(TextRole::BodySmall));
    setThemedStyleSheet(
        line, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.error.name()); });
    // Hidden from the start, so the layout keeps no empty gap for it while there is no error.
    line->hide();
    return line;
}

void TillFormParts::showError(QLabel* line, const QString& text) {
    DialogFit::showMessage(line, text);
}

void TillFormParts::thinScrollBars(QWidget* scrolling) {
    // The zero-height line buttons remove the arrows, and the 3 pixel radius, half the bar's
    // width, gives the handle round ends. However long the content is, the handle stays at least
    // 28 pixels high.
    setThemedStyleSheet(scrolling, [](const Theme& t) {
        return QStringLiteral(
                   "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                   "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 28px; }"
                   "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                   "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(t.colors.border.name());
    });
}

}  // namespace mw
