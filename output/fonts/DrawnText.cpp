/*
 * Copies a text one character at a time into the form that layout code draws, mapping or skipping
 * control characters on the way.
 */
#include "output/fonts/DrawnText.h"

namespace mw {

QString drawnText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the CR of a CR LF pair is skipped here; a lone CR is dropped below.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n'))
            shown += QChar::LineSeparator;
        else if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control)
            shown += c;
    }
    return shown;
}

}  // namespace mw
