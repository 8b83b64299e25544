/*
 * Builds a tab's page in two steps. staffTabPage makes the page with a title in a header row, the
 * caller adds its buttons to that row, and finishStaffTabPage then lays the row above a scrolling
 * column of cards. The header row sits in no layout until the second step, so both calls are
 * needed, in this order and once for each page.
 */
#include "screens/settings/staff/StaffCardList.h"

#include "app/theme/ActiveTheme.h"
#include "app/widgets/forms/FormField.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

QScrollArea* staffCardList(const QString& name, int spacing, QWidget* parent, QVBoxLayout** column) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cards = new QWidget(scroll);
    cards->setObjectName(name + QStringLiteral("Cards"));
    // The inner widget is matched by its object name, so the transparent background does not
    // spread to the cards placed in it.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #%1 { background: transparent; }")
            .arg(cards->objectName()));
    *column = new QVBoxLayout(cards);
    // Room for the cards' shadows and for the scroll bar.
    (*column)->setContentsMargins(2, 2, 8, 8);
    (*column)->setSpacing(spacing);
    scroll->setWidget(cards);
    return scroll;
}

QToolButton* staffCardButton(const QString& name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

StaffTabPage staffTabPage(const QString& title, QWidget* parent) {
    StaffTabPage page;
    page.view = new QWidget(parent);
    auto* layout = new QVBoxLayout(page.view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    page.header = new QHBoxLayout;
    QLabel* heading = plainLine(title, page.view);
    heading->setFont(ActiveTheme::get().textFont(TextRole::TitleMedium));
    // The stretch gives the title all the spare width, which pushes buttons added later to the
    // right edge.
    page.header->addWidget(heading, 1);
    return page;
}

QWidget* finishStaffTabPage(const StaffTabPage& page, const QString& name, int spacing,
                            const std::function<void(QVBoxLayout* column)>& addCards) {
    // The cast is unchecked and relies on the view coming from staffTabPage, which gives it a
    // QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page.view->layout());
    layout->addLayout(page.header);
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = staffCardList(name, spacing, page.view, &column);
    addCards(column);
    // Takes up the height left over, so a few cards stay at the top instead of spreading out.
    column->addStretch();
    layout->addWidget(scroll, 1);
    return page.view;
}

}  // namespace mw
