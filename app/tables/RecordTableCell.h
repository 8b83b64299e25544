#pragma once
// What one cell of a record table shows: a text, optionally in a colour, in bold, or as a pill.
#include <QColor>
#include <QString>

namespace mw {

struct RecordTableCell {
    RecordTableCell() = default;
    RecordTableCell(const QString& text) : text(text) {}  // NOLINT: a plain text is the common cell
    RecordTableCell(const char* text) : text(QString::fromUtf8(text)) {}

    static RecordTableCell pill(const QString& text, const QColor& colour) {
        RecordTableCell c(text);
        c.colour = colour;
        c.isPill = true;
        return c;
    }

    QString text;
    QColor colour;  // invalid: the theme's text colour
    bool bold = false;
    bool muted = false;
    bool isPill = false;
};

}  // namespace mw
