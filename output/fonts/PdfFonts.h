#pragma once
// The font sets of the PDF documents:
// - the UI set (invoice, quotation, label sheet): "segoeui.ttf" and "segoeuib.ttf" from the
//   "Fonts" folder of the Windows folder (WINDIR) when they are there, else the Helvetica
//   stand-ins, with the script fonts as fallbacks;
// - the standard set (report tables): the Helvetica stand-ins with the script fonts;
// - the receipt set: the Courier stand-in with the script fonts.
// Helvetica and Courier are the metric-compatible Liberation faces from the assets, embedded
// like every other font.
#include "output/fonts/PdfFont.h"
#include "output/fonts/PdfFontSet.h"

#include <QString>

#include <optional>
#include <vector>

namespace mw {

enum class StandardPdfFont { Helvetica, HelveticaBold, Courier };

// The file's bytes from the Windows folder's "Fonts" folder, or none when it is missing or
// cannot be read.
std::optional<PdfFont> findWindowsFont(const QString& fileName);
// The stand-in of a standard PDF font, read from the assets (empty bytes when missing: the
// system's face of the same family is asked for then).
PdfFont standardPdfFont(StandardPdfFont font);

// The script fonts from the assets, in fallback order, leaving out any that cannot be read.
std::vector<PdfFont> loadPdfScriptFonts();

PdfFontSet loadSegoeFonts(const std::vector<PdfFont>& fallbacks);
PdfFontSet standardPdfFontSet(const std::vector<PdfFont>& scriptFonts);
// Fallbacks keep receipts in Urdu, Hindi and Bengali readable behind the monospace face.
PdfFontSet receiptPdfFontSet(const std::vector<PdfFont>& scriptFonts);

}  // namespace mw
