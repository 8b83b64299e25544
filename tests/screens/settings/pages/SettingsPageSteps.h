#pragma once
// Steps the settings pages' tests share: waiting for a page's list, reading its rows, filling
// an editor and pressing its Save.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"

#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/widgets/lists/ElidedLabel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QtTest>

namespace pagetest {

// The first row of GET path whose key holds value, as the API has it now; null when none does.
inline mw::Json rowWhere(mwtest::ScreenTestEnv& env, const std::string& path, const char* key,
                         const std::string& value) {
    const mw::Json reply = env.call("GET", path);
    for (const mw::Json& row : reply["data"])
        if (row.value(key, mw::Json()) == mw::Json(value))
            return row;
    return mw::Json();
}

// The page's list has loaded and is on screen.
inline bool loaded(mw::ListPage* page) {
    return QTest::qWaitFor(
        [page] {
            return page->status() == mw::ListPage::Status::Loaded && page->body() &&
                   page->body()->isVisible();
        },
        5000);
}

// After a change: the page has loaded again (the body it showed before is gone) and shows
// what it loaded.
inline bool reloaded(mw::ListPage* page, const QPointer<QWidget>& before) {
    return QTest::qWaitFor(
        [page, before] {
            return before.isNull() && page->status() == mw::ListPage::Status::Loaded &&
                   page->body()->isVisible();
        },
        5000);
}

// The titles (or second lines) of the rows named "<stem>Row", top to bottom.
inline QStringList rowTexts(QWidget* root, const QString& stem, const char* part = "Title") {
    QStringList out;
    for (QWidget* row : root->findChildren<QWidget*>(stem + QStringLiteral("Row")))
        if (row->isVisible())
            if (auto* label = row->findChild<QLabel*>(stem + QString::fromLatin1(part)))
                out << label->text();
    return out;
}

inline QToolButton* rowButton(QWidget* root, const QString& stem, int row, const char* which) {
    const auto buttons = root->findChildren<QToolButton*>(stem + QString::fromLatin1(which));
    return row < buttons.size() ? buttons.at(row) : nullptr;
}

inline void typeInto(QWidget* root, const char* name, const QString& text) {
    auto* edit = mwtest::child<QLineEdit>(root, name);
    if (!edit)
        throw std::runtime_error(std::string("no field ") + name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Presses the editor's Save and waits until it has closed or shows the server's message;
// answers that message (empty when the editor closed).
inline QString save(mw::FormDialog* dialog) {
    QPushButton* button = dialog->saveButton();
    QTest::mouseClick(button, Qt::LeftButton);
    // The button is busy from the click until the reply has been taken in.
    (void)QTest::qWaitFor([dialog, button] { return !dialog->isVisible() || button->isEnabled(); }, 5000);
    return dialog->isVisible() ? dialog->message() : QString();
}

}  // namespace pagetest
