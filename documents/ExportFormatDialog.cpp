/*
 * Shows a modal menu of three export formats and hands back the key of the one clicked. The
 * constructor adds each format as a button whose click stores its key and accepts the dialog;
 * chooseExportFormat then reads the key once the dialog has closed. Closing it any other way
 * leaves the key empty, so an empty text means that nothing was chosen.
 */
#include "documents/ExportFormatDialog.h"

#include "app/kit/FocusOrder.h"
#include "i18n/Translation.h"

#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

ExportFormatDialog::ExportFormatDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("exportFormatDialog"));
    FocusOrder::follow(this);
    setWindowTitle(mw::tr("Export"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(mw::tr("Export"), this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    addChoice(QStringLiteral("xlsx"), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
              mw::tr("Excel"), QStringLiteral(".xlsx"));
    addChoice(QStringLiteral("pdf"), style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("PDF"),
              mw::tr("To print or send"));
    addChoice(QStringLiteral("csv"), style()->standardIcon(QStyle::SP_FileDialogListView),
              QStringLiteral("CSV"), mw::tr("Plain table for any program"));
}

void ExportFormatDialog::addChoice(const QString& key, const QIcon& icon, const QString& title,
                                   const QString& subtitle) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("export_") + key);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(title + QLatin1Char('\n') + subtitle);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(button, &QToolButton::clicked, this, [this, key] {
        choice_ = key;
        accept();
    });
    // Needs the layout the constructor has already set; the buttons stack in the order of the
    // calls.
    layout()->addWidget(button);
}

QString chooseExportFormat(QWidget* parent) {
    // exec runs a nested event loop in which the parent may be destroyed, taking this dialog
    // along; the pointer then turns null.
    QPointer<ExportFormatDialog> dialog = new ExportFormatDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->exec();
    if (!dialog)
        return QString();
    // Copied before the delete, because choice() returns a reference into the dialog.
    const QString choice = dialog->choice();
    delete dialog;
    return choice;
}

}  // namespace mw
