/*
 * Stacks a label over its control in one widget, and makes a scroll area transparent through a
 * style sheet.
 */
#include "screens/backoffice/purchasing/LabelledControl.h"

#include "app/widgets/forms/FormField.h"

#include <QVBoxLayout>
#include <QWidget>

namespace mw {

QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* name = plainLine(label, box);
    name->setBuddy(control);
    column->addWidget(name);
    column->addWidget(control);
    control->setAccessibleName(label);
    return box;
}

void clearScrollBackground(QWidget* body) {
    QWidget* viewport = body->parentWidget();
    // A scroll area holds its body inside a viewport, so the area itself is two parents up; a body
    // not yet placed in one is left alone.
    QWidget* scroll = viewport ? viewport->parentWidget() : nullptr;
    if (!scroll)
        return;
    // The sheet picks the body by object name, so a nameless one is given a name first. Widgets
    // inside the body do not match and keep their backgrounds.
    body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("dialogBody") : body->objectName());
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #%1 { background: transparent; }")
            .arg(body->objectName()));
}

}  // namespace mw
