#include "screens/support/ScreenActions.h"

#include "app/kit/ProductPicker.h"
#include "app/kit/RowActionGuard.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/Translation.h"
#include "screens/support/KnownFindings.h"
#include "screens/support/ScreenChecks.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/TableFigures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace mwtest {

ModalAction whenModal(std::function<void(QWidget* dialog)> action, int ms) {
    auto state = std::make_shared<ModalAction::State>();
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before) {
            if (clock->elapsed() > ms) {
                state->failure = QStringLiteral("no dialog appeared");
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        state->dialog = modal;
        // Nothing thrown here may reach Qt; the test reads it from failure().
        try {
            action(modal);
        } catch (const std::exception& e) {
            state->failure = QString::fromUtf8(e.what());
        } catch (...) {
            state->failure = QStringLiteral("the action threw");
        }
        state->ran = true;
    });
    poll->start();
    return ModalAction(state);
}

ModalAction rejectNextModal(int ms) {
    return whenModal(
        [](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        },
        ms);
}

void click(QWidget* root, const char* name) {
    auto* b = child<QAbstractButton>(root, name);
    if (!b)
        throw std::runtime_error(std::string("no button ") + name);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString snackText(QWidget* anyWidgetInWindow) {
    return anyWidgetInWindow ? mw::SnackBar::of(anyWidgetInWindow).current() : QString();
}

bool waitSnack(QWidget* anyWidgetInWindow, const QString& text, int ms) {
    return QTest::qWaitFor([&] { return snackText(anyWidgetInWindow) == text; }, ms);
}

bool waitTakesPresses(const QWidget* inList, int ms) {
    const QPointer<const QWidget> watched(inList);
    return QTest::qWaitFor(
        [&] {
            const mw::RowActionGuard* guard = watched ? mw::RowActionGuard::of(watched) : nullptr;
            return !guard || !guard->held();
        },
        ms);
}

void settleLayouts() {
    // A change climbs one layout per round; what a layout's answer starts runs in the next.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QStringList whyNeverAtRest(const QWidget* root) {
    // Counts the layout requests that reach the window's widgets, round by round.
    class Requests : public QObject {
      public:
        explicit Requests(const QWidget* window) : window_(window) {}
        QSet<QString> lastRound;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window_)
                lastRound.insert(QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                                 watched->objectName());
            return false;
        }

      private:
        const QWidget* window_;
    };
    // A change climbs one layout per round (settleLayouts); a window still asking in each of the
    // last rounds after twice as many as any settling takes never stops.
    constexpr int kSettling = 16, kWatched = 4;
    Requests requests(root->window());
    qApp->installEventFilter(&requests);
    int askingRounds = 0;
    for (int round = 0; round < kSettling + kWatched; ++round) {
        requests.lastRound.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        askingRounds = requests.lastRound.isEmpty() ? 0 : askingRounds + 1;
    }
    qApp->removeEventFilter(&requests);
    QStringList found;
    if (askingRounds >= kWatched) {
        for (const QString& widget : requests.lastRound)
            found << QStringLiteral("%1 — asks for a new layout in every round").arg(widget);
        found.sort();
    }
    return found;
}

void waitPastPreviewDelay() {
    QTest::qWait(kPreviewDelayMs + 80);
}

void waitPastTabSaveDelay() {
    QTest::qWait(kTabSaveDelayMs + 80);
}

bool timingsWanted() {
    return !qEnvironmentVariableIsEmpty("MIRROWEN_TIMINGS");
}

double fastestMs(int rounds, const std::function<void()>& fn) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

QString whyNotShownWhole(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("there is no such widget");
    const QString name = widget->objectName();
    if (!widget->isVisible())
        return name + QStringLiteral(" is hidden");
    const QWidget* window = widget->window();
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QRect inside(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!inside.contains(rect))
            return QStringLiteral("%1 is cut off by %2 (%3 of its %4 px tall shown)")
                .arg(name, p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                     : p->objectName())
                .arg(inside.intersected(rect).height())
                .arg(rect.height());
    }
    if (!window->rect().contains(rect))
        return name + QStringLiteral(" reaches past its window");
    if (const QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
        screen && window->isWindow() && !screen->availableGeometry().contains(window->geometry()))
        return QStringLiteral("the window of %1 reaches past its screen").arg(name);
    return {};
}

QString whyNotShownWholeSoon(const QWidget* widget, int ms) {
    const QPointer<const QWidget> watched(widget);
    // Never judged on where it stood before the layouts took it in: a line just shown still has
    // the place it had while hidden.
    settleLayouts();
    QString why = whyNotShownWhole(widget);
    if (why.isEmpty() || !widget)
        return why;
    (void)QTest::qWaitFor(
        [&] {
            why = watched ? whyNotShownWhole(watched) : QStringLiteral("the widget is gone");
            return why.isEmpty() || !watched;
        },
        ms);
    return why;
}

namespace {

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;

// The width a line edit writes its text in: its contents box less the icons and buttons set
// into it (a search glass, a clear button).
int lineEditTextWidth(const QLineEdit* edit, QRect box) {
    for (const QObject* child : edit->children()) {
        const auto* side = qobject_cast<const QWidget*>(child);
        if (!side || side->isWindow() || !side->isVisible())
            continue;
        const QRect at = side->geometry();
        if (at.center().x() < box.center().x())
            box.setLeft(std::max(box.left(), at.right() + 1));
        else
            box.setRight(std::min(box.right(), at.left() - 1));
    }
    return box.width();
}

// Labels, buttons and line edits held smaller than their text.
QStringList whyWidgetTextsClipped(const QWidget* root) {
    QStringList clipped;
    const auto report = [&clipped](const QWidget* w, const QString& text, QSize need, QSize room) {
        if (need.width() > room.width() || need.height() > room.height())
            clipped << QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6")
                           .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                          : w->objectName(),
                                text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(room.width())
                           .arg(room.height());
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root->window()) || !w->isVisible())
            continue;
        const QFontMetrics fm(w->font());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            if (const auto* elided = qobject_cast<const mw::ElidedLabel*>(label)) {
                // It ends in "…" where the width runs out; its lines must still fit its height.
                const auto lines = elided->shownText().count(QLatin1Char('\n')) + 1;
                report(w, text, QSize(0, static_cast<int>(lines) * fm.lineSpacing()), room.size());
            } else if (label->wordWrap()) {
                // A word-wrapped label held lower than its lines cuts the last ones off.
                report(w, text, QSize(0, fm.boundingRect(room, Qt::TextWordWrap, text).height()),
                       room.size());
            } else {
                // A line as tall as the Latin face's that leads the font, or as the line Qt lays
                // the text out in where that is lower: a Devanagari word comes from its own face,
                // whose line is a pixel lower at small sizes. The Naskh face's line is taller than
                // its letters reach, so an Urdu word keeps the Latin measure.
                const int laidOut =
                    fm.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, text).height();
                report(w, text, QSize(fm.horizontalAdvance(text), std::min(fm.height(), laidOut)),
                       room.size());
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            const QString text = button->text();
            if (text.isEmpty())
                continue;
            // What the style asks for around the text: a button smaller than that clips it.
            report(w, text, button->sizeHint(), button->size());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            if (text.isEmpty())
                continue;
            // The box the field clips its text to, as QLineEdit works it out: lower than the
            // text, it cuts off the tails (a comma shows as a point).
            QStyleOptionFrame panel;
            panel.initFrom(edit);
            panel.lineWidth =
                edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
            panel.state |= QStyle::State_Sunken;
            const QRect box = edit->style()
                                  ->subElementRect(QStyle::SE_LineEditContents, &panel, edit)
                                  .marginsRemoved(edit->textMargins());
            // A text the program puts there must fit across as well: the placeholder (Qt ends it
            // in "…"), a read-only field's and a spin box's value. A typed text may scroll.
            const bool fixedText = edit->text().isEmpty() || edit->isReadOnly() ||
                                   qobject_cast<const QAbstractSpinBox*>(edit->parentWidget());
            const int width = fixedText ? fm.horizontalAdvance(text) + 2 * kLineEditMargin : 0;
            report(w, text, QSize(width, std::max(fm.height(), fm.boundingRect(text).height())),
                   QSize(lineEditTextWidth(edit, box), box.height()));
        }
    }
    return clipped;
}

QString lookTagNow() {
    return QString::fromLatin1(hardCommaRow()  ? "hardcomma-"
                               : hardShopRow() ? "hard-"
                                               : "") +
           (mw::ActiveTheme::get().brightness == mw::ThemeBrightness::Dark ? QStringLiteral("dark-")
                                                                           : QStringLiteral("light-")) +
           mw::currentLanguageCode();
}

}  // namespace

QStringList unreadableTexts(const QWidget* root, bool language) {
    QStringList found = whyWidgetTextsClipped(root);
    found << whyTableTextsCut(root) << whyDrawnTextCut(root) << whyNamesCutBadly(root) << whyOutOfReach(root)
          << whyPointDecimals(root);
    if (language)
        found << whyNotInLanguage(root) << whyFiguresTurnedRound(root);
    return found;
}

QString whyUnreadable(const QWidget* root, const QString& place, bool whole) {
    const QScreen* screen = root->window()->screen();
    const QSize size = screen ? screen->size() : QSize();
    const QString sizeTag = QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    return withoutKnownFindings(place, sizeTag, lookTagNow(), unreadableTexts(root, whole), whole)
        .join(QLatin1Char('\n'));
}

QString whyTextClipped(const QWidget* root) {
    return whyUnreadable(root, QString::fromLatin1(QTest::currentTestFunction()), false);
}

}  // namespace mwtest

namespace mwtest {

void pickProduct(QWidget* root, const char* name, const QString& typed, const QString& product, int ms) {
    auto* picker = root ? root->findChild<mw::ProductPicker*>(QString::fromLatin1(name)) : nullptr;
    if (!picker)
        throw std::runtime_error(std::string("no product picker ") + name);
    picker->setFocus(Qt::OtherFocusReason);
    picker->selectAll();
    QTest::keyClicks(picker, typed);
    QAbstractItemView* list = picker->matches()->popup();
    const auto row = [&]() -> int {
        if (!list->isVisible())
            return -1;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data(Qt::UserRole + 2).toString() == product)
                return r;
        return -1;
    };
    if (!QTest::qWaitFor([&] { return row() >= 0; }, ms))
        throw std::runtime_error("the picker " + std::string(name) + " did not list " +
                                 product.toStdString() + " for " + typed.toStdString());
    const QModelIndex index = list->model()->index(row(), 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

}  // namespace mwtest
