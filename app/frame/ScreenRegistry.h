#pragma once
// How the frame gets the screens of its sections without depending on the screen libraries:
// each screen library registers a maker under the English label of its section ("Checkout",
// "Inventory", ...). A section without a maker shows a plain page with its name.
#include <QString>

#include <functional>

class QWidget;

namespace mw {

class ScreenRegistry {
  public:
    using Factory = std::function<QWidget*()>;
    // The open-section operation handed to a screen that may send the user elsewhere (the
    // dashboard): given an English section label, selects it when the user may open it.
    using OpenSection = std::function<void(const QString& label)>;
    using OpeningFactory = std::function<QWidget*(OpenSection openSection)>;

    static void setFactory(const QString& label, Factory factory);
    static void setOpeningFactory(const QString& label, OpeningFactory factory);
    // Forgets the maker of the label (tests).
    static void clearFactory(const QString& label);

    // The screen of the label, or nullptr when no maker is registered or the maker gave none.
    static QWidget* make(const QString& label, const OpenSection& openSection);
};

}  // namespace mw
