#pragma once
// One column of a record table: its label, its share of the free width (flex), how its cells
// align (amounts and counts right), or a fixed width in pixels. A right-aligned column holds
// figures unless told otherwise: it is as wide as its widest figure and its label, never elided,
// and the text columns share what is left.
#include <QString>
#include <Qt>

#include <optional>

namespace mw {

struct RecordTableColumn {
    RecordTableColumn(QString label, int flex = 1, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                      std::optional<int> fixedWidth = std::nullopt)
        : label(std::move(label)),
          flex(flex),
          alignment(alignment),
          fixedWidth(fixedWidth),
          figures(static_cast<bool>(alignment & Qt::AlignRight)) {}

    QString label;
    int flex = 1;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<int> fixedWidth;
    // Sized to its widest cell rather than by flex; a cut amount reads as a wrong one.
    bool figures = false;
    // The least width the column's cells need (a chip that must not be cut); the table keeps
    // it, as it keeps the header's label whole, while the width allows.
    int minWidth = 0;
    // 0: always shown. Otherwise the column is left out when the table is too narrow for every
    // column's need, the highest number first, before the table would scroll sideways.
    int givesWay = 0;
    // A text too long for its cell goes on over up to this many lines while the row is tall
    // enough, before it is cut.
    int lines = 1;
};

}  // namespace mw
