#pragma once
// Paints the cells of a record list that are more than a text: the record's picture (or its
// initials) with its name in bold, and the row's action icons at the trailing end of the last
// column, so that a list of thousands of records needs no widget per row. A click on an icon is
// remembered for the row action that the same click runs (takeClickedAction); its tip shows on
// hover.
#include "app/tables/RecordTableDelegate.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mw {

class NamedRowDelegate : public RecordTableDelegate {
    Q_OBJECT

  public:
    static constexpr int avatarSize = 38;
    static constexpr int iconBox = 32;
    static constexpr int iconSize = 20;
    static constexpr int actionGap = 4;
    static constexpr int actionInset = 8;  // from the trailing edge of the actions cell

    // What the name cell of a row shows; none for a row past the last.
    struct Named {
        QString entity;  // the picture store's kind ("customer")
        std::int64_t id = 0;
        QString name;
    };
    using NamedAt = std::function<std::optional<Named>(int row)>;
    // A row's action icon: its tip, and its icon in a size and colour.
    struct Action {
        QString tip;
        std::function<QIcon(int size, const QColor& colour)> icon;
    };

    // avatarRadius: the picture's corner radius (half its size is a circle).
    NamedRowDelegate(NamedAt namedAt, int avatarRadius, QObject* parent = nullptr);

    // Which column holds the names, which the actions (< 0: none), and the actions in the
    // order they read from the leading edge.
    void setColumns(int nameColumn, int actionsColumn, std::vector<Action> actions);
    // The actions column's width for this many icons.
    static int actionsWidth(int count);
    // Where the icon of the action at this place stands in a cell of the actions column.
    QRect actionRect(const QRect& cell, int action, Qt::LayoutDirection direction) const;
    // The name as a cell of this width shows it in the view's font: cut with "…" when too long.
    static QString shownName(const QString& name, const QFont& font, int cellWidth);
    // The action whose icon the last click in the actions column hit, taken once.
    std::optional<int> takeClickedAction();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    static int nameWidth(int cellWidth);
    std::optional<int> actionAt(const QRect& cell, const QPoint& point, Qt::LayoutDirection direction) const;

    NamedAt namedAt_;
    int avatarRadius_;
    int nameColumn_ = 0;
    int actionsColumn_ = -1;
    std::vector<Action> actions_;
    std::optional<int> clicked_;
};

}  // namespace mw
