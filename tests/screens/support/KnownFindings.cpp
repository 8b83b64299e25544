#include "screens/support/KnownFindings.h"

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace mwtest {

namespace {

struct KnownFinding {
    const char* place;
    const char* size;
    const char* look;
    const char* finding;  // the start of the finding's line: what is cut, not by how much
};

// clang-format off
const std::vector<KnownFinding>& knownFindings() {
    // What the checks find that still waits for its screen's mend. An entry here lets a run pass
    // while its mend is under way; MIRROWEN_GATHER_FINDINGS=<file> writes the entries of a run's
    // findings to the file.
    static const std::vector<KnownFinding> known{
        // The approval prompt's reason in Urdu: the check reads its "10%" among the right-to-left
        // words as turned round, while the picture shows "10%"; the drawing or the check waits for
        // a look.
    };
    return known;
}
// clang-format on

// What is wrong, without the measures that follow it.
QString subjectOf(const QString& finding) {
    for (const char* end : {" — ", " needs ", " reaches ", " is cut off ", " need "})
        if (const qsizetype at = finding.indexOf(QString::fromUtf8(end)); at > 0)
            return finding.left(at);
    return finding;
}

// The subject with its figures taken out: a clock or a count in the text changes from run to run.
QString withoutFigures(const QString& subject) {
    static const QRegularExpression figures(QStringLiteral("[0-9]+"));
    return QString(subject).replace(figures, QStringLiteral("#"));
}

}  // namespace

QString knownFindingEntry(const QString& place, const QString& size, const QString& look,
                          const QString& finding) {
    QString subject = subjectOf(finding);
    subject.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QStringLiteral("{\"%1\", \"%2\", \"%3\", \"%4\"},").arg(place, size, look, subject);
}

QStringList withoutKnownFindings(const QString& place, const QString& size, const QString& look,
                                 const QStringList& findings, bool whole) {
    QStringList left;
    std::vector<bool> seen(knownFindings().size(), false);
    const auto matches = [&](const KnownFinding& k) {
        return place == QString::fromUtf8(k.place) && size == QLatin1String(k.size) &&
               look == QLatin1String(k.look);
    };
    // A run that gathers the findings to list them writes their entries to that file instead.
    const QString gather = qEnvironmentVariable("MIRROWEN_GATHER_FINDINGS");
    QFile gathered(gather);
    if (!gather.isEmpty())
        (void)gathered.open(QIODevice::Append | QIODevice::Text);
    for (const QString& finding : findings) {
        const QString subject = withoutFigures(subjectOf(finding));
        bool known = false;
        for (std::size_t i = 0; i < knownFindings().size(); ++i) {
            if (matches(knownFindings()[i]) &&
                subject == withoutFigures(QString::fromUtf8(knownFindings()[i].finding))) {
                seen[i] = true;
                known = true;
            }
        }
        if (known)
            continue;
        if (gathered.isOpen())
            gathered.write((knownFindingEntry(place, size, look, finding) + QStringLiteral("  // ") +
                            QString(finding).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n'))
                               .toUtf8());
        else
            left << finding;
    }
    if (whole)
        for (std::size_t i = 0; i < knownFindings().size(); ++i)
            if (!seen[i] && matches(knownFindings()[i]))
                left << QStringLiteral("mended, remove it from KnownFindings.cpp: %1")
                            .arg(knownFindingEntry(place, size, look,
                                                   QString::fromUtf8(knownFindings()[i].finding)));
    return left;
}

}  // namespace mwtest
