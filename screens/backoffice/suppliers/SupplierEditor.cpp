/*
 * Builds the form for one supplier and sends what was typed to the server. The constructor fills
 * the fields from the account map and gives the parts lambdas that either add their values to a
 * shared request body or throw with the message to show. That body has two halves: "supplier" for
 * the supplier record and "meta" for the account details. saveAll sends them in turn and keeps the
 * supplier's id in savedId_, which chooses between adding and changing and which the later steps
 * need.
 */
#include "screens/backoffice/suppliers/SupplierEditor.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "core/values/Numbers.h"
#include "documents/PictureField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <charconv>
#include <stdexcept>

namespace mw {

namespace {

constexpr int kSupplierEditorWidth = 460;

// A field with its help line below it.
QWidget* editorFieldWithHelp(FormField* field, const QString& help, QWidget* parent) {
    // The field was made as a child of the editor and moves into the box here, so the box owns it
    // together with the help line.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    field->setParent(box);
    column->addWidget(field);
    auto* line = mutedLine(help, box);
    line->setWordWrap(true);
    column->addWidget(line);
    return box;
}

// Two fields side by side, 10 px apart and of equal width.
QWidget* editorSideBySide(QWidget* first, QWidget* second, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    first->setParent(box);
    second->setParent(box);
    // Equal stretch factors split the width evenly. Top alignment keeps the two fields level when
    // one side is taller, as when one help line wraps and the other does not.
    row->addWidget(first, 1, Qt::AlignTop);
    row->addWidget(second, 1, Qt::AlignTop);
    return box;
}

// Trimmed, so a field holding just spaces counts as empty.
std::string editorText(const FormField* field) {
    return field->text().trimmed().toStdString();
}

}  // namespace

// The number must reach the end of the trimmed text: " 30 " gives 30, while "30 days" stops at the
// space and gives 0. A number too large for int sets an error and gives 0 as well.
int SupplierEditor::termsDaysOf(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    int days = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), days);
    return error == std::errc() && end == t.data() + t.size() && !t.empty() ? days : 0;
}

SupplierEditor::SupplierEditor(const std::optional<Json>& account, QWidget* parent)
    : FormDialog(QStringLiteral("supplierEditor"), account ? mw::tr("Edit supplier") : mw::tr("Add supplier"),
                 mw::tr("Save"), parent) {
    const Json source = account && account->is_object() ? *account : Json::object();
    // Without an account the id stays empty, and that is what makes saveAll add a supplier instead
    // of changing one.
    savedId_ = account ? mw::supplierId(source) : std::nullopt;
    picture_ = new PictureEdit(this);
    fields_ = new CustomFieldsController(QStringLiteral("supplier"), this);

    // Captures source by reference, which holds because it is called within this constructor
    // alone. The part lambdas below outlive the constructor and so copy the field pointers
    // instead. A null key leaves the field empty for the code that follows to fill.
    const auto field = [this, &source](const char* name, const QString& label, const char* key) {
        auto* f = new FormField(QString::fromLatin1(name), label, this);
        if (key)
            f->edit()->setText(supplierText(source, key));
        return f;
    };

    // Made in the order they are shown, the picture above the name.
    addPart(new PictureField(*picture_, QStringLiteral("supplier"), savedId_, supplierText(source, "name"),
                             QStringLiteral("Supplier logo or photo"), 84, this),
            {}, {});
    auto* name = field("supplierEditName", mw::tr("Name"), "name");
    addPart(name, {}, [name](Json& body) {
        if (editorText(name).empty())
            throw std::invalid_argument(mw::tr("Enter the supplier name.").toStdString());
        body["supplier"]["name"] = editorText(name);
    });

    auto* contact = field("supplierEditContact", mw::tr("Contact person"), "contact_person");
    auto* phone = field("supplierEditPhone", mw::tr("Phone"), "phone");
    addPart(editorSideBySide(contact, phone, this), {}, [contact, phone](Json& body) {
        // The two fields share a row but not a request: the contact person goes with the account
        // details, the phone with the supplier record.
        body["meta"]["contact_person"] = editorText(contact);
        body["supplier"]["phone"] = editorText(phone);
    });
    auto* email = field("supplierEditEmail", mw::tr("Email"), "email");
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addPart(email, {}, [email](Json& body) { body["supplier"]["email"] = editorText(email); });
    auto* address = field("supplierEditAddress", mw::tr("Address"), "address");
    addPart(address, {}, [address](Json& body) { body["supplier"]["address"] = editorText(address); });

    auto* tax = field("supplierEditTax", mw::tr("Tax / NTN number"), "tax_number");
    auto* terms = field("supplierEditTerms", mw::tr("Payment terms (days)"), nullptr);
    terms->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    const auto termsDays = static_cast<long long>(replyNumberAt(source, "terms_days"));
    // 0 is shown as an empty field, and termsDaysOf turns an empty field back into 0, so the two
    // directions agree.
    if (termsDays != 0)
        terms->edit()->setText(QString::number(termsDays));
    addPart(editorSideBySide(tax, terms, this), {}, [tax, terms](Json& body) {
        body["meta"]["tax_number"] = editorText(tax);
        body["meta"]["terms_days"] = termsDaysOf(terms->text());
    });

    auto* limit = field("supplierEditCreditLimit", mw::tr("Credit limit"), nullptr);
    limit->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(limit->edit(), saveButton());
    const double creditLimit = replyNumberAt(source, "credit_limit");
    if (creditLimit != 0)
        limit->edit()->setText(moneyInputText(creditLimit));
    // Always empty: a typed amount replaces the opening entry, an empty field leaves it be.
    auto* opening = field("supplierEditOpening",
                          account ? mw::tr("Change opening balance") : mw::tr("Opening balance"), nullptr);
    opening->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(opening->edit(), saveButton());
    addPart(
        editorSideBySide(editorFieldWithHelp(limit, mw::tr("Warn when we owe more. Empty for none."), this),
                         editorFieldWithHelp(opening, mw::tr("What we already owe"), this), this),
        {}, [limit, opening](Json& body) {
            // Sent even when no amount was read, then as 0, so emptying the field clears a stored
            // limit.
            body["meta"]["credit_limit"] = parseMoney(limit->text()).value_or(0.0);
            // The key is left out when no amount was read; a 0 in its place would count as a new
            // opening balance.
            if (const std::optional<double> amount = parseMoney(opening->text()))
                body["meta"]["opening_balance"] = *amount;
        });

    auto* notesBox = new QWidget(this);
    auto* notesColumn = new QVBoxLayout(notesBox);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    notesColumn->setSpacing(6);
    notesColumn->addWidget(plainLine(mw::tr("Notes"), notesBox));
    auto* notes = new QPlainTextEdit(notesBox);
    notes->setObjectName(QStringLiteral("supplierEditNotes"));
    notes->setTabChangesFocus(true);
    notes->setPlainText(supplierText(source, "notes"));
    // Four lines of text plus 18 px: with a line spacing of 16 px the box is 82 px high.
    notes->setFixedHeight(QFontMetrics(notes->font()).lineSpacing() * 4 + 18);
    notesColumn->addWidget(notes);
    addPart(notesBox, {},
            [notes](Json& body) { body["meta"]["notes"] = notes->toPlainText().trimmed().toStdString(); });

    // Adds nothing to the body: the lambda just refuses the form while a required extra field is
    // missing. The values themselves are stored by fields_->save in saveAll.
    addPart(new CustomFieldsSection(fields_, this), {}, [this](Json&) {
        if (const auto missing = fields_->missingRequiredMessage())
            throw std::invalid_argument(missing->toStdString());
    });
    fields_->load(AppState::instance().api(), savedId_);

    setFormWidth(kSupplierEditorWidth);
    setSave([this](const Json& body) { return saveAll(body); });
    name->edit()->setFocus();
}

SupplierEditor::~SupplierEditor() {
    // Runs before the base class destructors delete the dialog's children, so fields_ can still be
    // reached.
    fields_->dispose();
}

Json SupplierEditor::saveAll(const Json& body) {
    ApiClient& api = AppState::instance().api();
    if (savedId_) {
        api.put("/suppliers/" + std::to_string(*savedId_), body["supplier"]);
    } else {
        const Json reply = api.post("/suppliers", body["supplier"]);
        // value() throws on a reply that is not a map, so such a reply becomes null first and ends
        // in the error below.
        savedId_ = mw::supplierId(reply.is_object() ? reply.value("data", Json()) : Json());
        if (!savedId_)
            throw std::runtime_error("The supplier was stored, but its number did not come back.");
    }
    // The supplier exists from here: when a later step fails, the next Save changes this one
    // instead of adding a second supplier.
    stored_ = true;
    const std::string id = std::to_string(*savedId_);
    const Json reply = api.put("/supplier-accounts/" + id + "/meta", body["meta"]);
    // Extra fields and picture are stored under the supplier's id, so they wait until it is known.
    // If the fields throw, the picture is not sent, but the two earlier steps stay stored.
    fields_->save(api, *savedId_);
    picture_->commit(AppState::instance(), QStringLiteral("supplier"), *savedId_);
    // The caller gets the reply about the account details, not the one about the supplier record.
    return reply;
}

}  // namespace mw
