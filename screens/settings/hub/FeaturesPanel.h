#pragma once
// The features card: one switch per optional feature of the shop, grouped under three
// headings, and a button that goes back to the usual set of the chosen business type. Every
// switch saves at once; the switches show the app state's list, so one moves only once the
// server has stored the change.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

class QCheckBox;
class QPushButton;

namespace mw {

class FeaturesPanel : public QWidget {
    Q_OBJECT

  public:
    explicit FeaturesPanel(const QString& businessType, QWidget* parent = nullptr);

    void setBusinessType(const QString& key);
    // The features switched on now, without "core" (the server adds it itself).
    static QStringList enabledFeatures();
    // Sends the list as the shop's features and takes the stored list into the app state.
    void save(const QStringList& modules);

  private:
    void redraw();
    void flip(const QString& key, bool on);

    QString businessType_;
    std::map<QString, QCheckBox*> switches_;
    QPushButton* usual_ = nullptr;
};

}  // namespace mw
