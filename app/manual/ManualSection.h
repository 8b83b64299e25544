#pragma once
// One piece of a manual topic: a paragraph, numbered steps, a tip, a warning or a picture.
#include <QString>
#include <QStringList>

namespace mw {

struct ManualSection {
    enum class Kind { Paragraph, Steps, Tip, Warning, Picture };

    Kind kind = Kind::Paragraph;
    QString text;         // paragraph, tip, warning
    QStringList steps;    // steps
    QString pictureName;  // picture: the file "assets/manual/<name>.png"
    QString caption;      // picture
};

}  // namespace mw
