/*
 * Builds one input per field definition of the controller and keeps inputs and controller in step
 * both ways. User edits go to the controller through setValue or setInputText. The controller's
 * changed signal leads back to rebuild, which makes new inputs only when the definitions differ
 * from those last built and otherwise just refreshes the values shown. The boxes in fields_ carry
 * their key in the "fieldKey" property, which showFields compares with hidden_ to settle what is
 * visible. The controller is held by a guarded pointer, so most callbacks test it before use.
 */
#include "app/extrafields/CustomFieldsSection.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/records/RecordJson.h"
#include "app/widgets/forms/DatePicker.h"
#include "core/values/Times.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <chrono>

namespace mw {

namespace {

QString qtext(const Json& map, const char* key) {
    return QString::fromStdString(RecordJson::looseText(map, key));
}

// Only a JSON true counts: a missing entry, null, 1 or the text "true" all leave the field without
// its asterisk.
bool isRequired(const Json& d) {
    const auto it = d.find("required");
    return it != d.end() && it->is_boolean() && it->get<bool>();
}

// Gives an invalid QDate for text that does not parse, an empty value included; pickDate tests for
// that and starts from today instead.
QDate dateOf(const QString& stored) {
    const auto parsed = parseDateOrNull(stored.toStdString());
    if (!parsed)
        return {};
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(parsed->time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(secs).date();
}

// Opens the date picker when the read-only field is clicked.
class ClickFilter : public QObject {
  public:
    // The edit is passed as parent and so owns the filter: both go together when a rebuild drops
    // the box.
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), onClick_(std::move(onClick)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Acts on the release of whichever mouse button was used. Returning true ends the
            // event here, so the line edit itself does not handle that release.
            onClick_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onClick_;
};

}  // namespace

CustomFieldsSection::CustomFieldsSection(CustomFieldsController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("customFieldsSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    auto* divider = new QFrame(this);
    divider->setProperty("divider", true);
    outer->addWidget(divider);
    auto* heading = new QLabel(mw::tr("More details"), this);
    heading->setObjectName(QStringLiteral("customFieldsHeading"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    outer->addWidget(heading);
    // The inputs get a layout of their own, so rebuild can empty it without touching the divider
    // and the heading above.
    fields_ = new QVBoxLayout;
    fields_->setSpacing(12);
    outer->addLayout(fields_);
    if (controller_)
        connect(controller_, &CustomFieldsController::changed, this, [this] {
            // Qt does not support exceptions leaving a slot, so a failed rebuild ends here and
            // does not reach the code that emitted the signal.
            try {
                rebuild();
            } catch (...) {
            }
        });
    // The controller may have been loaded before this section was made, and then no further signal
    // need come, so the first build is done here.
    rebuild();
}

QString CustomFieldsSection::inputName(const std::string& key) {
    return QStringLiteral("customField_") + QString::fromStdString(key);
}

// The key is remembered even when no such field exists yet: it takes effect once definitions with
// that key arrive, and it outlasts rebuilds.
void CustomFieldsSection::setFieldHidden(const std::string& key, bool hidden) {
    if (hidden)
        hidden_.insert(key);
    else
        hidden_.erase(key);
    showFields();
}

// Needs the boxes already in fields_. The section stays visible as long as one box is shown; with
// no boxes, or with every key hidden, it disappears along with its heading.
void CustomFieldsSection::showFields() {
    bool any = false;
    for (int i = 0; i < fields_->count(); ++i) {
        QWidget* box = fields_->itemAt(i)->widget();
        if (!box)
            continue;
        const bool shown = !hidden_.count(box->property("fieldKey").toString().toStdString());
        box->setVisible(shown);
        any = any || shown;
    }
    setVisible(any);
}

void CustomFieldsSection::rebuild() {
    const Json defs = controller_ ? controller_->definitions() : Json::array();
    setVisible(!defs.empty());
    // The dumped JSON serves as the comparison key. No definitions dump as "[]", which differs
    // from the initial empty builtFor_, so the first call takes the full path.
    const std::string signature = defs.dump();
    if (signature == builtFor_) {
        // With unchanged definitions the widgets stay, and with them the focus and the cursor of
        // the field being typed in. A full build on each change would throw the user out of the
        // input.
        refresh();
        showFields();
        return;
    }
    builtFor_ = signature;
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
    while (QLayoutItem* item = fields_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();  // may be the sender of the signal that got us here
        }
        delete item;
    }
    for (const Json& d : defs) {
        const std::string key = RecordJson::looseText(d, "key");
        const std::string type = RecordJson::looseText(d, "type");
        // A required field labelled "Size" gets the caption "Size *".
        const QString caption = qtext(d, "label") + (isRequired(d) ? QStringLiteral(" *") : QString());
        auto* box = new QWidget(this);
        // showFields reads this key back to decide whether the box is hidden.
        box->setProperty("fieldKey", QString::fromStdString(key));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        if (type == "yesno") {
            auto* sw = new QCheckBox(caption, box);
            sw->setProperty("switch", true);
            sw->setObjectName(inputName(key));
            // toggled also fires when code changes the box, which is why refresh blocks signals
            // while it sets the state.
            connect(sw, &QCheckBox::toggled, this, [this, key](bool on) {
                if (controller_)
                    controller_->setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"));
            });
            column->addWidget(sw);
        } else {
            auto* label = new QLabel(caption, box);
            label->setTextFormat(Qt::PlainText);
            column->addWidget(label);
            if (type == "choice") {
                auto* combo = new QComboBox(box);
                combo->setObjectName(inputName(key));
                if (auto it = d.find("options"); it != d.end() && it->is_array()) {
                    // Options that are not strings are shown as their JSON text, so the number 5
                    // becomes "5"; that shown text is also what gets stored.
                    for (const Json& o : *it)
                        combo->addItem(
                            QString::fromStdString(o.is_string() ? o.get<std::string>() : o.dump()));
                }
                // activated comes only from a choice by the user, not from setCurrentIndex.
                connect(combo, &QComboBox::activated, this, [this, key, combo](int index) {
                    if (controller_)
                        controller_->setValue(key, index < 0 ? QString() : combo->itemText(index));
                });
                column->addWidget(combo);
            } else if (type == "date") {
                auto* edit = new QLineEdit(box);
                edit->setObjectName(inputName(key));
                edit->setReadOnly(true);
                edit->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
                // The field is read-only, so a date comes in through the picker and leaves through
                // the clear action, and the stored text keeps a single format.
                edit->installEventFilter(new ClickFilter(edit, [this, key] {
                    try {
                        pickDate(key);
                    } catch (...) {
                    }
                }));
                auto* clear = edit->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                              QLineEdit::TrailingPosition);
                clear->setObjectName(inputName(key) + QStringLiteral("_clear"));
                clear->setToolTip(mw::tr("Clear"));
                connect(clear, &QAction::triggered, this, [this, key] {
                    if (controller_)
                        controller_->setValue(key, QString());
                });
                auto* calendar = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                                 QLineEdit::TrailingPosition);
                calendar->setObjectName(inputName(key) + QStringLiteral("_calendar"));
                connect(calendar, &QAction::triggered, this, [this, key] {
                    try {
                        pickDate(key);
                    } catch (...) {
                    }
                });
                column->addWidget(edit);
            } else {
                auto* edit = new QLineEdit(box);
                edit->setObjectName(inputName(key));
                // The hint only suggests a keyboard layout to input methods; it does not stop
                // other characters from being typed.
                if (type == "number")
                    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                // No null test is needed here: without a controller defs is empty and the loop
                // body does not run.
                edit->setText(controller_->inputText(key));
                // textEdited fires for typing but not for setText, so filling the field from code
                // does not write back.
                connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
                    if (controller_)
                        controller_->setInputText(key, text);
                });
                column->addWidget(edit);
            }
        }
        fields_->addWidget(box);
    }
    refresh();
    showFields();
}

void CustomFieldsSection::refresh() {
    if (!controller_)
        return;
    for (const Json& d : controller_->definitions()) {
        const std::string key = RecordJson::looseText(d, "key");
        const std::string type = RecordJson::looseText(d, "type");
        const QString stored = controller_->storedValue(key);
        QWidget* input = findChild<QWidget*>(inputName(key));
        if (!input)
            continue;
        // Without this, setChecked would emit toggled and write to the controller. A value going
        // from "1" to empty, for instance, would come back as "0".
        const QSignalBlocker block(input);
        if (auto* sw = qobject_cast<QCheckBox*>(input)) {
            sw->setChecked(stored == QStringLiteral("1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
            // A stored value that is not among the options gives index -1: the combo shows no
            // choice, while the controller keeps the value.
            combo->setCurrentIndex(combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
        } else if (auto* edit = qobject_cast<QLineEdit*>(input)) {
            if (type == "date") {
                edit->setText(stored);
                // The two actions take turns, told apart by the end of their object names: clear
                // when there is a date, calendar when there is none.
                for (QAction* a : edit->actions()) {
                    if (a->objectName().endsWith(QStringLiteral("_clear")))
                        a->setVisible(!stored.isEmpty());
                    else if (a->objectName().endsWith(QStringLiteral("_calendar")))
                        a->setVisible(stored.isEmpty());
                }
            } else if (edit->text() != controller_->inputText(key)) {
                // setText moves the cursor to the end, so it is called only when the text really
                // differs, which is not the case while the user is typing.
                edit->setText(controller_->inputText(key));
            }
        }
    }
}

void CustomFieldsSection::pickDate(const std::string& key) {
    if (!controller_)
        return;
    // In 2030 the range runs from 1 January 2010 to 1 January 2050, so of the last year only its
    // first day can be chosen. A stored 2003-05-04 would open at 2010-01-01.
    const int year = QDate::currentDate().year();
    const QDate first(year - 20, 1, 1);
    const QDate last(year + 20, 1, 1);
    QDate initial = dateOf(controller_->storedValue(key));
    if (!initial.isValid())
        initial = QDate::currentDate();
    // A stored date outside the picker's range opens at the nearest end of it.
    initial = qBound(first, initial, last);

    const std::optional<QDate> day = DatePicker::pickDate(this, first, last, initial);
    // The controller is tested again because it may have been destroyed while the picker was open.
    // No day means no change to the stored value.
    if (day && controller_)
        controller_->setValue(key, day->toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace mw
