#pragma once
// A one-line amount field with the currency symbol drawn at its leading edge, for the
// decimal keyboard; what it holds is read with parseMoney like every typed amount.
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
