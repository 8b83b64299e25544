#include "app/kit/NumberField.h"

#include "app/kit/BusyControl.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace mw {

namespace {

constexpr const char* kMarkProperty = "noNumber";
constexpr int kGap = 8;

// The field's "Not a number" at its trailing edge, kept in place as the field changes size or
// direction; while it shows, the text keeps clear of it.
class NoNumberNote : public QObject {
  public:
    explicit NoNumberNote(QLineEdit* field) : QObject(field), field_(field) {
        label_ = new QLabel(mw::tr("Not a number"), field);
        label_->setObjectName(QStringLiteral("noNumberNote"));
        label_->setTextFormat(Qt::PlainText);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->hide();
        field->installEventFilter(this);
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { update(); });
        update();
    }

    void update() {
        const bool bad = NumberField::holdsNoNumber(field_);
        if (field_->property(kMarkProperty).toBool() != bad) {
            field_->setProperty(kMarkProperty, bad);
            field_->setToolTip(bad ? mw::tr("Not a number") : QString());
            field_->style()->unpolish(field_);
            field_->style()->polish(field_);
        }
        place(bad);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange ||
             event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            place(field_->property(kMarkProperty).toBool());
        return false;
    }

  private:
    // The note shows where the field has room for it beside a few digits; a narrow field (a
    // cell of a list) keeps the outline and the tooltip alone.
    void place(bool bad) {
        label_->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                  .arg(field_->palette().color(QPalette::BrightText).name()));
        const QSize hint = label_->sizeHint();
        const bool shown = bad && field_->width() >= 2 * hint.width() + 4 * kGap;
        const bool rightToLeft = field_->layoutDirection() == Qt::RightToLeft;
        QMargins margins = field_->textMargins();
        const int room = shown ? hint.width() + kGap : 0;
        (rightToLeft ? margins.setLeft(room) : margins.setRight(room));
        if (margins != field_->textMargins())
            field_->setTextMargins(margins);
        if (shown) {
            // Inside what the field's own trailing buttons (a "%" sign, a clear button) take.
            int taken = 0;
            for (const QToolButton* b : field_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
                const bool trailing =
                    rightToLeft ? b->x() < field_->width() / 2 : b->x() > field_->width() / 2;
                if (trailing && b->isVisibleTo(field_))
                    taken = std::max(taken, rightToLeft ? b->x() + b->width() : field_->width() - b->x());
            }
            const int x = rightToLeft ? std::max(taken, kGap + 6)
                                      : field_->width() - hint.width() - std::max(taken, kGap + 6);
            label_->setGeometry(x, (field_->height() - hint.height()) / 2, hint.width(), hint.height());
        }
        label_->setVisible(shown);
    }

    QLineEdit* field_;
    QLabel* label_ = nullptr;
};

// Keeps an action off while one of its fields holds no number.
class NumberGate : public QObject {
  public:
    explicit NumberGate(QWidget* action) : QObject(action), action_(action) {
        // A busy action is given back enabled: the fields decide again then.
        BusyControl::whenChanged(action, this, [this](bool busy) {
            if (!busy)
                apply();
        });
    }

    void add(QLineEdit* field) {
        fields_.emplace_back(field);
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { apply(); });
        // A field taken away (a line removed) no longer holds the action off.
        QObject::connect(field, &QObject::destroyed, this, [this](QObject* gone) { apply(gone); });
        field->installEventFilter(this);
        apply();
    }

  protected:
    // A field put out of sight (a part of the form that no longer applies) holds nothing off
    // that the user cannot see; shown again, it counts again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            // After the change has settled: a hidden parent hides its children one by one.
            QTimer::singleShot(0, this, [this] { apply(); });
        }
        return QObject::eventFilter(watched, event);
    }

  public:
    void apply(const QObject* gone = nullptr) {
        if (BusyControl::isBusy(action_))
            return;
        bool bad = false;
        // Held as plain objects: a field being destroyed is no longer a line edit, so it is
        // only compared, never cast down.
        for (const QPointer<QObject>& held : fields_) {
            if (!held || held.data() == gone)
                continue;
            const auto* f = qobject_cast<const QLineEdit*>(held.data());
            bad = bad || (f && f->isVisibleTo(f->window()) && NumberField::holdsNoNumber(f));
        }
        if (bad)
            action_->setEnabled(false);
        else if (heldOff_)
            action_->setEnabled(true);
        heldOff_ = bad;
    }

  private:
    QWidget* action_;
    std::vector<QPointer<QObject>> fields_;
    bool heldOff_ = false;
};

}  // namespace

bool NumberField::holdsNoNumber(const QLineEdit* field) {
    return field && !field->text().trimmed().isEmpty() && !parseMoney(field->text());
}

bool NumberField::isMarked(const QLineEdit* field) {
    return field && field->property(kMarkProperty).toBool();
}

void NumberField::watch(QLineEdit* field, QWidget* action) {
    if (!field)
        return;
    if (!field->findChild<QLabel*>(QStringLiteral("noNumberNote"), Qt::FindDirectChildrenOnly))
        new NoNumberNote(field);
    if (!action)
        return;
    NumberGate* gate = nullptr;
    for (QObject* child : action->children())
        gate = gate ? gate : dynamic_cast<NumberGate*>(child);
    if (!gate)
        gate = new NumberGate(action);
    gate->add(field);
}

}  // namespace mw
