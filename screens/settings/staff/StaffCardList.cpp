#include "screens/settings/staff/StaffCardList.h"

#include <QFrame>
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

}  // namespace mw
