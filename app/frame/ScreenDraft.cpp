#include "app/frame/ScreenDraft.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace mw {

namespace {

// Long enough for a screen to load its parts in process; the user's first act ends it sooner.
constexpr int kRestoreForMs = 5000;
constexpr int kSweepEveryMs = 100;
// A control that does not take its value (a disabled switch, a refusing validator) is let be
// after this many tries.
constexpr int kMostTries = 3;

using Kind = ScreenDraft::Kind;

// Shown widgets below the screen in tree order, each with its key; what was hidden on purpose
// (a page being replaced, a part switched off) and other windows (an open drop-down list, a
// dialog) are left out on both sides.
void walk(const QWidget* widget, const QString& path,
          const std::function<void(QWidget*, const QString&)>& visit) {
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        const QString childPath =
            child->objectName().isEmpty() ? path : path + QLatin1Char('/') + child->objectName();
        visit(child, QString::fromLatin1(child->metaObject()->className()) + QLatin1Char(':') + childPath);
        walk(child, childPath, visit);
    }
}

// The controls whose value a user sets; a field that belongs to a drop-down or a spin box
// goes with its owner.
std::optional<Kind> valueKind(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* owner = widget->parentWidget();
        if (edit->isReadOnly() || qobject_cast<const QComboBox*>(owner) ||
            qobject_cast<const QAbstractSpinBox*>(owner))
            return std::nullopt;
        return Kind::Text;
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly() ? std::nullopt : std::optional<Kind>(Kind::PlainText);
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly() ? std::nullopt : std::optional<Kind>(Kind::PlainText);
    if (qobject_cast<const QComboBox*>(widget))
        return Kind::Choice;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isCheckable() ? std::optional<Kind>(Kind::Check) : std::nullopt;
    if (qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QSlider*>(widget))
        return widget->metaObject()->userProperty().isValid() ? std::optional<Kind>(Kind::Value)
                                                              : std::nullopt;
    return std::nullopt;
}

QString plainTextOf(const QWidget* widget) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return static_cast<const QTextEdit*>(widget)->toPlainText();
}

QVariant valueOf(const QWidget* widget, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return static_cast<const QLineEdit*>(widget)->text();
        case Kind::PlainText:
            return plainTextOf(widget);
        case Kind::Choice: {
            const auto* combo = static_cast<const QComboBox*>(widget);
            return QVariantList{combo->currentIndex(), combo->currentText(), combo->currentData()};
        }
        case Kind::Check:
            return static_cast<const QAbstractButton*>(widget)->isChecked();
        case Kind::Value:
            return widget->metaObject()->userProperty().read(widget);
        case Kind::Scroll:
            return static_cast<const QAbstractScrollArea*>(widget)->verticalScrollBar()->value();
    }
    return {};
}

enum class Applied { Holds, Changed, Waiting, Refused };

// Gives the control the value as the user would have. Waiting while it cannot take it yet (a
// list not filled, a page not yet as tall); Refused when the change did not take.
Applied apply(QWidget* widget, const ScreenDraft::Entry& entry) {
    switch (entry.kind) {
        case Kind::Text: {
            auto* edit = static_cast<QLineEdit*>(widget);
            const QString text = entry.value.toString();
            if (edit->text() == text)
                return Applied::Holds;
            // As typed: the edit signals go out, the validator and length limit apply.
            edit->selectAll();
            if (text.isEmpty())
                edit->del();
            else
                edit->insert(text);
            if (entry.cursor >= 0)
                edit->setCursorPosition(entry.cursor);
            return edit->text() == text ? Applied::Changed : Applied::Refused;
        }
        case Kind::PlainText: {
            const QString text = entry.value.toString();
            if (plainTextOf(widget) == text)
                return Applied::Holds;
            if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
                plain->setPlainText(text);
            else
                static_cast<QTextEdit*>(widget)->setPlainText(text);
            return Applied::Changed;
        }
        case Kind::Choice: {
            auto* combo = static_cast<QComboBox*>(widget);
            const QVariantList pair = entry.value.toList();
            int index = pair.value(0).toInt();
            QString text = pair.value(1).toString();
            // An item that carries data is found by it: a list built in another language is
            // sorted by other names, and its row then names another item.
            if (const QVariant data = pair.value(2); data.isValid() && !data.isNull()) {
                if (combo->count() == 0)
                    return Applied::Waiting;
                if (const int found = combo->findData(data); found >= 0) {
                    index = found;
                    text = combo->itemText(found);
                }
            }
            const bool editedText = combo->isEditable() && combo->currentText() != text;
            if (combo->currentIndex() == index && !editedText)
                return Applied::Holds;
            if (index >= combo->count())
                return Applied::Waiting;
            if (combo->currentIndex() != index) {
                combo->setCurrentIndex(index);
                // What a choice from the list sends; the screens act on it.
                emit combo->activated(index);
                emit combo->textActivated(combo->itemText(index));
            }
            if (combo->isEditable() && combo->currentText() != text)
                combo->setEditText(text);
            return Applied::Changed;
        }
        case Kind::Check: {
            auto* button = static_cast<QAbstractButton*>(widget);
            const bool wanted = entry.value.toBool();
            if (button->isChecked() == wanted)
                return Applied::Holds;
            button->click();
            return button->isChecked() == wanted ? Applied::Changed : Applied::Refused;
        }
        case Kind::Value: {
            const QMetaProperty property = widget->metaObject()->userProperty();
            if (property.read(widget) == entry.value)
                return Applied::Holds;
            property.write(widget, entry.value);
            return Applied::Changed;
        }
        case Kind::Scroll: {
            QScrollBar* bar = static_cast<QAbstractScrollArea*>(widget)->verticalScrollBar();
            const int wanted = entry.value.toInt();
            if (bar->value() == wanted)
                return Applied::Holds;
            if (bar->maximum() < wanted) {
                bar->setValue(bar->maximum());
                return Applied::Waiting;
            }
            bar->setValue(wanted);
            return Applied::Changed;
        }
    }
    return Applied::Holds;
}

class DraftRestorer : public QObject {
  public:
    DraftRestorer(QWidget* screen, std::vector<ScreenDraft::Entry> entries, QString focusKey,
                  int focusOrdinal)
        : QObject(screen),
          screen_(screen),
          entries_(std::move(entries)),
          tries_(entries_.size(), 0),
          heldBy_(entries_.size()),
          focusKey_(std::move(focusKey)),
          focusOrdinal_(focusOrdinal) {
        setObjectName(QStringLiteral("screenDraftRestorer"));
        qApp->installEventFilter(this);
        QTimer::singleShot(kRestoreForMs, this, [this] { deleteLater(); });
        // Parts shown or laid out call for a sweep at once; a list filled in place shows no
        // such sign, so a sweep also runs now and then.
        auto* ticks = new QTimer(this);
        connect(ticks, &QTimer::timeout, this, [this] { scheduleSweep(); });
        ticks->start(kSweepEveryMs);
        scheduleSweep();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
                // The user has taken over: what they do now is not undone.
                qApp->removeEventFilter(this);
                deleteLater();
                break;
            case QEvent::Show:
            case QEvent::LayoutRequest:
            case QEvent::Resize:
                if (auto* widget = qobject_cast<QWidget*>(watched);
                    widget && screen_ && (widget == screen_ || screen_->isAncestorOf(widget)))
                    scheduleSweep();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void scheduleSweep() {
        if (sweepPending_)
            return;
        sweepPending_ = true;
        QTimer::singleShot(0, this, [this] {
            sweepPending_ = false;
            try {
                sweep();
            } catch (...) {
                // A control that cannot take its value keeps the new build's.
            }
        });
    }

    void sweep() {
        if (!screen_)
            return;
        QHash<QString, std::vector<QWidget*>> byKey;
        walk(screen_, QString(),
             [&byKey](QWidget* widget, const QString& key) { byKey[key].push_back(widget); });
        const auto find = [&byKey](const QString& key, int ordinal) -> QWidget* {
            auto it = byKey.find(key);
            if (it == byKey.end() || ordinal >= static_cast<int>(it->size()))
                return nullptr;
            return (*it)[static_cast<std::size_t>(ordinal)];
        };
        // In the order they stand, as the user went down the page: a country chosen before the
        // currency it presets, then the currency.
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const ScreenDraft::Entry& entry = entries_[i];
            QWidget* widget = find(entry.key, entry.ordinal);
            // A control that has its value is left to the screen from then on; only a control
            // made anew (the page built again after a load) takes it again.
            if (!widget || !screen_ || tries_[i] >= kMostTries || heldBy_[i] == widget)
                continue;
            const Applied applied = apply(widget, entry);
            if (applied == Applied::Refused)
                ++tries_[i];
            else if (applied != Applied::Waiting)
                heldBy_[i] = widget;
        }
        if (!focusKey_.isEmpty() && screen_) {
            QWidget* widget = find(focusKey_, focusOrdinal_);
            if (widget && widget->isVisible() && widget->isEnabled()) {
                widget->setFocus(Qt::OtherFocusReason);
                focusKey_.clear();
            }
        }
    }

    QPointer<QWidget> screen_;
    std::vector<ScreenDraft::Entry> entries_;
    std::vector<int> tries_;  // of changes that did not take
    std::vector<QPointer<QWidget>> heldBy_;
    QString focusKey_;
    int focusOrdinal_ = 0;
    bool sweepPending_ = false;
};

}  // namespace

ScreenDraft ScreenDraft::capture(const QWidget* screen) {
    ScreenDraft draft;
    if (!screen)
        return draft;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && !screen->isAncestorOf(focused))
        focused = nullptr;
    std::map<QString, int> seen;
    walk(screen, QString(), [&](QWidget* widget, const QString& key) {
        const int ordinal = seen[key]++;
        if (widget == focused) {
            draft.focusKey_ = key;
            draft.focusOrdinal_ = ordinal;
        }
        if (const auto kind = valueKind(widget)) {
            Entry entry{*kind, key, ordinal, valueOf(widget, *kind)};
            if (*kind == Kind::Text)
                entry.cursor = static_cast<const QLineEdit*>(widget)->cursorPosition();
            draft.entries_.push_back(std::move(entry));
        }
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
            area && area->verticalScrollBar()->value() > 0)
            draft.entries_.push_back(Entry{Kind::Scroll, key, ordinal, area->verticalScrollBar()->value()});
    });
    return draft;
}

void ScreenDraft::restoreInto(QWidget* screen) const {
    if (!screen || isEmpty())
        return;
    new DraftRestorer(screen, entries_, focusKey_, focusOrdinal_);
}

}  // namespace mw
