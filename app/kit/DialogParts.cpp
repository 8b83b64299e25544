/*
 * Builds the shared heading and button rows of a dialog. Each function appends to the end of the
 * layout it is given, so the order of calls is the order on screen: heading, the caller's own
 * content, then buttons. The widgets are children of the dialog and are deleted with it.
 */
#include "app/kit/DialogParts.h"

#include "app/theme/Theme.h"
#include "i18n/Translation.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

QLabel* addDialogHeading(QDialog* dialog, QVBoxLayout* layout, const QString& title,
                         const QString& objectName) {
    dialog->setWindowTitle(title);
    dialog->setMaximumWidth(Theme::dialogMaxWidth);
    auto* heading = new QLabel(title, dialog);
    heading->setObjectName(objectName);
    // Markup in a title, such as a name holding "<b>", is shown as typed.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    // Relative to the inherited size: 10 pt becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    layout->addWidget(heading);
    return heading;
}

QPushButton* addDialogButtons(QDialog* dialog, QVBoxLayout* layout, const QString& prefix,
                              const QString& okLabel, const QString& okName) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(mw::tr("Cancel"), dialog);
    cancel->setObjectName(prefix + QStringLiteral("_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a dialog are auto-default; left so, Cancel would take Enter from the default
    // button while focused.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(okLabel, dialog);
    ok->setObjectName(okName.isEmpty() ? prefix + QStringLiteral("_ok") : okName);
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

QPushButton* addDialogCloseButton(QDialog* dialog, QVBoxLayout* layout, const QString& objectName) {
    auto* close = new QPushButton(mw::tr("Close"), dialog);
    close->setObjectName(objectName);
    close->setProperty("variant", QStringLiteral("text"));
    // Keeps the dialog from picking Close as its default button when shown.
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    return close;
}

}  // namespace mw
