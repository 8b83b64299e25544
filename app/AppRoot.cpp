/*
 * Takes the window from its first show to the finished application. The first show starts a clock,
 * the minimum-delay timer and the start-up controller; the timer's timeout and the controller's
 * finished signal both lead to becomeReadyWhenDue, and whichever comes last builds the ShopApp. An
 * error text from the start-up, or from an exception while building, is kept in errorText_ and
 * decides what replaces the splash.
 */
#include "app/AppRoot.h"

#include "app/ShopApp.h"
#include "app/start/SplashScreen.h"
#include "app/start/StartupController.h"
#include "app/start/StartupErrorScreen.h"
#include "i18n/Translation.h"

#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

AppRoot::AppRoot(StartupController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("appRoot"));
    setWindowTitle(QStringLiteral("Mirrowen"));
    // The progress application speaks English (United States) until the shop's language is known.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    splash_ = new SplashScreen(&controller_.progress(), this);
    layout_->addWidget(splash_);

    minimumDelay_ = new QTimer(this);
    minimumDelay_->setSingleShot(true);
    // A coarse timer may fire a little early; the minimum is a promise.
    minimumDelay_->setTimerType(Qt::PreciseTimer);
    minimumDelay_->setInterval(minimumSplashMs);
    connect(minimumDelay_, &QTimer::timeout, this, &AppRoot::becomeReadyWhenDue);
    connect(&controller_, &StartupController::finished, this, &AppRoot::onStartupFinished);
}

SplashScreen* AppRoot::splash() const {
    return splash_.data();
}

void AppRoot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event again after each hide, so without the flag the start-up would run a
    // second time.
    if (!booted_) {
        booted_ = true;
        boot();
    }
}

void AppRoot::boot() {
    clock_.start();
    // The minimum runs alongside the steps, not after them.
    minimumDelay_->start();
    controller_.run();
}

void AppRoot::onStartupFinished(const QString& errorText) {
    // An empty text means success and leaves errorText_ unset, which is what later hands the
    // dispatcher to ShopApp.
    if (!errorText.isEmpty())
        errorText_ = errorText;
    controller_.progress().set(StartupProgress{0.97, mw::tr("Opening your shop…")});
    startupDone_ = true;
    becomeReadyWhenDue();
}

void AppRoot::becomeReadyWhenDue() {
    if (!startupDone_ || minimumDelay_->isActive() || ready_)
        return;
    // Checked against the clock as well: if the timer fires at 880 ms, left is 20 and the timer
    // runs again for 20 ms.
    if (const qint64 left = minimumSplashMs - clock_.elapsed(); left > 0) {
        minimumDelay_->start(static_cast<int>(left));
        return;
    }
    // Set before the build, so a call arriving while ShopApp is being made returns at the check
    // above.
    ready_ = true;
    try {
        shopApp_ = new ShopApp(errorText_ ? nullptr : controller_.dispatcher(), errorText_, this);
    } catch (const std::exception& e) {
        errorText_ = QString::fromStdString(e.what());
    } catch (...) {
        errorText_ = mw::tr("The application could not be made.");
    }
    if (!shopApp_) {
        // Making the application failed (its preference store, say): show why, without it.
        auto* failure = new StartupErrorScreen(*errorText_, this);
        layout_->addWidget(failure);
        failure->show();
        if (splash_)
            splash_->hide();
        // Emitted after a failed build too; shopApp() is null then.
        emit ready();
        return;
    }
    layout_->addWidget(shopApp_);
    if (splash_) {
        splash_->hide();
        splash_->deleteLater();
    }
    emit ready();
}

}  // namespace mw
