#pragma once
// Where exports go: "Documents/Mirrowen/exports" under USERPROFILE, else HOME, else the
// working folder; each file named by its stem and the local time.
#include <QDateTime>
#include <QString>

namespace mw {

class ExportFolder {
  public:
    static QString path();
    // Makes the folder with its parents; throws std::runtime_error with the reason when it cannot.
    static QString make();
    // The stem with only the characters safe in a file name kept (letters and numbers of every
    // script with their combining marks, "_", "-", "."; a stem of dots only, or nothing left,
    // becomes "export").
    static QString safeStem(const QString& stem);
    // folder/stem-yyyyMMdd-HHmmss.format, the time local.
    static QString filePath(const QString& folder, const QString& stem, const QString& format,
                            const QDateTime& localTime);
};

// Writes the whole file or nothing (a temporary file renamed over the target); throws
// std::runtime_error with the reason on failure.
void writeExportFile(const QString& path, const QByteArray& bytes);

}  // namespace mw
