#include "documents/ReceiptDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/widgets/forms/DialogActions.h"
#include "documents/ReceiptFlow.h"
#include "documents/ReceiptPdfActions.h"
#include "i18n/Translation.h"
#include "output/fonts/FontAssets.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

constexpr int kPaperWidth = 380;
constexpr qreal kTextPixels = 12.5;
constexpr int kLineHeightPercent = 135;

// A monospaced face that keeps the columns, with the script fonts behind it so a name in
// Urdu, Hindi or Bengali shows in its own letters.
QFont receiptFont(const QWidget* widget) {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Consolas"), QStringLiteral("Liberation Mono")} +
                     FontAssets::registerScriptFonts());
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kTextPixels * 72.0 / widget->logicalDpiY());
    return font;
}

QTextEdit* paperView(const QStringList& lines, QWidget* parent) {
    auto* view = new QTextEdit(parent);
    view->setObjectName(QStringLiteral("receiptText"));
    view->setReadOnly(true);
    view->setFixedWidth(kPaperWidth);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setFont(receiptFont(view));
    // Paper stays paper in the dark theme too.
    view->setStyleSheet(
        QStringLiteral("QTextEdit#receiptText { background: #fbf8f0; color: #1f1f1f;"
                       " border: 1px solid #c9c9c9; border-radius: 8px; padding: 8px; }"));
    // The columns are made of blanks, so every line runs left to right whatever its first letter
    // and whatever the interface direction; the texts of a line that need their own direction
    // come isolated in it.
    view->setLayoutDirection(Qt::LeftToRight);
    QTextOption option = view->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    view->document()->setDefaultTextOption(option);
    view->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor cursor(view->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    block.setLayoutDirection(Qt::LeftToRight);
    block.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    cursor.mergeBlockFormat(block);
    return view;
}

}  // namespace

ReceiptDialog::ReceiptDialog(Json receiptData, PrinterSettings settings, QStringList lines, QWidget* parent)
    : QDialog(parent),
      data_(std::move(receiptData)),
      settings_(std::move(settings)),
      lines_(std::move(lines)) {
    setObjectName(QStringLiteral("receiptDialog"));
    FocusOrder::follow(this);
    setWindowTitle(mw::tr("Receipt"));
    auto* layout = new QVBoxLayout(this);
    auto* paper = paperView(lines_, this);
    layout->addWidget(paper, 1, Qt::AlignHCenter);
    actions_ = new QHBoxLayout();
    actions_->addStretch(1);
    layout->addLayout(actions_);

    QPushButton* close = addAction(QStringLiteral("receiptClose"), mw::tr("Close"), QIcon());
    connect(close, &QPushButton::clicked, this, [this] { DialogActions::closeDialog(this); });

    if (isPrinterConfigured(settings_)) {
        printer_ = addAction(QStringLiteral("receiptPrinter"), mw::tr("Receipt printer"),
                             style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        connect(printer_, &QPushButton::clicked, this, [this] { printOnReceiptPrinter(this, false); });
    }
    QPushButton* invoice = addAction(QStringLiteral("invoice_a4"), mw::tr("Invoice (A4)"),
                                     style()->standardIcon(QStyle::SP_FileIcon));
    connect(invoice, &QPushButton::clicked, this, [this] { printInvoicePdf(this, data_); });
    QPushButton* pdf = addAction(QStringLiteral("receiptPdf"), mw::tr("Print (PDF)"),
                                 style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(pdf, &QPushButton::clicked, this, [this] { printReceiptPdf(this, data_, lines_); });
    close->setDefault(true);

    // Tall enough for the whole receipt up to most of the screen; beyond that the paper scrolls.
    const QFontMetricsF metrics(paper->font());
    const int textHeight =
        static_cast<int>(std::ceil(lines_.size() * metrics.lineSpacing() * kLineHeightPercent / 100.0)) +
        2 * static_cast<int>(paper->document()->documentMargin()) + 24;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 7 / 10 : 560;
    paper->setMinimumHeight(std::min(textHeight, room));
    adjustSize();
}

void ReceiptDialog::printOnReceiptPrinter(QWidget* screen, bool quiet) {
    // The button is busy while a print runs, so a second press starts no second receipt meanwhile.
    if (printer_ && printer_->isEnabled())
        printReceiptWithFeedback(screen, data_, settings_, quiet, printer_);
}

QPushButton* ReceiptDialog::addAction(const QString& objectName, const QString& text, const QIcon& icon) {
    auto* button = new QPushButton(icon, text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    actions_->addWidget(button);
    return button;
}

void showReceiptDialog(QWidget* context, const Json& receiptData, const PrinterSettings& settings,
                       const QStringList& lines) {
    QPointer<ReceiptDialog> dialog = new ReceiptDialog(receiptData, settings, lines, context);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
