#pragma once
// What the settings list pages share (tax rates, promotions, extra fields, menu options,
// tables): a dialog with its heading, an optional note, the list read through a ListPage,
// a row of "Add ..." and "Done"; compact rows with an edit and a remove button; removal
// through the API that says why it failed and keeps the list; the question before a removal.
#include "core/values/Json.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QDialog;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mw {

class FormField;
class ListPage;

// The text under key in a row of a reply; empty when it is missing or not a text.
QString settingsText(const Json& row, const char* key);

class SettingsPageParts {
  public:
    struct Frame {
        ListPage* page = nullptr;
        QVBoxLayout* top = nullptr;     // above the list, under the heading
        QVBoxLayout* bottom = nullptr;  // under the list, above the buttons
        QPushButton* add = nullptr;
        QPushButton* done = nullptr;
    };
    // name: the stem of the object names ("<name>Body", "<name>Add", "<name>Done").
    // The list takes the given content size where the screen has room for it.
    static Frame build(QDialog* dialog, const QString& name, const QString& title, const QString& addLabel,
                       int contentWidth, int contentHeight);

    // The page reads the "data" list of GET path into `into`. With an empty text it shows the
    // rows view once loaded, else that text in the middle when the list is empty.
    struct ListSource {
        std::string path;
        QString failedText;  // the line over the error's text, above Retry
        QString emptyText;
        QString emptyName;
        std::function<QWidget*()> rows;
    };
    static void setListSource(ListPage* page, Json& into, ListSource source);

    struct Row {
        QString title;
        QString detail;               // the second line; none when empty
        QWidget* leading = nullptr;   // an icon before the texts
        QWidget* trailing = nullptr;  // before the buttons (a bold figure)
        QString editTip;
        QString removeTip;
        std::function<void()> edit;
        std::function<void(QToolButton* button)> remove;
    };
    // A row named "<stem>Row" with its buttons "<stem>Edit" and "<stem>Remove".
    static QWidget* row(const QString& stem, const Row& row);
    // The rows in a scrolling column.
    static QWidget* rowList(const std::vector<QWidget*>& rows);
    // A text in the middle of the list area.
    static QWidget* centredText(const QString& text, const QString& name);

    // Sends DELETE to path; on success the page loads again; a refusal shows in the snack bar of
    // the owner's window for its 4 seconds and the list stays as it is.
    static void removeThen(QWidget* owner, QWidget* button, const std::string& path, ListPage* page);
    // The path of a listed record: its collection's path and its id ("/promotions/7").
    static std::string recordPath(const std::string& collection, const Json& record);
    // Runs an editor dialog (edit answers whether it saved) and, after a save, loads the page
    // again; nothing more happens when the owner went while the dialog was open.
    static void editThenReload(QWidget* owner, ListPage* page, const std::function<bool()>& edit);
    // A question with "Cancel" and "Remove"; answers true only for "Remove".
    static bool confirmRemoval(QWidget* parent, const QString& title, const QString& text);

    // A drop-down (or a picker) under its label, named name, as a text field stands under its label.
    static QWidget* labelledDropDown(const QString& label, QWidget* box, const QString& name);
    // The field with a sign after it ("%"), level with the field's line; answers the pair.
    static QWidget* withSuffix(FormField* field, const QString& suffix, QWidget** sign = nullptr);

    static QIcon bin(int size, const QColor& colour);
    static QIcon cross(int size, const QColor& colour);
    // A price tag, filled or drawn as an outline.
    static QIcon tag(int size, const QColor& colour, bool filled);
};

}  // namespace mw
