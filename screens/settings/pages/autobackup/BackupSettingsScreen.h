#pragma once
// The automatic backup card: whether the program backs up once a day while it is open, and a
// second folder that receives a copy of each newest backup. A load that failed shows the error
// with Retry instead of a form, so a save never switches automatic backup off by accident.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mw {

class FormField;
class ListPage;

class BackupSettingsScreen : public QWidget {
    Q_OBJECT

  public:
    explicit BackupSettingsScreen(QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    void save();

  private:
    QWidget* buildForm();
    void showStatus();

    ListPage* page_ = nullptr;
    bool autoBackup_ = false;
    QString copyDir_;
    QCheckBox* switch_ = nullptr;
    FormField* folder_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace mw
