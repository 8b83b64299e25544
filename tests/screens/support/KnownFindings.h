#pragma once
// The findings of the screen checks that are known and waiting for their mend: each names the
// place it is seen (a picture's "folder/name", or the test function that checked), the screen
// size, the look ("light-en", "dark-ur") and the start of the finding's line (its figures,
// a clock or a count, left out when they are compared). The checks skip
// them; one that no longer occurs where it is listed fails the picture, so the list only shrinks.
#include <QString>
#include <QStringList>

namespace mwtest {

// The findings without the known ones, followed by a line for every known finding of this
// place, size and look that did not occur (only where `whole` says every finding of that place
// was looked for, as a picture's check does).
QStringList withoutKnownFindings(const QString& place, const QString& size, const QString& look,
                                 const QStringList& findings, bool whole);
// The line of the list that would hold the finding.
QString knownFindingEntry(const QString& place, const QString& size, const QString& look,
                          const QString& finding);

}  // namespace mwtest
