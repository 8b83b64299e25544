#pragma once
// One line of a paper document of the till: centred text, a label with its amount, or a rule.
#include <QString>

namespace mw {

enum class RowKind { center, pair, rule };

struct ReceiptLine {
    RowKind kind = RowKind::pair;
    QString text;   // the centred or left-hand text
    QString right;  // the right-hand text of a pair; empty otherwise
    bool bold = false;
    bool large = false;  // double width and height on the printer
    // The right-hand text is an amount: it reads left to right whatever its symbol's script.
    bool amount = false;

    static ReceiptLine centered(QString text, bool bold = false, bool large = false) {
        return {RowKind::center, std::move(text), QString(), bold, large, false};
    }
    static ReceiptLine pair(QString text, QString right = QString(), bool bold = false, bool large = false) {
        return {RowKind::pair, std::move(text), std::move(right), bold, large, false};
    }
    static ReceiptLine amountPair(QString text, QString amount, bool bold = false, bool large = false) {
        return {RowKind::pair, std::move(text), std::move(amount), bold, large, true};
    }
    // Every separator is this one line.
    static const ReceiptLine& rule() {
        static const ReceiptLine line{RowKind::rule, QString(), QString(), false, false, false};
        return line;
    }

    bool operator==(const ReceiptLine&) const = default;
};

}  // namespace mw
