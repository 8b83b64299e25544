#pragma once
// The kind of business, as one chip per business preset, with the chosen one's description.
#include <QMap>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace mw {

class BusinessTypeChooser : public QWidget {
    Q_OBJECT
  public:
    BusinessTypeChooser(const QString& selectedKey, std::function<void(const QString&)> onPick,
                        QWidget* parent = nullptr);

    QString selectedKey() const { return selected_; }
    // Shows the chip of the key as chosen and its description (empty for an unknown key).
    void setSelectedKey(const QString& key);
    QString description() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitChips();

    std::function<void(const QString&)> onPick_;
    QMap<QString, QToolButton*> chips_;
    QWidget* chipBox_ = nullptr;
    QLabel* description_ = nullptr;
    QString selected_;
};

}  // namespace mw
