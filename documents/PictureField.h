#pragma once
// The picture part of an edit form: the picture (or the record's initials), "Choose" or
// "Change", "Remove" while a picture shows, and the last error under the buttons. The
// choice stays in the form's PictureEdit until the form commits it.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace mw {

class PictureEdit;

class PictureField : public QWidget {
    Q_OBJECT

  public:
    // label is the English caption, translated when shown. id is none for a record not saved yet.
    PictureField(PictureEdit& edit, QString entity, std::optional<std::int64_t> id, QString name,
                 QString label, int size = 84, QWidget* parent = nullptr);

    // Whether the field shows a picture now (the chosen one or the stored one).
    bool showsPicture() const;
    // Gives the chosen file's path instead of the system's file dialog (tests).
    void setFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

  private:
    void refresh();

    PictureEdit& edit_;
    QString entity_;
    std::optional<std::int64_t> id_;
    QString name_;
    int size_;
    QWidget* previewHolder_ = nullptr;
    QWidget* preview_ = nullptr;
    QPushButton* pick_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLabel* error_ = nullptr;
    std::function<QString()> chooser_;
};

}  // namespace mw
