/*
 * Shows one screen at a time and swaps it as the sign-in state changes. The loading view goes up
 * in the constructor, and the first show event queues the checks that lead to setup, sign-in or
 * home. From then on the callbacks given to the screens bring control back here. Each swap goes
 * through setView, which builds the new screen, retires the old one and uses up the previous
 * gate's hand-over.
 */
#include "app/start/SessionGate.h"

#include "app/frame/NavigationFrame.h"
#include "app/start/ShopSetupScreen.h"
#include "app/start/SignInScreen.h"
#include "app/start/SplashScreen.h"
#include "app/start/StartupProgressValue.h"
#include "app/state/AppState.h"
#include "i18n/Translation.h"

#include <QTimer>
#include <QVBoxLayout>

namespace mw {

SessionGate::SessionGate(QWidget* parent, std::optional<HandOver> previous)
    : QWidget(parent), previous_(std::move(previous)) {
    setObjectName(QStringLiteral("sessionGate"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Must exist before setView, which passes it to the splash screen.
    loadingProgress_ = new StartupProgressValue(StartupProgress{0.97, mw::tr("Opening your shop…")}, this);
    setView(View::Loading);
}

SessionGate::~SessionGate() = default;

std::optional<SessionGate::HandOver> SessionGate::handOver() const {
    // screen_ is a QPointer and reads as null once its widget is destroyed.
    if (view_ == View::Loading || !screen_)
        return std::nullopt;
    HandOver out;
    out.view = view_;
    // At home the draft comes from the section's screen inside the frame, the same place setView
    // restores it to.
    if (const auto* frame = qobject_cast<const NavigationFrame*>(screen_.data())) {
        out.sectionKey = frame->currentKey();
        out.draft = ScreenDraft::capture(frame->currentScreen());
    } else {
        out.draft = ScreenDraft::capture(screen_);
    }
    return out;
}

void SessionGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes again each time the widget is shown anew; the flag keeps the checks to
    // the first.
    if (chosen_)
        return;
    chosen_ = true;
    // The loading view paints before the first requests run.
    QTimer::singleShot(0, this, [this] { chooseFirstView(); });
}

void SessionGate::chooseFirstView() {
    AppState* app = AppState::instanceOrNull();
    if (!app) {
        setView(View::Login);
        return;
    }
    // Setup is asked about first, since without a shop there is no session to resume.
    bool needsSetup = false;
    try {
        needsSetup = app->checkNeedsSetup();
    } catch (...) {
        needsSetup = false;  // a failed question counts as a shop that exists
    }
    if (needsSetup) {
        setView(View::Setup);
        return;
    }
    bool resumed = false;
    try {
        resumed = app->restoreSession();
    } catch (...) {
        // A failed resume ends at the sign-in, like having no session.
        resumed = false;
    }
    if (resumed)
        showHome();
    else
        setView(View::Login);
}

void SessionGate::showHome() {
    if (AppState* app = AppState::instanceOrNull()) {
        try {
            app->startTimers();
        } catch (...) {
            // The automatic backup reports its own problems; home opens regardless.
        }
    }
    setView(View::Home);
}

void SessionGate::showLogin() {
    setView(View::Login);
}

void SessionGate::signOut() {
    if (AppState* app = AppState::instanceOrNull()) {
        try {
            app->signOut();
        } catch (...) {
            // The token is dropped locally in any case.
        }
    }
    showLogin();
}

QWidget* SessionGate::makeScreen(View view) {
    // Guards the callbacks below: once the gate is destroyed they do nothing.
    QPointer<SessionGate> self(this);
    switch (view) {
        case View::Loading:
            return new SplashScreen(loadingProgress_, this);
        case View::Setup:
            return new ShopSetupScreen(
                [self] {
                    if (self)
                        self->showHome();
                },
                this);
        case View::Login:
            return new SignInScreen(
                [self] {
                    if (self)
                        self->showHome();
                },
                this);
        case View::Home: {
            // setView resets previous_ only after this call, so the section is still there for the
            // first home. After a sign-out and a new sign-in it is gone and the key is empty.
            const QString section =
                previous_ && previous_->view == View::Home ? previous_->sectionKey : QString();
            return new NavigationFrame(
                AppState::instance(),
                [self] {
                    if (self)
                        self->signOut();
                },
                this, section);
        }
    }
    return new QWidget(this);
}

void SessionGate::setView(View view) {
    QWidget* next = makeScreen(view);
    // The old screen may be the one whose handler brought us here: it goes once that returns.
    if (screen_) {
        screen_->hide();
        screen_->deleteLater();
    }
    layout_->addWidget(next);
    next->show();
    screen_ = next;
    view_ = view;
    // The first view the checks lead to takes what the last gate had, once: at home the
    // section's screen, elsewhere the screen itself.
    if (previous_ && view != View::Loading) {
        // A hand-over from another view is dropped: a sign-in draft is not restored if the checks
        // lead home.
        if (previous_->view == view) {
            auto* frame = qobject_cast<NavigationFrame*>(next);
            previous_->draft.restoreInto(frame ? frame->currentScreen() : next);
        }
        previous_.reset();
    }
}

}  // namespace mw
