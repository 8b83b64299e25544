#pragma once
// A one-line amount field with the currency symbol drawn before the amount, for the decimal
// keyboard; it runs left to right in every language, as money texts do. What it holds is
// read with parseMoney like every typed amount.
#include <QLineEdit>

#include <optional>

namespace mw {

class MoneyLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit MoneyLineEdit(const QString& prefix, QWidget* parent = nullptr);

    QString prefix() const { return prefix_; }
    // parseMoney of the text: none while it does not read as an amount.
    std::optional<double> amount() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateMargins();
    QString prefix_;
};

}  // namespace mw
