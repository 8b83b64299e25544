/*
 * Builds a modal dialog on the stack and runs it until the cashier starts the next sale, so the
 * call returns only then. The labels, the growing check mark and the two buttons hang on that one
 * dialog and go with it when the function ends. The amounts come in as ready text; nothing is
 * worked out or stored here. The receipt callback runs from inside the dialog's own event loop and
 * leaves the dialog open, so it can be called again.
 */
#include "screens/checkout/complete/SaleCompleteDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "i18n/Translation.h"
#include "screens/checkout/history/HistoryIcons.h"
#include "screens/checkout/sell/SellIcons.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace mw {

namespace {

// Plain text, so that an invoice number or amount holding "<" or "&" is shown as it stands and not
// read as markup.
QLabel* centred(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

void showSaleCompleteDialog(QWidget* context, const QString& changeText, const QString& invoice,
                            const std::function<void()>& onViewReceipt, const QString& totalText) {
    // Only "New sale" ends it: Escape and the window's close button do not.
    class CompleteDialog : public QDialog {
      public:
        using QDialog::QDialog;
        // QDialog sends both Escape and the close button through reject(), and a close that leaves
        // the dialog visible is refused. accept(), which "New sale" calls, does not pass here.
        void reject() override {}
    };
    CompleteDialog dialog(context);
    dialog.setObjectName(QStringLiteral("saleCompleteDialog"));
    FocusOrder::follow(&dialog);
    dialog.setWindowTitle(mw::tr("Sale complete"));
    dialog.setMaximumWidth(380);
    dialog.setMinimumWidth(320);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    const QColor green = toneTextColor(Tone::success);
    QColor tint = toneColor(Tone::success);
    // An alpha of 45 out of 255 gives a pale tint, about 18 percent. HexArgb below keeps it in the
    // style sheet; the plain name() would drop it.
    tint.setAlpha(45);
    auto* badge = new QLabel(QStringLiteral("\u2713"), &dialog);
    badge->setObjectName(QStringLiteral("saleCompleteBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(84, 84);
    // Changes the check mark's size only: the label stays 84 by 84, and the radius of 42, half of
    // that, makes it a circle. A size of 50 gives a font of 40 pixels, 30 gives 24; the floor of
    // 12 keeps the pixel size above zero.
    const auto badgeStyle = [badge, green, tint](int size) {
        QFont font = badge->font();
        font.setPixelSize(std::max(12, size * 4 / 5));
        font.setBold(true);
        badge->setFont(font);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 42px; }")
                                 .arg(tint.name(QColor::HexArgb), green.name()));
    };
    badgeStyle(50);
    auto* grow = new QVariantAnimation(&dialog);
    grow->setStartValue(30);
    grow->setEndValue(50);
    grow->setDuration(350);
    // OutBack runs a little past the end value before settling on 50, so sizes above 50 reach
    // badgeStyle for a moment.
    grow->setEasingCurve(QEasingCurve::OutBack);
    QObject::connect(grow, &QVariantAnimation::valueChanged, badge,
                     [badgeStyle](const QVariant& v) { badgeStyle(v.toInt()); });
    column->addWidget(badge, 0, Qt::AlignHCenter);

    auto* title = centred(mw::tr("Sale complete"), &dialog, QStringLiteral("saleCompleteTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* invoiceLabel = centred(mw::tr("Invoice") + QLatin1Char(' ') + invoice, &dialog,
                                 QStringLiteral("saleCompleteInvoice"));
    invoiceLabel->setStyleSheet(QStringLiteral("color: %1;").arg(toneTextColor(Tone::neutral).name()));
    column->addWidget(invoiceLabel);

    // The amounts read left to right, their symbol on the shop's side in every language.
    auto* total =
        centred(InterfaceDirection::leftToRightRun(totalText), &dialog, QStringLiteral("saleCompleteTotal"));
    QFont totalFont = total->font();
    totalFont.setBold(true);
    totalFont.setPointSizeF(totalFont.pointSizeF() * 2.0);
    total->setFont(totalFont);
    column->addWidget(total);

    if (!changeText.isEmpty()) {
        auto* change =
            centred(mw::tr("Give change: {amount}",
                           {{"amount", InterfaceDirection::leftToRightRun(changeText).toStdString()}}),
                    &dialog, QStringLiteral("saleCompleteChange"));
        QFont f = change->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        change->setFont(f);
        change->setStyleSheet(QStringLiteral("color: %1;").arg(green.name()));
        column->addWidget(change);
    }
    column->addSpacing(6);

    auto* receipt = new QPushButton(mw::tr("View / print receipt"), &dialog);
    receipt->setObjectName(QStringLiteral("viewReceipt"));
    receipt->setMinimumHeight(48);
    receipt->setProperty("variant", QStringLiteral("outlined"));
    // Keeps the receipt button from becoming the default in place of "New sale" when it takes the
    // focus.
    receipt->setAutoDefault(false);
    receipt->setIconSize(QSize(20, 20));
    onThemeChange(receipt, [receipt](const Theme& t) {
        receipt->setIcon(HistoryIcons::icon(HistoryIcons::Receipt, 20, t.colors.text));
    });
    QObject::connect(receipt, &QPushButton::clicked, &dialog, [onViewReceipt] {
        if (onViewReceipt)
            onViewReceipt();
    });
    column->addWidget(receipt);

    auto* next = new QPushButton(mw::tr("New sale"), &dialog);
    next->setObjectName(QStringLiteral("newSale"));
    next->setMinimumHeight(56);
    next->setDefault(true);
    next->setIconSize(QSize(20, 20));
    onThemeChange(next, [next](const Theme& t) {
        next->setIcon(SellIcons::icon(SellIcons::Basket, 20, t.colors.onPrimary));
    });
    QObject::connect(next, &QPushButton::clicked, &dialog, &QDialog::accept);
    column->addWidget(next);
    next->setFocus();

    // Started last; the steps themselves are driven by the event loop that exec() runs.
    grow->start();
    dialog.exec();
}

}  // namespace mw
