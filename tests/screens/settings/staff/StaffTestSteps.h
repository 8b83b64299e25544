/*
 * Drives the staff and roles dialogs by their widgets' object names and then waits for a visible
 * result. The typing and saving steps fail through QVERIFY, which leaves only the helper, so the
 * calling test goes on; the lookups report a miss as null, false or an empty value that the caller
 * has to check. The waits give up after five seconds.
 */
#pragma once
// Steps the staff and roles tests share: waiting for a tab's list, filling the dialogs.
#include "app/kit/ListPage.h"
#include "core/values/Json.h"
#include "screens/support/ScreenTestEnv.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <optional>
#include <string>

namespace stafftest {

// Users, roles and settings only: these screens need no catalogue.
inline mwtest::ScreenShopOptions withoutCatalog() {
    mwtest::ScreenShopOptions options;
    options.seedCatalog = false;
    return options;
}

// Being Loaded is not enough: the body must exist and be visible before a test may look for cards
// in it.
inline bool loaded(const mw::ListPage* page) {
    return QTest::qWaitFor(
        [page] {
            return page->status() == mw::ListPage::Status::Loaded && page->body() &&
                   page->body()->isVisible();
        },
        5000);
}

inline void typeInto(QLineEdit* edit, const QString& text) {
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

inline void saveAndWait(QDialog* dialog, const char* saveName, const char* messageName) {
    auto* save = dialog->findChild<QPushButton*>(QString::fromLatin1(saveName));
    QVERIFY(save);
    auto* message = dialog->findChild<QLabel*>(QString::fromLatin1(messageName));
    // An old message is hidden first, so a visible one after the click can only be the answer to
    // this Save.
    if (message)
        message->hide();
    QTest::mouseClick(save, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return !dialog->isVisible() || (message && message->isVisible()); }, 5000);
}

inline QWidget* cardWith(QWidget* root, const char* cardName, const char* property, long long id) {
    // Hidden cards are passed over, so a card that is no longer shown does not count as found.
    for (QWidget* card : root->findChildren<QWidget*>(QString::fromLatin1(cardName)))
        if (card->isVisible() && card->property(property).toLongLong() == id)
            return card;
    return nullptr;
}

inline bool choose(QWidget* root, const char* boxName, const QString& text) {
    auto* box = root->findChild<QComboBox*>(QString::fromLatin1(boxName));
    const int at = box ? box->findText(text) : -1;
    if (at < 0)
        return false;
    box->setCurrentIndex(at);
    return true;
}

// Gives a null Json when no role has the name, which tests also use to show that a role is gone.
inline mw::Json roleNamed(const mw::Json& rolesReply, const std::string& name) {
    for (const mw::Json& role : rolesReply["data"])
        if (role["name"] == name)
            return role;
    return mw::Json();
}

inline QStringList permissionsOf(const mw::Json& role) {
    QStringList out;
    for (const mw::Json& p : role.value("permissions", mw::Json::array()))
        out << QString::fromStdString(p.get<std::string>());
    return out;
}

}  // namespace stafftest
