/*
 * Builds the dialog for one expense and turns what was entered into the JSON that is sent. On the
 * way in, formFor() converts a stored row, or nothing, into start_, whose values fill the widgets;
 * on the way out, form() reads the widgets and bodyOf() makes the body. The date is the exception:
 * it lives in date_ and the button merely displays it, so a change to it must be followed by
 * showDate(). The drop-downs carry the untranslated value as item data beside the shown text, and
 * form() reads that data.
 */
#include "screens/reports/expenses/ExpenseDialog.h"

#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "i18n/DayText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace mw {

namespace {

constexpr int kFormWidth = 400;

// The value is what gets stored and sent; the label is its translated text on screen.
struct PaidByChoice {
    const char* value;
    QString label;
};

// Built anew on each call, so that the labels are translated at the time a dialog opens and not
// once for the whole run.
std::array<PaidByChoice, 5> paidByChoices() {
    return {{{"cash", mw::tr("Cash")},
             {"card", mw::tr("Card")},
             {"bank", mw::tr("Bank transfer")},
             {"mobile_wallet", mw::tr("Mobile wallet")},
             {"other", mw::tr("Other")}}};
}

// A drop-down under its label.
QWidget* labelled(const QString& label, QComboBox* box, QWidget* parent) {
    // The box arrives without a parent and is handed to the new field, which then owns it along
    // with the caption. The returned field belongs to the given parent.
    auto* field = new QWidget(parent);
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Labelled as the text fields are.
    auto* caption = plainLine(label, field);
    caption->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    caption->setBuddy(box);
    column->addWidget(caption);
    box->setParent(field);
    column->addWidget(box);
    return field;
}

}  // namespace

// Starts from the defaults, today and "cash", and replaces each one only where the row holds
// something usable. An unreadable date or an empty payment method therefore leaves the default in
// place.
ExpenseForm ExpenseDialog::formFor(const std::optional<Json>& row, const QStringList& categories) {
    ExpenseForm form;
    form.date = reportNow().date();
    if (row) {
        const QDate stored = QDate::fromString(textAt(*row, "expense_date"), Qt::ISODate);
        if (stored.isValid())
            form.date = stored;
        form.amountText = moneyInputText(replyNumberAt(*row, "amount"));
        // The note may be stored as null, as bodyOf() sends it for an empty one, so the type is
        // checked before the text is taken.
        const Json note = row->value("note", Json());
        form.noteText = note.is_string() ? QString::fromStdString(note.get<std::string>()) : QString();
        const QString paidBy = textAt(*row, "paid_by");
        if (!paidBy.isEmpty())
            form.paidBy = paidBy;
    }
    // Without a row this is null, which leads to the first category offered, or to an empty text
    // when the list is empty, as value(0) does not fail on an empty list.
    const Json stored = row ? row->value("category", Json()) : Json();
    const QString wanted = stored.is_string() ? QString::fromStdString(stored.get<std::string>()) : QString();
    // A stored category that the list no longer offers stays as it was stored.
    form.category = wanted.isEmpty() ? categories.value(0) : wanted;
    return form;
}

Json ExpenseDialog::bodyOf(const ExpenseForm& form) {
    // Trimmed first, so that a note of nothing but spaces is sent as null like an empty one.
    const QString note = form.noteText.trimmed();
    // isoDateText() is given a date with a time, so midnight is added to the plain date. The
    // category and payment method go out untranslated.
    return Json{{"expense_date", isoDateText(QDateTime(form.date, QTime(0, 0))).toStdString()},
                {"category", form.category.toStdString()},
                {"amount", parseMoney(form.amountText).value_or(0.0)},
                {"note", note.isEmpty() ? Json() : Json(note.toStdString())},
                {"paid_by", (form.paidBy.isEmpty() ? QStringLiteral("cash") : form.paidBy).toStdString()}};
}

// date_ is initialised from start_, which works because start_ is declared before it in the class;
// swapping the two members would read start_ before it is built.
ExpenseDialog::ExpenseDialog(const std::optional<Json>& row, const QStringList& categories, QWidget* parent)
    : FormDialog(QStringLiteral("expense"), row ? mw::tr("Edit expense") : mw::tr("New expense"),
                 mw::tr("Save"), parent),
      start_(formFor(row, categories)),
      date_(start_.date) {
    auto* fields = new QWidget(this);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    dateButton_ = new QPushButton(fields);
    dateButton_->setObjectName(QStringLiteral("expenseDate"));
    dateButton_->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(dateButton_, [b = dateButton_](const Theme& t) {
        b->setIcon(ReportIcons::icon(ReportIcons::Calendar, 18, t.colors.primary));
    });
    connect(dateButton_, &QPushButton::clicked, this, [this] { pickDate(); });
    column->addWidget(dateButton_);
    showDate();

    // Created without a parent, because labelled() puts the box into its own field further down.
    category_ = new QComboBox;
    category_->setObjectName(QStringLiteral("expenseCategory"));
    for (const QString& name : categories)
        category_->addItem(mw::tr(name), name);
    // Shown as it was typed: only the listed names have translations.
    if (!start_.category.isEmpty() && category_->findData(start_.category) < 0)
        category_->addItem(start_.category, start_.category);
    // findData() gives -1 when there is no category at all; the index is then raised to 0, which
    // is harmless on an empty box.
    category_->setCurrentIndex(qMax(0, category_->findData(start_.category)));
    column->addWidget(labelled(mw::tr("Category"), category_, fields));

    amount_ = new FormField(QStringLiteral("expenseAmount"), mw::tr("Amount"), fields);
    amount_->edit()->setText(start_.amountText);
    amount_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(amount_->edit(), saveButton());
    column->addWidget(amount_);

    paidBy_ = new QComboBox;
    paidBy_->setObjectName(QStringLiteral("expensePaidBy"));
    for (const PaidByChoice& choice : paidByChoices())
        paidBy_->addItem(choice.label, QString::fromLatin1(choice.value));
    // A method this form does not offer stays as it was stored.
    if (paidBy_->findData(start_.paidBy) < 0)
        paidBy_->addItem(start_.paidBy, start_.paidBy);
    // No lower limit is needed here: the stored method was added just above if it was not among
    // the choices, so the search finds it.
    paidBy_->setCurrentIndex(paidBy_->findData(start_.paidBy));
    column->addWidget(labelled(mw::tr("Paid by"), paidBy_, fields));

    note_ = new FormField(QStringLiteral("expenseNote"), mw::tr("Note (optional)"), fields);
    note_->edit()->setText(start_.noteText);
    column->addWidget(note_);

    // The values are read through form() when this callback runs, not now, so it picks up the
    // latest input. They are merged key by key, which leaves other entries of the body alone.
    addPart(fields, {}, [this](Json& body) {
        const Json values = bodyOf(form());
        for (const auto& [key, value] : values.items())
            body[key] = value;
    });
    setFormWidth(kFormWidth);
    const std::optional<std::int64_t> id = row && row->value("id", Json()).is_number_integer()
                                               ? std::optional(row->value("id", Json()).get<std::int64_t>())
                                               : std::nullopt;
    // The id is captured by value, so the callback does not depend on the caller's row. With an id
    // of 7 the body is put to /expenses/7; a new expense is posted to /expenses.
    setSave([id](const Json& body) {
        ApiClient& api = AppState::instance().api();
        return id ? api.put("/expenses/" + std::to_string(*id), body) : api.post("/expenses", body);
    });
    // Delayed until the event loop runs, when the dialog has had its chance to open. The edit
    // itself is the timer's context, so nothing happens if it is destroyed before then.
    if (!row)
        QTimer::singleShot(0, amount_->edit(), [edit = amount_->edit()] { edit->setFocus(); });
}

ExpenseForm ExpenseDialog::form() const {
    ExpenseForm out;
    out.date = date_;
    out.category = category_->currentData().toString();
    out.amountText = amount_->text();
    out.noteText = note_->text();
    out.paidBy = paidBy_->currentData().toString();
    return out;
}

void ExpenseDialog::showDate() {
    // The interface language's day and month names, never the machine's.
    dateButton_->setText(weekdayText(date_));
}

// Dismissing the calendar returns no day and leaves both the date and the button as they were.
void ExpenseDialog::pickDate() {
    if (const auto day = DatePicker::pickDate(this, firstPickableDay(), lastPickableDay(), date_)) {
        date_ = *day;
        showDate();
    }
}

}  // namespace mw
