// The back office's dialogs that choose products, and the Settings page, over a shop of 50,000
// products, each figure beside its aim: the recipe editor opening from the product dialog (to
// painted and "Add ingredient" ready), "Add ingredient" (to its new line painted), the typed
// name of an ingredient to its matches listed, "Add promotion" (to the editor painted), the
// barcode labels dialog (to its first products painted) and the Settings page (to its first
// cards painted, and to every card made and painted). Beside each, the longest time the window did not answer
// meanwhile. Runs on the offscreen window system unless QT_QPA_PLATFORM says otherwise.
#include "../BenchShop.h"
#include "../CatalogSeed.h"
#include "bench/screens/FeltFigures.h"
#include "bench/screens/ReportsShopBench.h"

#include "app/client/DispatcherApiClient.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/labels/LabelPickList.h"
#include "screens/backoffice/products/labels/LabelsScreen.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using mw::Json;
using mwbench::Spread;
using mwbench::StallWatch;
using mwbench::verdict;

namespace {

// The catalogue is large enough that filling a picker or list from the whole of it would show in
// the figures.
constexpr int kProducts = 50'000;
constexpr int kCategories = 300;
// Each figure is taken once a round and judged by the slowest of the three, so one slow round is
// enough to miss an aim.
constexpr int kRounds = 3;
constexpr double kOpenAimMs = 200;
constexpr double kPressAimMs = 100;

double msSince(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e6;
}

// One measurement from feel: ms runs from just before the action to the end of the paint, and
// frozen is the longest stall seen in that span. An ms of -1 means that ready() did not answer
// with a widget before feel gave up.
struct Felt {
    double ms = -1;
    double frozen = 0;
};

// Runs act (which may open a modal dialog and so not return until it is closed) and times it
// until ready() holds and what it names is painted; then runs next from the event loop (inside
// that dialog, if one is open). Answers once act has returned and the figure is taken.
Felt feel(const std::function<void()>& act, const std::function<QWidget*()>& ready,
          const std::function<void()>& next = {}) {
    Felt out;
    // Everything the timer's lambda captures by reference lives in this frame. The lambda cannot
    // outlive it, since poll is a local too and its connection goes with it.
    StallWatch stalls;
    QElapsedTimer clock;
    bool done = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done)
            return;
        // A null answer means not yet, and the next tick asks again. ready() therefore runs many
        // times and must only look, not change anything.
        QWidget* shown = ready();
        if (!shown)
            return;
        (void)shown->grab();
        // The grab comes before the clock is read because it renders the widget at once; read the
        // other way round, the figure would leave out the painting.
        out.ms = msSince(clock);
        stalls.stop();
        out.frozen = stalls.longest;
        done = true;
        poll.stop();
        // Queued rather than called, so this tick finishes first and the figure is already fixed.
        // next may therefore take its time, open further dialogs or call feel again without adding
        // to this measurement.
        if (next)
            QTimer::singleShot(0, next);
    });
    clock.start();
    stalls.start();
    // The timer must run before act is called: a modal dialog keeps act from returning, and only a
    // timer served by that dialog's own event loop can see it appear. For the same reason next has
    // to close the dialog, or act would never come back.
    poll.start();
    act();
    // The 20 seconds count from act's return, so time spent inside a modal dialog does not use
    // them up. After a modal act done is normally set already and the loop is skipped; it serves
    // actions that return at once, such as showing a page.
    QElapsedTimer limit;
    limit.start();
    while (!done && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return out;
}

// Answers the dialog only when it is the active modal one, visible and of that object name, else
// null, so it can serve directly as a ready() test. With two dialogs stacked, the lower one is not
// found until the upper one has closed.
QDialog* modalNamed(const char* name) {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return d && d->isVisible() && d->objectName() == QLatin1String(name) ? d : nullptr;
}

// Counts descendants at any depth. Hidden ones are left out, so a line that has been made but not
// yet shown does not count as having arrived.
int visibleCount(QWidget* root, const char* name) {
    int n = 0;
    for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
        n += w->isVisible() ? 1 : 0;
    return n;
}

// Sends one press and release per character straight to the field, without going through the
// window system. The key code is 0 because a line edit takes what it inserts from the event's
// text. Each sendEvent returns after the field has handled it, so any work done directly on a
// keystroke falls inside the caller's timing.
void typeInto(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    }
}

// Gathers one action's figures over the rounds and prints them as one line. With frozenAim left at
// 0 the slowest time is judged against aim; with it set, the longest freeze is judged and the time
// is printed for information.
struct Row {
    Row(const char* w, double a, double frozenAim = 0) : what(w), aim(a), frozenAim(frozenAim) {}
    const char* what;
    double aim;
    double frozenAim;  // when set, the longest freeze is what is judged
    Spread felt, frozen;
    void add(const Felt& f) {
        felt.add(f.ms);
        frozen.add(f.frozen);
    }
    void print() const {
        if (frozenAim > 0) {
            // This aim is strict while the figure is printed in whole milliseconds, so the limit
            // is set half a millisecond lower. For an aim of 100 it is 99.5: a freeze of 99.7
            // would print as 100 and must not count as under 100.
            std::printf(
                "%s: slowest %.0f ms (fastest %.0f ms); the window did not answer for up to %.0f ms (aim < "
                "%.0f ms) %s\n",
                what, felt.slowest, felt.fastest, frozen.slowest, frozenAim,
                verdict(frozen.slowest, frozenAim - 0.5));
            return;
        }
        std::printf(
            "%s: slowest %.0f ms (fastest %.0f ms; aim <= %.0f ms) %s; the window did not answer for "
            "up to %.0f ms\n",
            what, felt.slowest, felt.fastest, aim, verdict(felt.slowest, aim), frozen.slowest);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The order around the application object matters: Qt reads the platform name while
    // QApplication is built, and on Unix building it also sets the locale from the environment, so
    // the C number format has to be put back afterwards.
    mwbench::prepareScreenBench();
    QApplication app(argc, argv);
    mwbench::styleScreenBench(app);
    mwbench::BenchShop shop;
    mwbench::seedCatalog(*shop.db, kProducts, kCategories);

    mw::AppState state(std::make_unique<mw::DispatcherApiClient>(*shop.api));
    state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
    QElapsedTimer wait;
    wait.start();
    // wait is started once and shared by the three loading loops, so their limits of 20, 40 and 60
    // seconds are all counted from the sign-in and do not add up.
    while (state.shop().shopProfile().empty() && wait.elapsed() < 20000)
        QCoreApplication::processEvents();
    // Turns on the modules whose dialogs are measured below. The profile is then loaded again and
    // the loop waits until the state reports recipes, before any product dialog is opened.
    state.api().put("/shop-profile/features", Json{{"modules", Json::array({"recipes", "promotions"})}});
    state.reloadShopProfile();
    while (!state.shop().hasModule(QStringLiteral("recipes")) && wait.elapsed() < 40000)
        QCoreApplication::processEvents();

    Row recipe{"Recipe editor from the product dialog, painted and ready", kOpenAimMs};
    Row add{"\"Add ingredient\", its line painted", kPressAimMs};
    Row list{"An ingredient typed (or its drop-down opened), its matches listed", kOpenAimMs};
    Row promotion{"\"Add promotion\", the editor painted", kOpenAimMs};
    Row labels{"Barcode labels, the first products painted", kOpenAimMs};
    Row settings{"Settings page, its first cards painted", kOpenAimMs};
    Row settingsWhole{"Settings page, every card made and painted", kOpenAimMs, kPressAimMs};

    // The products tab gives the product dialog (its load of the catalogue is not timed).
    mw::ProductsScreen products;
    products.resize(1280, 800);
    products.show();
    while (products.state().products.empty() && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // A copy, so the rounds do not depend on the screen's own list staying as it is while dialogs
    // open and close.
    const mw::CatalogProduct product = products.state().products.front();

    for (int round = 0; round < kRounds; ++round) {
        // This outer feel only opens the product dialog and its own figure is dropped. The recipe
        // steps run as its next, inside that dialog's event loop, and the call returns once they
        // have closed the dialog again.
        feel([&] { products.showProductDialog(product); }, [] { return QApplication::activeModalWidget(); },
             [&] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 auto* button = dialog->findChild<QPushButton*>(QStringLiteral("productRecipe"));
                 // The click does not return while the editor is open, so the two measurements
                 // nested in next are added to their rows before this one is, although this figure
                 // was taken first.
                 recipe.add(feel(
                     [button] { button->click(); },
                     []() -> QWidget* {
                         QDialog* d = modalNamed("recipeEditorDialog");
                         auto* a = d ? d->findChild<QPushButton*>(QStringLiteral("recipeAdd")) : nullptr;
                         // Being visible is not enough: the editor counts as ready only when its
                         // add button can be pressed, which the next step does.
                         return a && a->isEnabled() ? d : nullptr;
                     },
                     [&] {
                         QDialog* editor = modalNamed("recipeEditorDialog");
                         auto* a = editor->findChild<QPushButton*>(QStringLiteral("recipeAdd"));
                         // Counted before the click, so the new line is recognised by the number
                         // going up: with one line showing, ready() waits for two.
                         const int lines = visibleCount(editor, "recipeIngredient");
                         add.add(feel([a] { a->click(); },
                                      [editor, lines]() -> QWidget* {
                                          return visibleCount(editor, "recipeIngredient") > lines ? editor
                                                                                                  : nullptr;
                                      }));
                         // Takes the last visible ingredient field in child order as the line just
                         // added.
                         QWidget* last = nullptr;
                         for (QWidget* w : editor->findChildren<QWidget*>(QStringLiteral("recipeIngredient")))
                             if (w->isVisible())
                                 last = w;
                         // The field may be a drop-down or a line edit with a completer. At most
                         // one of the casts succeeds, and the steps below branch on which pointer
                         // is set.
                         auto* combo = qobject_cast<QComboBox*>(last);
                         auto* edit = qobject_cast<QLineEdit*>(last);
                         // Focus comes before the typing because QLineEdit connects its completer
                         // when it gains focus; without it the typed text might bring up no list.
                         if (edit)
                             edit->setFocus(Qt::OtherFocusReason);
                         list.add(feel(
                             [&] {
                                 if (combo)
                                     combo->showPopup();
                                 else if (edit)
                                     typeInto(edit, QStringLiteral("Product 4999"));
                             },
                             [combo, edit]() -> QWidget* {
                                 QAbstractItemView* view =
                                     combo
                                         ? combo->view()
                                         : (edit && edit->completer() ? edit->completer()->popup() : nullptr);
                                 // An open list without rows is not an answer yet; the clock runs
                                 // on until at least one match is there.
                                 return view && view->isVisible() && view->model()->rowCount() > 0 ? view
                                                                                                   : nullptr;
                             }));
                         if (combo)
                             combo->hidePopup();
                         if (edit && edit->completer())
                             edit->completer()->popup()->hide();
                         // Closing the editor lets the button's click return. The product dialog
                         // beneath becomes the active modal widget and is closed by the queued
                         // call, which ends the outer feel as well.
                         editor->reject();
                         QTimer::singleShot(0, [] {
                             if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                 d->reject();
                         });
                     }));
             });
        // Destroys what was handed to deleteLater now, since a plain processEvents at this level
        // may leave it waiting. Otherwise the old dialogs would still be around during the next
        // measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            mw::PromotionsScreen page;
            page.show();
            QElapsedTimer settle;
            settle.start();
            // Gives the page 300 ms to load and settle, so that the figure covers opening the
            // editor and not the page's own start.
            while (settle.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            auto* button = page.findChild<QPushButton*>(QStringLiteral("promotionsAdd"));
            promotion.add(feel([button] { button->click(); }, [] { return modalNamed("promotionDialog"); },
                               [] {
                                   if (QDialog* d = modalNamed("promotionDialog"))
                                       d->reject();
                               }));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            std::unique_ptr<mw::LabelsScreen> screen;
            // The screen is built inside the action, so construction, loading and first layout all
            // count. The pointer is declared outside because ready() has to reach the screen after
            // the action has returned.
            labels.add(feel(
                [&] {
                    screen = std::make_unique<mw::LabelsScreen>();
                    screen->show();
                },
                [&]() -> QWidget* {
                    return screen->page()->status() == mw::ListPage::Status::Loaded && screen->list() &&
                                   screen->list()->isVisible()
                               ? screen.get()
                               : nullptr;
                }));
            screen.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            std::unique_ptr<mw::SettingsScreen> screen;
            settings.add(feel(
                [&] {
                    screen = std::make_unique<mw::SettingsScreen>();
                    screen->resize(1280, 800);
                    screen->show();
                },
                [&]() -> QWidget* {
                    auto* page = screen->findChild<mw::ListPage*>();
                    // Stops at the first loaded and visible body, whether or not further cards are
                    // still to be made; the block below measures the rest on a fresh screen.
                    return page && page->status() == mw::ListPage::Status::Loaded && page->body()->isVisible()
                               ? screen.get()
                               : nullptr;
                }));
            screen.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        {
            std::unique_ptr<mw::SettingsScreen> screen;
            settingsWhole.add(feel(
                [&] {
                    screen = std::make_unique<mw::SettingsScreen>();
                    screen->resize(1280, 800);
                    screen->show();
                },
                [&]() -> QWidget* {
                    // The whole page is held to its longest freeze, so making the cards may take
                    // several turns of the event loop as long as none of them blocks for too long.
                    return screen->isComplete() && screen->scrollArea()->isVisible() ? screen.get() : nullptr;
                }));
            screen.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::printf("Over %d products, slowest of %d rounds:\n", kProducts, kRounds);
    for (const Row* row : {&recipe, &add, &list, &promotion, &labels, &settings, &settingsWhole})
        row->print();
    return 0;
}
