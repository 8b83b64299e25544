#include "output/fonts/PdfFonts.h"

#include "output/fonts/FontAssets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mw {

namespace {

// The isFile() test turns away folders as well as missing paths; an empty file or a read that ends
// in an error counts as no font too.
std::optional<PdfFont> readFont(const QString& path, const QString& familyHint) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PdfFont font{QFileInfo(path).fileName(), file.readAll(), familyHint};
    if (file.error() != QFileDevice::NoError || font.data.isEmpty())
        return std::nullopt;
    return font;
}

}  // namespace

std::optional<PdfFont> findWindowsFont(const QString& fileName) {
    QString windows = qEnvironmentVariable("WINDIR");
    if (windows.isEmpty())
        windows = QStringLiteral("C:\\Windows");
    // Without a family hint, data that is no font leaves an empty family in PdfFontSet, which its
    // font() then drops from the list.
    return readFont(QDir(windows).filePath(QStringLiteral("Fonts/") + fileName), QString());
}

PdfFont standardPdfFont(StandardPdfFont font) {
    QString name;
    QString family;
    switch (font) {
        case StandardPdfFont::Helvetica:
            name = QStringLiteral("LiberationSans-Regular");
            family = QStringLiteral("Liberation Sans");
            break;
        case StandardPdfFont::HelveticaBold:
            name = QStringLiteral("LiberationSans-Bold");
            family = QStringLiteral("Liberation Sans");
            break;
        case StandardPdfFont::Courier:
            name = QStringLiteral("LiberationMono-Regular");
            family = QStringLiteral("Liberation Mono");
            break;
    }
    if (auto read = readFont(FontAssets::path(name), family))
        return *read;
    // Keeps the family name although there are no bytes: PdfFontSet::add() skips the empty data
    // and returns this hint.
    return PdfFont{name + QStringLiteral(".ttf"), QByteArray(), family};
}

std::vector<PdfFont> loadPdfScriptFonts() {
    std::vector<PdfFont> fonts;
    for (const QString& name : FontAssets::scriptFontNames())
        if (auto font = readFont(FontAssets::path(name), QString()))
            fonts.push_back(std::move(*font));
    return fonts;
}

PdfFontSet loadSegoeFonts(const std::vector<PdfFont>& fallbacks) {
    const std::optional<PdfFont> regular = findWindowsFont(QStringLiteral("segoeui.ttf"));
    const std::optional<PdfFont> bold = findWindowsFont(QStringLiteral("segoeuib.ttf"));
    if (!regular && !bold)
        return standardPdfFontSet(fallbacks);
    // The regular file exists here, because the case of neither file has already returned. It is
    // passed twice, but with the flag true PdfFontSet registers it once.
    if (!bold)
        return PdfFontSet(*regular, *regular, true, fallbacks);
    // A bold file without the regular one: Helvetica for regular text, the bold file for bold.
    return PdfFontSet(regular ? *regular : standardPdfFont(StandardPdfFont::Helvetica), *bold, false,
                      fallbacks);
}

PdfFontSet standardPdfFontSet(const std::vector<PdfFont>& scriptFonts) {
    return PdfFontSet(standardPdfFont(StandardPdfFont::Helvetica),
                      standardPdfFont(StandardPdfFont::HelveticaBold), false, scriptFonts);
}

PdfFontSet receiptPdfFontSet(const std::vector<PdfFont>& scriptFonts) {
    // One face serves both weights, so bold receipt text is drawn at normal weight.
    const PdfFont courier = standardPdfFont(StandardPdfFont::Courier);
    return PdfFontSet(courier, courier, true, scriptFonts);
}

}  // namespace mw
