#pragma once
// The form of one expense, new or stored: its date (from the calendar), category, amount, how
// it was paid and a note. Save posts it, or puts it for a stored one; a refusal shows under
// the form with everything kept.
#include "app/kit/FormDialog.h"
#include "core/values/Json.h"

#include <QDate>
#include <QStringList>

#include <optional>

class QComboBox;
class QPushButton;

namespace mw {

class FormField;

// The working values of the form.
struct ExpenseForm {
    QDate date;
    QString category;
    QString amountText;
    QString noteText;
    QString paidBy = QStringLiteral("cash");
};

class ExpenseDialog : public FormDialog {
    Q_OBJECT

  public:
    // row: the stored expense, or none for a new one; categories: the choices, in order.
    ExpenseDialog(const std::optional<Json>& row, const QStringList& categories, QWidget* parent = nullptr);

    // The form's starting values for the row (or a new expense).
    static ExpenseForm formFor(const std::optional<Json>& row, const QStringList& categories);
    // The body the form sends.
    static Json bodyOf(const ExpenseForm& form);

    void pickDate();
    ExpenseForm form() const;

  private:
    void showDate();

    ExpenseForm start_;
    QDate date_;
    QPushButton* dateButton_ = nullptr;
    QComboBox* category_ = nullptr;
    FormField* amount_ = nullptr;
    QComboBox* paidBy_ = nullptr;
    FormField* note_ = nullptr;
};

}  // namespace mw
