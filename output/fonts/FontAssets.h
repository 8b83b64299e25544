#pragma once
// The fonts that travel with the program in the assets folder ("fonts/"): the three script
// fonts (Arabic script for Urdu, Devanagari, Bengali) and the Liberation faces that stand in
// for Helvetica and Courier, which PDF files cannot leave unembedded here.
#include <QString>
#include <QStringList>

namespace mw {

class FontAssets {
  public:
    // The full path of a font asset by its base name: "fonts/" + name + ".ttf".
    static QString path(const QString& baseName);

    // The script fonts' base names in the order their glyphs are tried.
    static const QStringList& scriptFontNames();

    // Adds the script fonts to the application's font database, once per process, and
    // gives the families that loaded, in fallback order ("Noto Naskh Arabic", ...). For
    // drawing on screen and into pictures; PDF documents load their own copies.
    static QStringList registerScriptFonts();

    // Adds Liberation Sans (regular and bold) to the application's font database, once per
    // process, and gives its family: the default font of receipt pictures, pinned so that a
    // receipt looks the same on every till whatever fonts the system has.
    static QString registerReceiptFont();
};

}  // namespace mw
