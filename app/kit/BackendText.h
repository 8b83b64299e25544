#pragma once
// The backend's own sentences in the interface language. The backend answers in English, and
// a sentence may carry values ("The serial number BPM-0001 has already been sold."): it is
// matched back to its pattern in the translation tables ("The serial number {serial} has
// already been sold."), translated, and its values put back in. A value that is itself one of
// the backend's texts (an approval's reason) is translated too; a right is named, never shown
// by its key. Anything else (a name the shop typed, a system's text) passes as it is.
#include <QString>

#include <vector>

namespace mw {

class BackendText {
  public:
    // The message of a refusal as the interface shows it.
    static QString message(const QString& english);
    // A till movement's note: the notes the program writes itself are translated, a note the
    // cashier typed is shown as typed.
    static QString tillNote(const QString& note);
    // A permission key ("pos.return") by its name in the interface language; a key this
    // version has no name for reads as a generic phrase, never as the key.
    static QString permissionName(const QString& key);

    // The English patterns, the most specific first (the one with the most fixed text).
    static const std::vector<QString>& patterns();
};

}  // namespace mw
