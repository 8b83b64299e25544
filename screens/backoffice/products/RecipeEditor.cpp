#include "screens/backoffice/products/RecipeEditor.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace mw {

namespace {

std::optional<std::int64_t> firstVariantId(const Json& row) {
    const Json variants = row.value("variants", Json());
    if (!variants.is_array() || variants.empty() || !variants[0].value("id", Json()).is_number_integer())
        return std::nullopt;
    return variants[0]["id"].get<std::int64_t>();
}

}  // namespace

RecipeEditorState::RecipeEditorState(Json rows, std::vector<RecipeLine> working,
                                     std::optional<std::int64_t> own)
    : productRows(std::move(rows)), ownProductId(own), lines(std::move(working)) {
    for (const RecipeLine& line : lines)
        quantityTexts.push_back(recipeQuantityText(line.quantity));
}

std::vector<const Json*> RecipeEditorState::candidates() const {
    std::vector<const Json*> out;
    if (!productRows.is_array())
        return out;
    for (const Json& row : productRows) {
        const Json id = row.value("id", Json());
        if (ownProductId && id.is_number_integer() && id.get<std::int64_t>() == *ownProductId)
            continue;
        if (firstVariantId(row))
            out.push_back(&row);
    }
    return out;
}

QString RecipeEditorState::unitOf(std::optional<std::int64_t> variantId) const {
    if (!variantId || !productRows.is_array())
        return {};
    for (const Json& row : productRows) {
        const Json variants = row.value("variants", Json());
        if (!variants.is_array())
            continue;
        for (const Json& v : variants) {
            if (!v.value("id", Json()).is_number_integer() || v["id"].get<std::int64_t>() != *variantId)
                continue;
            const Json uom = v.value("uom", Json());
            const Json name = uom.is_object() ? uom.value("name", Json()) : Json();
            return name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString();
        }
    }
    return {};
}

std::vector<RecipeLine> RecipeEditorState::finish() const {
    std::vector<RecipeLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double q = parseMoney(i < quantityTexts.size() ? quantityTexts[i] : QString()).value_or(0.0);
        if (!lines[i].variantId || !(q > 0) || !std::isfinite(q))
            continue;
        out.push_back(RecipeLine{lines[i].variantId, q});
    }
    return out;
}

QString recipeQuantityText(double quantity) {
    if (quantity == 0)
        return {};
    return numberInputText(quantity);
}

std::optional<std::vector<RecipeLine>> showRecipeEditor(const QString& titleName, const Json& productRows,
                                                        const std::vector<RecipeLine>& lines,
                                                        std::optional<std::int64_t> ownProductId,
                                                        QWidget* parent) {
    RecipeEditorState state(productRows, lines, ownProductId);
    const std::vector<const Json*> candidates = state.candidates();

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("recipeEditorDialog"));
    FocusOrder::follow(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    addDialogHeading(&dialog, layout, mw::tr("Recipe") + QStringLiteral(": ") + titleName,
                     QStringLiteral("recipeTitle"));
    auto* note = mutedLine(mw::tr("What one portion uses from stock. Selling this item takes these out of "
                                  "stock instead of the item itself."),
                           &dialog, "recipeNote");
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumSize(520, 200);
    auto* rowsHost = new QWidget(scroll);
    auto* rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    rows->addStretch();
    scroll->setWidget(rowsHost);
    layout->addWidget(scroll, 1);

    // Rebuilt after every change of the lines; typing only changes the line's text.
    QPushButton* done = nullptr;
    std::function<void()> redraw;
    redraw = [&] {
        while (rows->count() > 1) {
            QLayoutItem* item = rows->takeAt(0);
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        for (std::size_t i = 0; i < state.lines.size(); ++i) {
            auto* row = new QWidget(rowsHost);
            row->setObjectName(QStringLiteral("recipeLine"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            auto* ingredient = new QComboBox(row);
            ingredient->setObjectName(QStringLiteral("recipeIngredient"));
            ingredient->setPlaceholderText(mw::tr("Ingredient"));
            ingredient->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            ingredient->setMinimumContentsLength(12);
            for (const Json* c : candidates)
                ingredient->addItem(QString::fromStdString(c->value("name", std::string())),
                                    QVariant::fromValue<qlonglong>(*firstVariantId(*c)));
            ingredient->setCurrentIndex(
                state.lines[i].variantId
                    ? ingredient->findData(QVariant::fromValue<qlonglong>(*state.lines[i].variantId))
                    : -1);
            h->addWidget(ingredient, 3);
            auto* quantity = new QLineEdit(state.quantityTexts[i], row);
            quantity->setObjectName(QStringLiteral("recipeQuantity"));
            quantity->setPlaceholderText(mw::tr("Quantity"));
            quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            NumberField::watch(quantity, done);
            QObject::connect(quantity, &QLineEdit::textEdited, &dialog,
                             [&, i](const QString& text) { state.quantityTexts[i] = text; });
            h->addWidget(quantity, 1);
            auto* unit = plainLine(state.unitOf(state.lines[i].variantId), row, "recipeUnit");
            unit->setMinimumWidth(48);
            h->addWidget(unit);
            QObject::connect(ingredient, &QComboBox::activated, &dialog, [&, i, ingredient, unit](int index) {
                state.lines[i].variantId = ingredient->itemData(index).toLongLong();
                unit->setText(state.unitOf(state.lines[i].variantId));
            });
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("recipeRemove"));
            remove->setAutoRaise(true);
            onThemeChange(remove, [remove](const Theme& t) {
                remove->setIcon(BackofficeIcons::icon(BackofficeIcons::Cross, 18, t.colors.muted));
            });
            QObject::connect(remove, &QToolButton::clicked, &dialog, [&, i] {
                state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(i));
                state.quantityTexts.erase(state.quantityTexts.begin() + static_cast<std::ptrdiff_t>(i));
                QMetaObject::invokeMethod(
                    &dialog, [&] { redraw(); }, Qt::QueuedConnection);
            });
            h->addWidget(remove);
            rows->insertWidget(rows->count() - 1, row);
        }
    };
    redraw();

    auto* add = new QPushButton(mw::tr("Add ingredient"), &dialog);
    add->setObjectName(QStringLiteral("recipeAdd"));
    add->setProperty("variant", QStringLiteral("outlined"));
    add->setEnabled(!candidates.empty());
    onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.primary)); });
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        state.lines.push_back(RecipeLine{});
        state.quantityTexts.emplace_back();
        redraw();
    });
    layout->addWidget(add, 0, Qt::AlignLeading);

    done = addDialogButtons(&dialog, layout, QStringLiteral("recipe"), mw::tr("Done"));
    for (QLineEdit* quantity : rowsHost->findChildren<QLineEdit*>(QStringLiteral("recipeQuantity")))
        NumberField::watch(quantity, done);
    QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return state.finish();
}

}  // namespace mw
