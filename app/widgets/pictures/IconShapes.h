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
// Numbers are read as written, never through the machine's locale.
#include <QColor>
#include <QIcon>

class QPainter;

namespace mw {

class IconShapes {
  public:
    static QIcon icon(const char* shapes, int size, const QColor& colour);
    // Draws on a painter already set up as LineIcons::stroked sets it; a text that is not valid
    // draws nothing.
    static void paint(QPainter& p, const char* shapes, const QColor& colour);
    // Whether shapes reads whole: known letters, each with as many numbers as it takes.
    static bool valid(const char* shapes);
};

}  // namespace mw
