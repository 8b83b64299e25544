#include "app/widgets/forms/DropDownWheelFilter.h"

#include "app/widgets/forms/DropDownItemDelegate.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace mw {

void DropDownWheelFilter::install() {
    static QPointer<DropDownWheelFilter> filter;
    if (filter || !qApp)
        return;
    filter = new DropDownWheelFilter(qApp);
    qApp->installEventFilter(filter);
}

bool DropDownWheelFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
            if (auto* combo = qobject_cast<QComboBox*>(watched)) {
                // A drop-down takes the focus from a click or Tab, never from the wheel passing over.
                if (combo->focusPolicy() == Qt::WheelFocus)
                    combo->setFocusPolicy(Qt::StrongFocus);
                // Qt's own row painters (not one a screen chose) give way to the one that marks
                // the current choice.
                const QByteArray kind = combo->itemDelegate()
                                            ? QByteArray(combo->itemDelegate()->metaObject()->className())
                                            : QByteArray();
                if (kind == "QComboBoxDelegate" || kind == "QComboMenuDelegate")
                    combo->setItemDelegate(new DropDownItemDelegate(combo));
            } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched);
                       spin && spin->focusPolicy() == Qt::WheelFocus) {
                spin->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            if (auto* combo = qobject_cast<QComboBox*>(watched); combo && !combo->view()->isVisible()) {
                // Ignored and filtered: the application hands the wheel to the widgets under
                // the drop-down (the page's scroll area) as if the drop-down were not there.
                event->ignore();
                return true;
            }
            if (qobject_cast<QAbstractSpinBox*>(watched)) {
                event->ignore();
                return true;
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mw
