#pragma once
// The line icons of the back-office screens, drawn with the painter in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class BackofficeIcons {
  public:
    static QIcon category(int size, const QColor& colour);
    static QIcon factory(int size, const QColor& colour);
    static QIcon inventory(int size, const QColor& colour);
    static QIcon searchOff(int size, const QColor& colour);
    static QIcon tune(int size, const QColor& colour);
    static QIcon grid(int size, const QColor& colour);
    static QIcon qrCode(int size, const QColor& colour);
    static QIcon minus(int size, const QColor& colour);
    static QIcon cross(int size, const QColor& colour);
    static QIcon book(int size, const QColor& colour);
};

}  // namespace mw
