#pragma once
// Text follows the interface language, not its own first letter. Qt lines a label up, and
// sets its paragraph's direction, by the text it holds: an English word at the start of an
// Urdu paragraph turned the paragraph left to right, and an untranslated line stood at the
// left under right-aligned Urdu labels. This application-wide filter gives every QLabel the
// direction of its widget (the interface language's) for both, so a label's "left" means
// the leading edge and "right" the trailing one, whatever its text. Installed once by
// applyTheme(); InterfaceStyle does the same for text the style draws (buttons, plain
// labels). A screen need do nothing: align with Qt::AlignLeft/AlignRight (never with
// Qt::AlignAbsolute) and a custom painter takes leadingEdge()/paragraphOption().
#include <QObject>
#include <QTextOption>

class QLabel;
class QWidget;

namespace mw {

class InterfaceDirection : public QObject {
    Q_OBJECT
  public:
    static void install();
    // Makes one label follow its widget's direction now (the filter does this on its own).
    static void apply(QLabel* label);
    // For painters: the alignment of the leading edge in the widget's direction, and a text
    // option whose paragraphs run in it.
    static Qt::Alignment leadingEdge(const QWidget* widget);
    static QTextOption paragraphOption(const QWidget* widget, Qt::Alignment alignment = {});
    // The direction a paragraph of `text` runs in under an interface of `interface` direction:
    // the interface's, except that a text without one right-to-left letter (a word left in
    // English, a number) stays left to right, so its full stop or question mark ends it.
    static Qt::LayoutDirection paragraphDirection(const QString& text, Qt::LayoutDirection interface);
    // Marks a label that shows a data text (a product, customer or table name, a note): its
    // paragraph runs in the text's own direction whatever the interface's, so "All-Purpose
    // Flour" wraps as written in Urdu; its alignment still follows the interface.
    static void keepOwnDirection(QWidget* label);
    // The direction a paragraph of `text` drawn by `widget` runs in: the text's own for a label
    // marked by keepOwnDirection, else paragraphDirection's.
    static Qt::LayoutDirection directionOf(const QWidget* widget, const QString& text,
                                           Qt::LayoutDirection interface);
    // A piece that reads left to right in every language (a date, an amount, a serial) set
    // inside a sentence of the interface language: in a right-to-left interface it is isolated
    // from the words around it, which would otherwise show "2025-03-14" after an Urdu label as
    // "14-03-2025" and "$2,835.00" as "2,835.00$". Left-to-right interfaces get the text as is.
    static QString leftToRightRun(const QString& text);
    // The text with each percentage in it ("18%", "13-15%") kept left to right in a right-to-left
    // interface, where the sign would otherwise jump in front of the figure.
    static QString percentsLeftToRight(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};

}  // namespace mw
