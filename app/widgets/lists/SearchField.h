#pragma once
// A one-line search field with a search icon and a hint; calls the change action with the
// whole text after every edit.
#include <QLineEdit>

#include <functional>

namespace mw {

class SearchField : public QLineEdit {
    Q_OBJECT

  public:
    SearchField(const QString& hint, std::function<void(const QString&)> onChange, int width = 280,
                QWidget* parent = nullptr);
};

}  // namespace mw
