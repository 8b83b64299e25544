#include "app/ShopApp.h"

#include "app/start/SessionGate.h"
#include "app/start/StartupErrorScreen.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "i18n/CurrentLanguage.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

namespace mw {

ShopApp::ShopApp(ApiDispatcher* dispatcher, std::optional<QString> errorText, QWidget* parent)
    : QWidget(parent), errorText_(std::move(errorText)) {
    setObjectName(QStringLiteral("shopApp"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    appState_ = new AppState(errorText_ ? nullptr : dispatcher, this);
    // The stored look and language; failures leave the system look and English.
    try {
        loadThemeMode();
    } catch (...) {
    }
    try {
        appState_->loadUiLanguage();
    } catch (...) {
    }

    connect(&CurrentLanguage::instance(), &CurrentLanguage::changed, this, &ShopApp::scheduleRebuild);
    connect(&themeModeNotifier(), &ThemeModeNotifier::changed, this, [this] {
        try {
            applyLook();
        } catch (const std::exception&) {
            // The look stays as it was.
        }
    });
    rebuild();
}

ShopApp::~ShopApp() = default;

QString ShopApp::identity() const {
    return QStringLiteral("app-") + builtLanguage_;
}

void ShopApp::applyLook() {
    const QString code = currentLanguageCode();
    const Theme theme = buildTheme(brightnessFor(themeModeNotifier().mode()), code);
    ActiveTheme::set(theme);
    applyTheme(*qApp, theme);
    window()->setWindowTitle(QStringLiteral("Mirrowen"));
}

void ShopApp::scheduleRebuild() {
    // The change may come from a screen's own handler (the language choice), which must
    // finish before its screen goes.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildPending_ = false;
        try {
            rebuild();
        } catch (const std::exception&) {
            // Keeps the previous build; nothing may leave a timer.
        }
    });
}

void ShopApp::rebuild() {
    const QString code = currentLanguageCode();
    builtLanguage_ = code;

    const QLocale locale(code);
    QLocale::setDefault(locale);
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_);
        delete qtTranslator_;
        qtTranslator_ = nullptr;
    }
    auto* translator = new QTranslator(this);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator_ = translator;
    } else {
        delete translator;
    }
    // The new build opens where the last one was, with what the user had typed there.
    std::optional<SessionGate::HandOver> previous;
    if (auto* gate = qobject_cast<SessionGate*>(home_.data()))
        previous = gate->handOver();
    if (home_) {
        home_->hide();
        // Gone before the new look is applied, which would otherwise restyle every widget of
        // the last build first (seconds for a long page). From inside another event loop (a
        // dialog's, a request's) it may still be at work, so it goes once that returns.
        if (QThread::currentThread()->loopLevel() <= 1 && !QApplication::activeModalWidget() &&
            !QApplication::activePopupWidget())
            delete home_.data();
        else
            home_->deleteLater();
    }
    applyLook();

    QWidget* home = nullptr;
    if (errorText_)
        home = new StartupErrorScreen(*errorText_, this);
    else
        home = new SessionGate(this, std::move(previous));
    home->setProperty("appIdentity", identity());
    home->setLayoutDirection(languageByCode(code).rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout_->addWidget(home);
    home->show();
    home_ = home;
}

}  // namespace mw
