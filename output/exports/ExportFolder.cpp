#include "output/exports/ExportFolder.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace mw {

QString ExportFolder::path() {
    QString base = qEnvironmentVariable("USERPROFILE");
    if (base.isEmpty())
        base = qEnvironmentVariable("HOME");
    if (base.isEmpty())
        base = QStringLiteral(".");
    return QDir(base).filePath(QStringLiteral("Documents/Mirrowen/exports"));
}

QString ExportFolder::make() {
    const QString folder = path();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the folder " + folder.toStdString());
    return folder;
}

namespace {

// Letters and numbers of any script with their vowel signs and other combining marks, the
// joiners some scripts spell with, and "_", "-", ".": never a separator, a space or a control.
bool keptInFileName(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' || c == U'-' || c == U'.' ||
           c == U'\u200C' || c == U'\u200D';
}

}  // namespace

QString ExportFolder::safeStem(const QString& stem) {
    QString safe;
    // By whole characters, so that a letter outside the basic plane is kept as its pair.
    for (const uint code : stem.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        if (keptInFileName(c))
            safe += QString::fromUcs4(&c, 1);
    }
    bool onlyDots = true;
    for (const QChar c : safe)
        onlyDots = onlyDots && c == u'.';
    return onlyDots ? QStringLiteral("export") : safe;
}

QString ExportFolder::filePath(const QString& folder, const QString& stem, const QString& format,
                               const QDateTime& localTime) {
    return QDir(folder).filePath(safeStem(stem) + QLatin1Char('-') +
                                 localTime.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.') +
                                 format);
}

void writeExportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

}  // namespace mw
