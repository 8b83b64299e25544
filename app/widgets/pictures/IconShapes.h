#pragma once
// Line icons as data: an icon is a text of shapes on the 24 x 24 grid of LineIcons::stroked (its
// 2-unit round pen of the icon's colour, no fill), and this one painter draws every such icon.
// A shape is a letter and its numbers, in the order of the painter call it stands for:
//   L x1 y1 x2 y2          a line                     D x y              a dot
//   B x y w h              a rectangle                R x y w h rx ry    a rounded rectangle
//   E x y w h              an ellipse in a rectangle  C cx cy rx ry      an ellipse about a centre
//   A x y w h start span   an arc, in degrees         H x y w h start span  a chord
//   P x y x y ...          a line through points      G x y x y ...      a closed outline
//   m x y  l x y  q cx cy x y  c x1 y1 x2 y2 x y  z   a path: move, line, quadratic, cubic, close
//   S                      draws the path so far, and the next path starts empty
//   F                      fills what follows in the colour   N   no outline from here on
//   W w                    the outline's width from here on (2 until then)
// Numbers are read as written, never through the machine's locale.
#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <type_traits>

class QPainter;

namespace mw {

class IconShapes {
  public:
    // The icon of the 1x and 2x pixmaps.
    static QIcon icon(const char* shapes, int size, const QColor& colour);
    static QPixmap pixmap(const char* shapes, int size, const QColor& colour, qreal devicePixelRatio = 1.0);
    // Draws on a painter already set up as LineIcons::stroked sets it; a text that is not valid
    // draws nothing.
    static void paint(QPainter& p, const char* shapes, const QColor& colour);
    // Whether shapes reads whole: known letters, each with as many numbers as it takes.
    static bool valid(const char* shapes);
};

// A set of icons kept as a table: Set derives from IconTable<Set>, names its icons in an enum
// Icon and gives their shapes in `static const char* const shapes[]`, in the order of Icon.
template <class Set>
class IconTable {
  public:
    // Icon is deduced, as Set is not whole where this is read; it must be Set's own.
    template <class Icon>
    static QIcon icon(Icon which, int size, const QColor& colour) {
        static_assert(std::is_same_v<Icon, typename Set::Icon>);
        return IconShapes::icon(Set::shapes[which], size, colour);
    }
    template <class Icon>
    static QPixmap pixmap(Icon which, int size, const QColor& colour, qreal devicePixelRatio = 1.0) {
        static_assert(std::is_same_v<Icon, typename Set::Icon>);
        return IconShapes::pixmap(Set::shapes[which], size, colour, devicePixelRatio);
    }
};

}  // namespace mw
