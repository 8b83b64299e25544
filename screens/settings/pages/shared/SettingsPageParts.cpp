/*
 * Holds the building blocks shared by the settings pages: the dialog frame, list loading, rows,
 * small icons and the steps for editing and removing a record. A page calls build for the frame,
 * then setListSource to tie its list to a server path, and its rows callback uses row and rowList
 * to make the view. Changes go through editThenReload or removeThen, which load the list again
 * afterwards. Most functions return widgets without a parent, so the caller has to put them into a
 * layout or hand them on.
 */
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/Translation.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace mw {

namespace {

constexpr int kIconSize = 20;

QToolButton* iconButton(const QString& name, const QString& tip, std::function<QIcon(const QColor&)> icon,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // The button has only an icon, so the tip also serves as its name for screen readers.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    onThemeChange(
        button, [button, icon = std::move(icon)](const Theme& t) { button->setIcon(icon(t.colors.muted)); });
    return button;
}

}  // namespace

// The text under a key, or an empty string when the row is no object or the value is missing, null
// or not text: {"name": 5} gives "". Callers can therefore treat missing and empty alike.
QString settingsText(const Json& row, const char* key) {
    const Json value = row.is_object() ? row.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Lays out heading, top slot, list page, bottom slot and button line, in that order. The two slots
// are empty layouts which the caller may fill. Object names come from the given name: "promotions"
// gives "promotionsBody", "promotionsAdd" and "promotionsDone".
SettingsPageParts::Frame SettingsPageParts::build(QDialog* dialog, const QString& name, const QString& title,
                                                  const QString& addLabel, int contentWidth,
                                                  int contentHeight) {
    Frame frame;
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(8);
    addDialogHeading(dialog, outer, title, name + QStringLiteral("Title"));
    frame.top = new QVBoxLayout;
    frame.top->setSpacing(8);
    outer->addLayout(frame.top);

    frame.page = new ListPage(name + QStringLiteral("Body"), dialog);
    frame.page->setMinimumWidth(contentWidth);
    // The list scrolls on its own; on a small screen it gives up height so the buttons stay.
    const int room = DialogFit::room(dialog).height();
    // With a wanted height of 380, room for 768 pixels leaves 468 and gives 380, room for 600
    // gives 300, and room for 400 leaves 100 and is raised to 140. contentHeight must be at least
    // 140, as std::clamp requires its lower bound not to exceed the upper one.
    frame.page->setMinimumHeight(std::clamp(room - 300, 140, contentHeight));
    outer->addWidget(frame.page, 1);

    frame.bottom = new QVBoxLayout;
    frame.bottom->setSpacing(6);
    outer->addLayout(frame.bottom);

    auto* buttons = new QHBoxLayout;
    frame.add = new QPushButton(addLabel, dialog);
    frame.add->setObjectName(name + QStringLiteral("Add"));
    frame.add->setProperty("variant", QStringLiteral("text"));
    // Keeps Enter on the Done button, which is made the default below.
    frame.add->setAutoDefault(false);
    // The lambda captures the button pointer itself, because frame is a local that is returned by
    // value.
    QPushButton* add = frame.add;
    onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.primary)); });
    frame.done = new QPushButton(mw::tr("Done"), dialog);
    frame.done->setObjectName(name + QStringLiteral("Done"));
    frame.done->setDefault(true);
    // Done closes with a rejected result whatever was changed in the page, so that result says
    // nothing about changes.
    QObject::connect(frame.done, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(frame.add);
    buttons->addStretch(1);
    buttons->addWidget(frame.done);
    outer->addLayout(buttons);
    // The size cap and the focus order come last, when all of the frame's widgets are in place.
    DialogFit::capToScreen(dialog);
    FocusOrder::follow(dialog);
    return frame;
}

// Connects a page to a server list and to its views. The loaded array is written into the caller's
// Json by reference, so that object must live as long as the page can load. A source without an
// empty text has its rows callback run for an empty list too.
void SettingsPageParts::setListSource(ListPage* page, Json& into, ListSource source) {
    const bool ownEmpty = source.emptyText.isEmpty();
    page->setSource([path = source.path] { return AppState::instance().api().get(path); },
                    [&into, ownEmpty](const Json& reply) {
                        // The object check has to come first, as value() throws a different error
                        // on other JSON. The target is changed only after both checks, so a
                        // malformed reply leaves the previous list in place.
                        if (!reply.is_object() || !reply.value("data", Json()).is_array())
                            throw std::invalid_argument("The list has an unexpected form.");
                        into = reply["data"];
                        // False selects the empty view. An empty array gives false when an empty
                        // text was set, and true when it was not.
                        return ownEmpty || !into.empty();
                    });
    ListPage::View empty;
    if (!ownEmpty)
        empty = [text = source.emptyText, name = source.emptyName] { return centredText(text, name); };
    page->setViews(source.failedText, std::move(empty), std::move(source.rows));
}

// Builds one line from whatever the Row holds: the leading and trailing widgets, the detail text
// and both buttons are left out when not set. The stem names the parts, so "promotion" gives
// "promotionRow", "promotionTitle" and "promotionEdit".
QWidget* SettingsPageParts::row(const QString& stem, const Row& row) {
    auto* box = new QFrame;
    box->setObjectName(stem + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(4, 6, 0, 6);
    line->setSpacing(10);
    if (row.leading)
        line->addWidget(row.leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ElidedLabel(row.title, box);
    title->setObjectName(stem + QStringLiteral("Title"));
    texts->addWidget(title);
    if (!row.detail.isEmpty()) {
        auto* detail = new ElidedLabel(row.detail, box);
        detail->setObjectName(stem + QStringLiteral("Detail"));
        // The label cuts long text, so the full detail is offered as a tooltip.
        detail->setToolTip(row.detail);
        QFont small = detail->font();
        small.setPixelSize(12);
        detail->setFont(small);
        setThemedStyleSheet(
            detail, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        texts->addWidget(detail);
    }
    // The texts take all the spare width, which pushes the trailing widget and the buttons to the
    // right edge.
    line->addLayout(texts, 1);
    if (row.trailing)
        line->addWidget(row.trailing, 0, Qt::AlignVCenter);
    if (row.edit) {
        QToolButton* edit = iconButton(
            stem + QStringLiteral("Edit"), row.editTip,
            [](const QColor& c) { return ViewIcons::pencil(kIconSize, c); }, box);
        RowActionGuard::onClick(edit, row.edit);
        line->addWidget(edit);
    }
    if (row.remove) {
        QToolButton* remove = iconButton(
            stem + QStringLiteral("Remove"), row.removeTip, [](const QColor& c) { return bin(kIconSize, c); },
            box);
        // The handler is copied, since the Row belongs to the caller and may be gone by the time
        // of the click. It receives its own button, which removeThen passes on to the server call.
        RowActionGuard::onClick(remove, [fn = row.remove, remove] { fn(remove); });
        line->addWidget(remove);
    }
    // The rule selects by object name so that the bottom line is drawn for the row's frame and not
    // for the labels inside it.
    setThemedStyleSheet(box, [name = box->objectName()](const Theme& t) {
        return QStringLiteral("#%1 { border-bottom: 1px solid %2; }").arg(name, t.colors.border.name());
    });
    return box;
}

// Stacks the rows in a scroll area. Adding them to the layout makes the column their parent, so
// they are deleted with the view.
QWidget* SettingsPageParts::rowList(const std::vector<QWidget*>& rows) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Without sideways scrolling the rows keep to the width of the view, and long titles are
    // elided instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("settingsRows"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(0);
    for (QWidget* row : rows)
        layout->addWidget(row);
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // out.
    layout->addStretch(1);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > #qt_scrollarea_viewport, #settingsRows { background: transparent; }"));
    scroll->setWidget(column);
    return scroll;
}

// Centres a muted text: the stretches above and below hold it in the middle of the height, the
// alignment in the middle of the width.
QWidget* SettingsPageParts::centredText(const QString& text, const QString& name) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    QLabel* label = plainLabel(text, box);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addStretch(1);
    return box;
}

void SettingsPageParts::removeThen(QWidget* owner, QWidget* button, const std::string& path, ListPage* page) {
    // Without a failure continuation the refusal goes to the owner's snack bar, and only while
    // the owner is open; the list is loaded again only after a removal that went through.
    ScreenCall::start(
        owner, button, [path] { return AppState::instance().api().del(path); },
        [page](const Json&) { page->reload(); });
}

// Joins the collection and the record's id: "/promotions" with id 12 gives "/promotions/12".
std::string SettingsPageParts::recordPath(const std::string& collection, const Json& record) {
    return collection + "/" + std::to_string(record.value("id", Json(0)).get<std::int64_t>());
}

void SettingsPageParts::editThenReload(QWidget* owner, ListPage* page, const std::function<bool()>& edit) {
    // edit() usually runs a dialog with its own event loop, during which the owner may be deleted.
    // The pointer then turns null, and as it is tested after edit() has returned, the page is not
    // touched in that case.
    QPointer<QWidget> self(owner);
    if (edit() && self)
        page->reload();
}

// Asks in a modal dialog and waits for the answer. Only the Remove button gives true; closing the
// dialog any other way gives false.
bool SettingsPageParts::confirmRemoval(QWidget* parent, const QString& title, const QString& text) {
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("confirmRemoval"));
    auto* layout = new QVBoxLayout(&ask);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    addDialogHeading(&ask, layout, title, QStringLiteral("confirmRemovalTitle"));
    QLabel* body = plainLabel(text, &ask, "confirmRemovalText");
    body->setMinimumWidth(320);
    layout->addWidget(body);
    QPushButton* ok = addDialogButtons(&ask, layout, QStringLiteral("confirmRemoval"), mw::tr("Remove"));
    QObject::connect(ok, &QPushButton::clicked, &ask, &QDialog::accept);
    DialogFit::capToScreen(&ask);
    return ask.exec() == QDialog::Accepted;
}

// Puts a caption above any widget, not just a combo box, and takes it over: the box gets the
// holder as its parent and the given name as its object name. With "promotionScope" the holder
// becomes "promotionScopeField" and the caption "promotionScopeLabel". Callers hide the returned
// holder to hide both.
QWidget* SettingsPageParts::labelledDropDown(const QString& label, QWidget* box, const QString& name) {
    auto* holder = new QWidget;
    holder->setObjectName(name + QStringLiteral("Field"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(label, holder);
    title->setObjectName(name + QStringLiteral("Label"));
    // Keeps Qt from reading markup in the caption, which its automatic text format would do.
    title->setTextFormat(Qt::PlainText);
    title->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    title->setBuddy(box);
    box->setParent(holder);
    box->setObjectName(name);
    column->addWidget(title);
    column->addWidget(box);
    return holder;
}

// Places a sign to the right of a field and returns the holder of both. The field moves into the
// holder, so it must be laid out through the holder from then on. sign may be null when the caller
// has no need to reach the label later.
QWidget* SettingsPageParts::withSuffix(FormField* field, const QString& suffix, QWidget** sign) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    field->setParent(holder);
    line->addWidget(field, 1);
    auto* mark = new QLabel(suffix, holder);
    mark->setObjectName(field->objectName() + QStringLiteral("Suffix"));
    mark->setAlignment(Qt::AlignCenter);
    // As tall as the field's line, so the sign stands level with what is typed.
    mark->setFixedHeight(field->edit()->sizeHint().height());
    // The field carries its caption above the input line, so aligning to the bottom sets the sign
    // beside the input and not beside the caption.
    line->addWidget(mark, 0, Qt::AlignBottom);
    if (sign)
        *sign = mark;
    return holder;
}

QIcon SettingsPageParts::bin(int size, const QColor& colour) {
    return LineIcons::bin(size, colour);
}

QIcon SettingsPageParts::cross(int size, const QColor& colour) {
    // Two diagonals that meet at (12, 12).
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

// Draws a five-cornered label with a round hole near its upper left corner. The filled form uses
// the given colour for the body, the other form shows outlines only.
QIcon SettingsPageParts::tag(int size, const QColor& colour, bool filled) {
    return LineIcons::stroked(size, colour, [filled, colour](QPainter& p) {
        QPainterPath shape;
        shape.moveTo(3, 4);
        shape.lineTo(12, 4);
        shape.lineTo(21, 13);
        shape.lineTo(13, 21);
        shape.lineTo(3, 12);
        shape.closeSubpath();
        if (filled)
            p.fillPath(shape, colour);
        p.drawPath(shape);
        QPainterPath hole;
        hole.addEllipse(QPointF(7.5, 8.5), 1.6, 1.6);
        // The hole is painted white over the filled body, so it has to come after the fill and the
        // outline.
        if (filled)
            p.fillPath(hole, QColor(255, 255, 255));
        else
            p.drawPath(hole);
    });
}

}  // namespace mw
