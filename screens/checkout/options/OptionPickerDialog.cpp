/*
 * Lets the user choose a product's options and hands back the chosen ones as id, name and
 * price_delta. OptionPickerDialogState keeps the groups and, per group id, the set of chosen
 * option ids, without touching a widget. A click on a chip goes to tap(), then refresh() redraws
 * chips, message and extras from the state, so the state and not the button decides what is
 * checked. Add runs submit(), which either refuses with a message or fills result_ and closes the
 * dialog.
 */
#include "screens/checkout/options/OptionPickerDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/lists/FlowLayout.h"
#include "core/api/input/Validation.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

namespace {

std::int64_t idOf(const Json& map) {
    return map.is_object() ? toInt(map.value("id", Json())) : 0;
}

QString optionTextOf(const Json& map, const char* key) {
    const Json v = map.is_object() ? map.value(key, Json()) : Json();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

bool flagOf(const Json& map, const char* key) {
    return map.is_object() && booleanInput(map.value(key, Json()));
}

// Returns a reference, so callers loop over the options without copying them; the empty array is
// static because a reference to a local one would dangle. The contains() test must come first, as
// operator[] on a const Json needs the key to be there.
const Json& optionsOf(const Json& group) {
    static const Json none = Json::array();
    if (!group.is_object() || !group.contains("options") || !group["options"].is_array())
        return none;
    return group["options"];
}

// Only a null or absent max_choices means no limit; with 3, submit() takes three choices and
// refuses a fourth.
std::optional<std::int64_t> maxChoicesOf(const Json& group) {
    const Json v = group.is_object() ? group.value("max_choices", Json()) : Json();
    if (v.is_null())
        return std::nullopt;
    return toInt(v);
}

}  // namespace

OptionPickerDialogState::OptionPickerDialogState(std::vector<Json> groups) : groups_(std::move(groups)) {
    for (const Json& g : groups_) {
        auto& set = chosen_[idOf(g)];
        const Json& options = optionsOf(g);
        // A required group of one choice starts with its first option chosen, so Add can pass
        // without a tap. A required multi group starts empty and has to be chosen from.
        if (flagOf(g, "required") && !flagOf(g, "multi") && !options.empty())
            set.insert(idOf(options.front()));
    }
}

// The pointer leads into groups_, which no method changes after the constructor, so it stays good
// while the state lives. An id of no group gives null.
const Json* OptionPickerDialogState::groupById(std::int64_t id) const {
    for (const Json& g : groups_) {
        if (idOf(g) == id)
            return &g;
    }
    return nullptr;
}

bool OptionPickerDialogState::isChosen(std::int64_t groupId, std::int64_t optionId) const {
    const auto it = chosen_.find(groupId);
    return it != chosen_.end() && it->second.contains(optionId);
}

// A multi group toggles the option without looking at max_choices, which waits for submit(): a
// fourth choice out of three can be tapped and is refused at Add. In other groups a tap replaces
// the choice, and a tap on the chosen option takes it back only if the group may stay empty. An
// unknown group is ignored.
void OptionPickerDialogState::tap(std::int64_t groupId, std::int64_t optionId) {
    const Json* group = groupById(groupId);
    if (!group)
        return;
    auto& set = chosen_[groupId];
    error_.reset();
    if (flagOf(*group, "multi")) {
        if (!set.erase(optionId))
            set.insert(optionId);
        return;
    }
    if (set.contains(optionId)) {
        if (!flagOf(*group, "required"))
            set.clear();
        return;
    }
    set = {optionId};
}

// Checks every group before collecting anything and stops at the first broken rule, so the message
// names one group. A submit that passes clears the message.
std::optional<std::vector<Json>> OptionPickerDialogState::submit() {
    for (const Json& g : groups_) {
        const auto& set = chosen_[idOf(g)];
        const QString name = optionTextOf(g, "name");
        if (flagOf(g, "required") && set.empty()) {
            error_ = mw::tr("Please choose {name}.", Json{{"name", name.toStdString()}});
            return std::nullopt;
        }
        const auto most = maxChoicesOf(g);
        if (most && static_cast<std::int64_t>(set.size()) > *most) {
            error_ = mw::tr("{name}: choose at most {n}.", Json{{"name", name.toStdString()}, {"n", *most}});
            return std::nullopt;
        }
    }
    std::vector<Json> out;
    for (const Json& g : groups_) {
        const auto& set = chosen_[idOf(g)];
        // Walks the options and not the set, so the result follows the group's order instead of
        // the order of the ids. A chosen id that no option carries is left out.
        for (const Json& o : optionsOf(g)) {
            if (set.contains(idOf(o))) {
                out.push_back(Json{{"id", idOf(o)},
                                   {"name", optionTextOf(o, "name").toStdString()},
                                   {"price_delta", toDouble(o.value("price_delta", Json()))}});
            }
        }
    }
    error_.reset();
    return out;
}

double OptionPickerDialogState::optionExtrasTotal() const {
    double sum = 0;
    for (const Json& g : groups_) {
        const auto it = chosen_.find(idOf(g));
        if (it == chosen_.end())
            continue;
        for (const Json& o : optionsOf(g)) {
            if (it->second.contains(idOf(o)))
                sum += toDouble(o.value("price_delta", Json()));
        }
    }
    return sum;
}

QString optionChipLabel(const Json& option) {
    const QString name = optionTextOf(option, "name");
    const double delta = option.is_object() ? toDouble(option.value("price_delta", Json())) : 0.0;
    if (delta == 0)
        return name;
    return name + QStringLiteral("  ") + (delta > 0 ? QStringLiteral("+") : QString()) + formatMoney(delta);
}

OptionPickerDialog::OptionPickerDialog(const QString& title, std::vector<Json> groups, QWidget* parent)
    : QDialog(parent), state_(std::move(groups)) {
    setObjectName(QStringLiteral("optionPickerDialog"));
    FocusOrder::follow(this);
    setThemedStyleSheet(this, [](const Theme& t) {
        return QStringLiteral(
                   "QPushButton[optionChip=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                   " border-radius: 8px; padding: 6px 12px; font-weight: normal; }"
                   "QPushButton[optionChip=\"true\"]:checked { background: %4; color: %5; border-color: %4; "
                   "}")
            .arg(t.colors.inputFill.name(), t.colors.text.name(), t.colors.border.name(),
                 t.colors.primary.name(), t.colors.onPrimary.name());
    });

    auto* layout = new QVBoxLayout(this);
    addDialogHeading(this, layout, title, QStringLiteral("optionPickerTitle"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("optionPickerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setFixedWidth(420);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Loops over the state's groups because the constructor's own argument was moved into state_
    // and no longer holds them.
    for (const Json& g : state_.groups()) {
        const std::int64_t groupId = idOf(g);
        QString name = optionTextOf(g, "name");
        if (flagOf(g, "required"))
            name += QStringLiteral(" *");
        auto* groupHeading = new QLabel(name, content);
        groupHeading->setObjectName(QStringLiteral("optionGroup_%1").arg(groupId));
        groupHeading->setTextFormat(Qt::PlainText);
        QFont f = groupHeading->font();
        f.setBold(true);
        groupHeading->setFont(f);
        column->addWidget(groupHeading);

        auto* chipsBox = new QWidget(content);
        auto* chips = new FlowLayout(chipsBox, 8);
        chips->setContentsMargins(0, 0, 0, 0);
        for (const Json& o : optionsOf(g)) {
            const std::int64_t optionId = idOf(o);
            auto* chip = new QPushButton(optionChipLabel(o), chipsBox);
            chip->setObjectName(QStringLiteral("option_%1").arg(optionId));
            // The style sheet above selects buttons by this property, so the dialog's other push
            // buttons keep their usual look.
            chip->setProperty("optionChip", true);
            chip->setCheckable(true);
            chip->setAutoDefault(false);
            chips->addWidget(chip);
            // Keyed by both ids, since the same option id could occur in more than one group.
            chips_[{groupId, optionId}] = chip;
            connect(chip, &QPushButton::clicked, this, [this, groupId, optionId] {
                state_.tap(groupId, optionId);
                refresh();
            });
        }
        column->addWidget(chipsBox);
        column->addSpacing(8);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches autoFillBackground on for the widget it is given.
    content->setAutoFillBackground(false);
    // The horizontal bar is off, so a part cut off at the side could not be reached; the extra 24
    // pixels leave room beside the content for the vertical bar.
    scroll->setMinimumWidth(420 + 24);
    // As tall as the groups need (wrapped chips included), scrolling past 420 pixels.
    const int needed =
        column->hasHeightForWidth() ? column->totalHeightForWidth(420) : content->sizeHint().height();
    scroll->setMinimumHeight(std::min(needed, 420));
    layout->addWidget(scroll, 1);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("optionError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    setThemedStyleSheet(
        error_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.error.name()); });
    layout->addWidget(error_);

    extras_ = new QLabel(this);
    extras_->setObjectName(QStringLiteral("optionExtras"));
    extras_->setTextFormat(Qt::PlainText);
    setThemedStyleSheet(
        extras_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    // One line kept for it while there are no extras, so Add below it stays where it was
    // aimed when a choice with a price shows the line.
    extras_->setMinimumHeight(extras_->fontMetrics().height());
    QSizePolicy keep = extras_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    extras_->setSizePolicy(keep);
    layout->addWidget(extras_);

    QPushButton* addButton =
        addDialogButtons(this, layout, QStringLiteral("option"), mw::tr("Add"), QStringLiteral("option_add"));
    connect(addButton, &QPushButton::clicked, this, &OptionPickerDialog::add);

    refresh();
}

void OptionPickerDialog::refresh() {
    // A checkable button has already flipped itself when clicked() arrives, so its look is set
    // back to the state: the chosen option of a required single group stays checked when tapped
    // again. setChecked() emits no clicked(), so this starts no further tap.
    for (auto& [key, chip] : chips_)
        chip->setChecked(state_.isChosen(key.first, key.second));
    DialogFit::showMessage(error_, state_.error().value_or(QString()));
    // Sums of doubles can miss zero by a hair, 0.1 + 0.2 - 0.3 giving about 5.6e-17, which is why
    // the test below rounds first.
    const double extras = state_.optionExtrasTotal();
    // Deltas that cancel out (+1 and -1) add nothing worth a line.
    const bool showExtras = roundPlaces(4, extras) != 0;
    extras_->setText(showExtras
                         ? mw::tr("Extras") + QStringLiteral(": ") +
                               InterfaceDirection::leftToRightRun(
                                   (extras > 0 ? QStringLiteral("+") : QString()) + formatMoney(extras))
                         : QString());
    extras_->setVisible(showExtras);
}

void OptionPickerDialog::add() {
    auto chosen = state_.submit();
    if (!chosen) {
        // The dialog stays open with its choices kept, and shows the message submit() left.
        refresh();
        return;
    }
    result_ = std::move(chosen);
    accept();
}

std::optional<std::vector<Json>> showOptionPicker(QWidget* parent, const QString& productName,
                                                  const std::vector<Json>& groups) {
    // The parent may go while exec() runs its own event loop, taking the dialog with it; the
    // QPointer is null then, and the dialog is neither read nor deleted again.
    QPointer<OptionPickerDialog> dialog = new OptionPickerDialog(productName, groups, parent);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // Copied before the delete, as result() returns a reference into the dialog. An accepted
    // dialog with nothing chosen gives an empty vector, which is not the same as nullopt.
    std::optional<std::vector<Json>> result = code == QDialog::Accepted ? dialog->result() : std::nullopt;
    delete dialog;
    return result;
}

}  // namespace mw
