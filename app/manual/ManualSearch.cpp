/*
 * Turns each topic into one lower-case text and keeps the topics whose text contains all the words
 * of the query.
 */
#include "app/manual/ManualSearch.h"

#include <QRegularExpression>

namespace mw {

QString manualSearchText(const ManualTopic& topic) {
    // A blank follows the title and each section, so that the end of one piece and the start of
    // the next do not join into a false match.
    QString text = topic.title + QLatin1Char(' ');
    for (const auto& s : topic.sections) {
        switch (s.kind) {
            case ManualSection::Kind::Steps:
                text += s.steps.join(QLatin1Char(' '));
                break;
            case ManualSection::Kind::Picture:
                text += s.caption;
                break;
            default:
                text += s.text;
                break;
        }
        text += QLatin1Char(' ');
    }
    return text.toLower();
}

std::vector<ManualTopic> manualSearch(const std::vector<ManualTopic>& topics, const QString& query) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Words match as parts of words, so "sale" also finds "wholesale". Their order in the query
    // does not matter, and a query of blanks counts as empty.
    const QStringList words = query.toLower().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return topics;
    std::vector<ManualTopic> found;
    for (const auto& topic : topics) {
        const QString text = manualSearchText(topic);
        bool all = true;
        for (const auto& w : words) {
            if (!text.contains(w)) {
                all = false;
                break;
            }
        }
        if (all)
            found.push_back(topic);
    }
    return found;
}

}  // namespace mw
