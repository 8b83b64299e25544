#pragma once
// Reads our receipt-printer jobs back, command by command, so a test sees a broken job by its
// structure: a command list in words, the printed text lines and the raster pictures rebuilt.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace mwtest {

struct EscPosJob {
    // "init", "codepage 19", "align 1", "bold on", "size 2x2", "line <text>", "feed 4", "cut",
    // "drawer", "raster 38x128" (bytes a row x rows of one band), "qr model 2", "qr size 6",
    // "qr ecc M", "qr store <text>", "qr print".
    std::vector<std::string> commands;
    QStringList lines;             // the text of each "line", decoded back to Unicode
    std::vector<QImage> pictures;  // one per run of bands, black on white
    QString error;                 // empty when every byte read as a known command

    bool ok() const { return error.isEmpty(); }
    // Commands of one kind only ("line", "raster", ...), for quick checks.
    std::vector<std::string> only(const std::string& kind) const;
    // Writes each picture as stem-N.png; answers the paths written.
    QStringList savePictures(const QString& stem) const;
};

EscPosJob decodeEscPos(const QByteArray& bytes);

}  // namespace mwtest
