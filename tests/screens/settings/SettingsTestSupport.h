#pragma once
// What the settings tests share: typing over a field, the edit of a FormField by its stem,
// waiting for a card's load, and moving the snack bar past the message it shows now.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"

#include "app/kit/ListPage.h"
#include "app/widgets/feedback/SnackBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace mwtest {

inline QLineEdit* fieldEdit(QWidget* root, const char* stem) {
    return child<QLineEdit>(root, (QByteArray(stem) + "Edit").constData());
}

inline void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// The shop's app settings as stored now.
inline mw::Json storedAppSettings(ScreenTestEnv& env) {
    return env.call("GET", "/app-settings")["data"];
}

// Chooses the entry holding the value, as the user would.
inline void chooseData(QComboBox* combo, const QVariant& value) {
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Loaded and its form on screen (a new body shows from the event loop).
inline bool pageLoaded(const mw::ListPage* page, int ms = 5000) {
    return QTest::qWaitFor(
        [page] {
            return page->status() == mw::ListPage::Status::Loaded &&
                   (!page->isVisible() || page->body()->isVisible());
        },
        ms);
}

inline bool pageFailed(const mw::ListPage* page, int ms = 5000) {
    return QTest::qWaitFor([page] { return page->status() == mw::ListPage::Status::Failed; }, ms);
}

// Ends the message on screen now (and any queued behind it), so the next one shows at once.
inline void clearSnacks(QWidget* anyWidgetInWindow) {
    mw::SnackBar& bar = mw::SnackBar::of(anyWidgetInWindow);
    for (int round = 0; round < 10 && !bar.current().isEmpty(); ++round) {
        if (auto* timer = bar.findChild<QTimer*>()) {
            timer->stop();
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        }
        QTest::qWait(1);
    }
}

// Waits for a message to show and answers it (empty when none came).
inline QString nextSnack(QWidget* anyWidgetInWindow, int ms = 5000) {
    QString shown;
    (void)QTest::qWaitFor(
        [&] {
            shown = snackText(anyWidgetInWindow);
            return !shown.isEmpty();
        },
        ms);
    return shown;
}

}  // namespace mwtest
