#pragma once
// One font file's bytes, read for one document. familyHint names the family to ask the
// system for when the bytes are missing or no font.
#include <QByteArray>
#include <QString>

namespace mw {

struct PdfFont {
    QString fileName;
    QByteArray data;
    QString familyHint;
};

}  // namespace mw
