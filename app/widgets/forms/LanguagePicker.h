#pragma once
// The interface language, chosen from the five by their own names. A choice changes the
// language at once (the application rebuilds) and then tells the callback; it stores nothing.
#include <QWidget>

#include <functional>

class QComboBox;

namespace mw {

class LanguagePicker : public QWidget {
    Q_OBJECT
  public:
    explicit LanguagePicker(std::function<void(const QString&)> onChanged = {}, QWidget* parent = nullptr);

    QComboBox* combo() const { return combo_; }
    // Chooses the language as the user would.
    void choose(const QString& code);

  private:
    std::function<void(const QString&)> onChanged_;
    QComboBox* combo_ = nullptr;
};

}  // namespace mw
