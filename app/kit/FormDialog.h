#pragma once
// A dialog that edits one record: its fields in a scrolling form, the server's message under
// them, Cancel and Save.
//
//     FormDialog dialog(QStringLiteral("supplierEdit"), mw::tr("Edit supplier"), mw::tr("Save"), this);
//     auto* name = new FormField(QStringLiteral("supplierName"), mw::tr("Name"));
//     dialog.addPart(name, {}, [name](Json& body) { body["name"] = name->text().trimmed().toStdString(); });
//     dialog.addPart(terms, [&] { readTerms(api, id, terms); }, [terms](Json& body) { ... },
//                    FormDialog::IfNotLoaded::RefuseSave);
//     dialog.setSave([id](const Json& body) { return AppState::instance().api().put(path(id), body); });
//     if (dialog.exec() == QDialog::Accepted) page->reload();
//
// Save builds the body from the parts and sends it through ScreenCall: the button is busy until
// the reply, so a double click saves once. A refusal shows its message under the form, scrolled
// whole into view, keeps everything typed and puts the focus on the field refused (the server's
// first field, or the part that refused to write); a stored record closes the dialog (Accepted,
// reply() holds the answer). The dialog grows with parts shown while it is open, as far as its
// screen has room, then the form scrolls; Save and Cancel stay on the screen.
// A part whose data failed to load shows the error with Retry in its place (a refusal of rights
// only says which right is missing) and is never written back: it is left out of the body, or it
// holds the save back until it has loaded.
#include "core/values/Json.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mw {

class FormDialog : public QDialog {
    Q_OBJECT

  public:
    enum class IfNotLoaded { LeaveOut, RefuseSave };
    // Fills the part's widgets from the server; throws when that fails.
    using Load = std::function<void()>;
    // Adds the part's fields to the body; may throw std::exception to refuse the save with its
    // message ("Please fill in Name.").
    using Write = std::function<void(Json& body)>;
    // Sends the body and answers the reply; throws as the API client does.
    using Save = std::function<Json(const Json& body)>;

    // name: the objectName stem: the dialog "<name>Dialog", the form "<name>Form", the message
    // "<name>Error", the buttons "<name>_ok" and "<name>_cancel".
    FormDialog(const QString& name, const QString& title, const QString& saveLabel,
               QWidget* parent = nullptr);

    // Puts the widget in the form, then runs its load (none: nothing to load).
    void addPart(QWidget* widget, Load load, Write write, IfNotLoaded rule = IfNotLoaded::LeaveOut);
    void setSave(Save save) { save_ = std::move(save); }
    // Keeps the form this wide (the scroll area makes room for its bar beside it).
    void setFormWidth(int width);

    // Builds the body and sends it, as the Save button does; nothing while a save is under way
    // or after one has stored the record.
    void save();

    // The server's message, or the reason the save was held back; empty when there is none.
    QString message() const;
    const Json& reply() const { return reply_; }
    QPushButton* saveButton() const { return saveButton_; }

  private:
    struct Part {
        QWidget* widget = nullptr;
        QWidget* failure = nullptr;  // the error with Retry while the load has failed
        Load load;
        Write write;
        IfNotLoaded rule = IfNotLoaded::LeaveOut;
        bool loaded = true;
        std::vector<std::string> keys;  // what its write put in the body at the last save
    };

    void loadPart(std::size_t index);
    void showMessage(const QString& text);
    // After a refusal the focus goes to the field refused: the control named after it
    // ("credit_limit": "customerCreditLimitEdit"), else the first input of the part that wrote
    // it, so the mend is typed where the eye is sent.
    void focusRefused(const std::vector<std::string>& fields);
    // Focuses the first control within (of those named after the field of that stem and words,
    // when a stem is given; wide: by a word of it); answers whether one took it.
    bool focusInput(QWidget* within, const QString& stem, const QStringList& words, bool wide);
    // Every key of the body, nested ones as "outer.inner".
    static std::vector<std::string> fieldPaths(const Json& body);

    QString name_;
    QVBoxLayout* form_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    std::vector<Part> parts_;
    Save save_;
    Json reply_;
    bool stored_ = false;
};

}  // namespace mw
