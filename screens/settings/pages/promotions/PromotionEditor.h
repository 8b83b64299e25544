#pragma once
// Adds or changes one promotion: its kind and value (or how many to buy and how many are
// free), what it applies to, its first and last day and whether it is on. The categories are
// read anew for every opening (until they have loaded nothing is saved); the product is found
// as the user types, never by reading the whole catalogue.
#include "app/kit/FormDialog.h"
#include "core/values/Json.h"

#include <QDate>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace mw {

class FormField;
class ProductPicker;

class PromotionEditor : public FormDialog {
    Q_OBJECT

  public:
    // promotion: the promotion map to change, or none for a new one.
    explicit PromotionEditor(const std::optional<Json>& promotion, QWidget* parent = nullptr);

    QString kind() const;
    QString scope() const;
    std::optional<QDate> startDate() const { return start_; }
    void pickStartDate();
    void pickEndDate();

    // The whole number typed, or none.
    static std::optional<int> wholeNumber(const QString& text);

  private:
    // The parts of the form below the name: what it takes off, what it applies to, when it runs.
    void addDiscountPart(const Json& start, const QString& startKind, bool editing);
    void addAppliesPart(const QString& startScope);
    void addWhenPart(const Json& start);
    void followKind();
    void followScope();
    void showDates();
    void loadPickers();
    std::optional<QDate> pick(const std::optional<QDate>& current);

    FormField* name_ = nullptr;
    QComboBox* kind_ = nullptr;
    QWidget* valueBox_ = nullptr;
    FormField* value_ = nullptr;
    QWidget* percentSign_ = nullptr;
    QWidget* buyGetBox_ = nullptr;
    FormField* buy_ = nullptr;
    FormField* get_ = nullptr;
    QComboBox* scope_ = nullptr;
    QWidget* productBox_ = nullptr;
    ProductPicker* product_ = nullptr;
    QString productName_;  // of the promotion's own product, as the list of promotions names it
    QWidget* categoryBox_ = nullptr;
    QComboBox* category_ = nullptr;
    QPushButton* starts_ = nullptr;
    QPushButton* ends_ = nullptr;
    QCheckBox* active_ = nullptr;
    std::optional<std::int64_t> productId_;
    std::optional<std::int64_t> categoryId_;
    std::optional<QDate> start_;
    std::optional<QDate> end_;
};

}  // namespace mw
