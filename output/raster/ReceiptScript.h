#pragma once
// How the interface language's receipts are drawn: the main font family, the script fonts tried
// after it and the direction of the text.
#include <QString>
#include <QStringList>
#include <Qt>

namespace mw {

struct ReceiptScript {
    QString fontFamily;  // empty: the receipt's default font
    QStringList fallbacks;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// The script fonts' families in the order their glyphs are tried.
const QStringList& receiptScriptFamilies();
// For the current interface language: its script's font first (Urdu, Hindi, Bengali), every
// script font as a fallback, right to left for a right-to-left language.
ReceiptScript receiptScript();

}  // namespace mw
