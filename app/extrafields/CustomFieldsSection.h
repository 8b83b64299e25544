#pragma once
// The "More details" part of an edit form: one input per extra field of the controller.
// Hidden while the controller has no fields.
#include <QPointer>
#include <QWidget>

#include <set>
#include <string>

class QVBoxLayout;

namespace mw {

class CustomFieldsController;

class CustomFieldsSection : public QWidget {
    Q_OBJECT

  public:
    explicit CustomFieldsSection(CustomFieldsController* controller, QWidget* parent = nullptr);

    // The input of a field: "customField_<key>".
    static QString inputName(const std::string& key);
    // Hides a field that the form shows in a part of its own for now (its value is kept and
    // saved as it stands); the section hides when no field is left to show.
    void setFieldHidden(const std::string& key, bool hidden);

  private:
    void rebuild();
    void refresh();
    void pickDate(const std::string& key);
    void showFields();

    QPointer<CustomFieldsController> controller_;
    QVBoxLayout* fields_ = nullptr;
    std::string builtFor_;  // the definitions the inputs were made for
    std::set<std::string> hidden_;
};

}  // namespace mw
