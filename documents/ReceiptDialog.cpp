#include "documents/ReceiptDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/widgets/forms/DialogActions.h"
#include "documents/ReceiptFlow.h"
#include "documents/ReceiptPdfActions.h"
#include "i18n/Translation.h"
#include "output/fonts/FontAssets.h"
#include "output/raster/ReceiptPicture.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

constexpr int kPaperWidth = 380;
constexpr int kPadding = 14;
constexpr qreal kTextPixels = 12.5;
// The picture's fixed distances are in dots beside a text of 26.
constexpr qreal kUnit = kTextPixels / 26;

// A monospaced face, with the script fonts behind it so a name in Urdu, Hindi or Bengali
// shows in its own letters. The lines are laid out at one unit a pixel.
QFont receiptFont() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Consolas"), QStringLiteral("Liberation Mono")} +
                     FontAssets::registerScriptFonts());
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kTextPixels);
    return font;
}

// The receipt on paper as the printed picture lays it out: long texts wrapped, each amount
// against the right edge by its measured width whatever the script of its line. Paper stays
// paper in the dark theme too. Screen readers get the text form.
class ReceiptPaper : public QWidget {
  public:
    ReceiptPaper(const ReceiptDocument& receipt, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("receiptText"));
        const QFont font = receiptFont();
        rows_ = layOutReceiptRows(
            receipt, Qt::LeftToRight, kPaperWidth - 2 * kPadding,
            [&font](const ReceiptLine&) { return font; }, kUnit);
        qreal y = kPadding;
        for (const ReceiptRow& row : rows_) {
            tops_.push_back(y);
            y += row.height;
        }
        setFixedSize(kPaperWidth, static_cast<int>(std::ceil(y + kPadding)));
        setAccessibleName(mw::tr("Receipt"));
        setAccessibleDescription(receipt.toTextLines().join(QLatin1Char('\n')));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xc9, 0xc9, 0xc9));
        painter.setBrush(QColor(0xfb, 0xf8, 0xf0));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QRect dirty = event->rect();
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (tops_[i] + rows_[i].height + kPadding >= dirty.top() && tops_[i] - kPadding <= dirty.bottom())
                drawReceiptRow(painter, rows_[i], QPointF(kPadding, tops_[i]), kPaperWidth - 2 * kPadding,
                               kUnit);
    }

  private:
    std::vector<ReceiptRow> rows_;
    std::vector<qreal> tops_;
};

// The paper, scrolling once it is taller than `room`.
QScrollArea* paperView(const ReceiptDocument& receipt, int room, QWidget* parent) {
    auto* view = new QScrollArea(parent);
    view->setObjectName(QStringLiteral("receiptScroll"));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
    auto* paper = new ReceiptPaper(receipt, view);
    view->setWidget(paper);
    paper->setAutoFillBackground(false);  // setWidget turns it on; the corners stay see-through
    const bool scrolls = paper->height() > room;
    view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    view->setFixedWidth(
        kPaperWidth + (scrolls ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0));
    view->setMinimumHeight(std::min(paper->height(), room));
    return view;
}

}  // namespace

ReceiptDialog::ReceiptDialog(Json receiptData, PrinterSettings settings, ReceiptDocument receipt,
                             QWidget* parent)
    : QDialog(parent),
      data_(std::move(receiptData)),
      settings_(std::move(settings)),
      receipt_(std::move(receipt)) {
    setObjectName(QStringLiteral("receiptDialog"));
    FocusOrder::follow(this);
    setWindowTitle(mw::tr("Receipt"));
    auto* layout = new QVBoxLayout(this);
    // Tall enough for the whole receipt up to most of the screen; beyond that the paper scrolls.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 7 / 10 : 560;
    auto* paper = paperView(receipt_, room, this);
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
    connect(pdf, &QPushButton::clicked, this, [this] { printReceiptPdf(this, data_, receipt_); });
    close->setDefault(true);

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
                       const ReceiptDocument& receipt) {
    QPointer<ReceiptDialog> dialog = new ReceiptDialog(receiptData, settings, receipt, context);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
