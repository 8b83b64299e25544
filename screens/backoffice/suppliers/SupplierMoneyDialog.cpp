/*
 * Builds the form for a payment or a credit note and posts it to the supplier's account. The
 * creditNote flag decides the title, whether the amount starts filled in, whether a payment method
 * is asked for, and the address of the request. The parts' lambdas write amount, method, reference
 * and note into one flat body, which the save callback sends as it stands.
 */
#include "screens/backoffice/suppliers/SupplierMoneyDialog.h"

#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/InterfaceDirection.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace mw {

namespace {

// A method's name as the drop-down shows it.
QString methodName(const QString& key) {
    if (key == QLatin1String("cash"))
        return mw::tr("Cash");
    if (key == QLatin1String("bank"))
        return mw::tr("Bank");
    if (key == QLatin1String("card"))
        return mw::tr("Card");
    if (key == QLatin1String("mobile_wallet"))
        return mw::tr("Mobile wallet");
    if (key == QLatin1String("cheque"))
        return mw::tr("Cheque");
    // Covers the key "other" as well as a key that has no name here.
    return mw::tr("Other");
}

}  // namespace

const QStringList& SupplierMoneyDialog::methods() {
    // These keys are what is sent; the translated names come from methodName and stay on the
    // screen.
    static const QStringList keys{QStringLiteral("cash"),   QStringLiteral("bank"),
                                  QStringLiteral("card"),   QStringLiteral("mobile_wallet"),
                                  QStringLiteral("cheque"), QStringLiteral("other")};
    return keys;
}

std::optional<double> SupplierMoneyDialog::amountOf(const QString& text) {
    const std::optional<double> amount = parseMoney(text);
    // The finite check is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
    // pass as an amount, and so would infinity. 0 and negative amounts give none.
    if (!amount || !std::isfinite(*amount) || *amount <= 0)
        return std::nullopt;
    return amount;
}

SupplierMoneyDialog::SupplierMoneyDialog(std::int64_t supplierId, bool creditNote, double balance,
                                         QWidget* parent)
    : FormDialog(QStringLiteral("supplierMoney"), creditNote ? mw::tr("Credit note") : mw::tr("Pay supplier"),
                 mw::tr("Save"), parent) {
    auto* amountBox = new QWidget(this);
    auto* amountColumn = new QVBoxLayout(amountBox);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(4);
    auto* amount = new FormField(QStringLiteral("supplierMoneyAmount"), mw::tr("Amount"), amountBox);
    amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(amount->edit(), saveButton());
    // A payment starts with the full balance, so settling the account needs no typing. A credit
    // note starts empty, as its amount does not follow from the balance.
    if (!creditNote)
        amount->edit()->setText(moneyInputText(balance));
    amountColumn->addWidget(amount);
    amountColumn->addWidget(mutedLine(
        mw::tr("We owe") + QStringLiteral(": ") + InterfaceDirection::leftToRightRun(formatMoney(balance)),
        amountBox, "supplierMoneyOwed"));
    addPart(amountBox, {}, [amount](Json& body) {
        // Read again from the text at save time, so a filled-in balance of 0 or less is refused
        // just like a typed one.
        const std::optional<double> value = amountOf(amount->text());
        if (!value)
            throw std::invalid_argument(mw::tr("Enter an amount.").toStdString());
        body["amount"] = *value;
    });

    // A credit note has no such part, so its body carries no "method" key.
    if (!creditNote) {
        auto* methodBox = new QWidget(this);
        auto* methodColumn = new QVBoxLayout(methodBox);
        methodColumn->setContentsMargins(0, 0, 0, 0);
        methodColumn->setSpacing(6);
        methodColumn->addWidget(plainLine(mw::tr("Paid by"), methodBox));
        auto* method = new QComboBox(methodBox);
        method->setObjectName(QStringLiteral("supplierMoneyMethod"));
        // The key travels as the item's data, which keeps the request the same in every interface
        // language.
        for (const QString& key : methods())
            method->addItem(methodName(key), key);
        methodColumn->addWidget(method);
        addPart(methodBox, {}, [method](Json& body) {
            const QString key = method->currentData().toString();
            // currentData is empty when no item is chosen; the payment then counts as cash.
            body["method"] = (key.isEmpty() ? QStringLiteral("cash") : key).toStdString();
        });
    }

    auto* reference = new FormField(QStringLiteral("supplierMoneyReference"),
                                    mw::tr("Reference (cheque or invoice number)"), this);
    addPart(reference, {},
            [reference](Json& body) { body["reference"] = reference->text().trimmed().toStdString(); });
    auto* note = new FormField(QStringLiteral("supplierMoneyNote"), mw::tr("Note"), this);
    addPart(note, {}, [note](Json& body) { body["note"] = note->text().trimmed().toStdString(); });

    setFormWidth(360);
    // For supplier 12 this gives /supplier-accounts/12/payments, or /supplier-accounts/12/credits
    // for a credit note.
    const std::string path =
        "/supplier-accounts/" + std::to_string(supplierId) + (creditNote ? "/credits" : "/payments");
    // The path is copied into the lambda, since the local string is gone once the constructor
    // returns.
    setSave([path](const Json& body) { return AppState::instance().api().post(path, body); });
    amount->edit()->setFocus();
    // With the text selected, the first key typed replaces the filled-in balance.
    amount->edit()->selectAll();
}

}  // namespace mw
