/*
 * Runs a modal editor for recipe lines on a working copy and returns the usable lines when the
 * user accepts. RecipeEditorState keeps the lines and their typed quantities as two lists of equal
 * length, and the row widgets write back into them by index. Adding or removing a line changes
 * both lists and then rebuilds the rows. Product rows arrive after the editor is set up and supply
 * names and units, so the first drawing can lack them. The typed texts become numbers only at the
 * end, in finish.
 */
#include "screens/backoffice/products/RecipeEditor.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/kit/ProductPicker.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"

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

// None comes back for a product without variants or with a first id that is not an integer, and
// such a product cannot be offered as an ingredient.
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
    // Walks the member lines, because the parameter working has already been moved from. This loop
    // sets up the rule that quantityTexts has one entry per line.
    for (const RecipeLine& line : lines)
        quantityTexts.push_back(recipeQuantityText(line.quantity));
}

std::optional<std::int64_t> RecipeEditorState::offeredVariant(const Json& row) const {
    const Json id = row.value("id", Json());
    // Keeps an item from being an ingredient of itself. A new product has no id yet, so nothing is
    // excluded for it.
    if (ownProductId && id.is_number_integer() && id.get<std::int64_t>() == *ownProductId)
        return std::nullopt;
    return firstVariantId(row);
}

// The pointer leads into productRows, and know may append there and move the rows, so use it
// before the next call to know.
const Json* RecipeEditorState::offering(std::optional<std::int64_t> variantId) const {
    if (!variantId || !productRows.is_array())
        return nullptr;
    // variantId is known to hold a value here, so a row that offers nothing cannot match by
    // comparing none with none.
    for (const Json& row : productRows)
        if (offeredVariant(row) == variantId)
            return &row;
    return nullptr;
}

void RecipeEditorState::know(const Json& row) {
    if (!productRows.is_array())
        productRows = Json::array();
    const Json id = row.value("id", Json());
    // The first row kept for an id stays and a later one is ignored. Rows without an id compare
    // equal as null, so at most one of those is added.
    for (const Json& known : productRows)
        if (known.value("id", Json()) == id)
            return;
    productRows.push_back(row);
}

// Looks through every variant of the known rows, unlike offering, which knows just the first. A
// line on a product's second variant can therefore show its unit while its ingredient stays blank.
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
            // The first match settles the answer, even when that variant has no readable unit
            // name.
            return name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString();
        }
    }
    return {};
}

std::vector<RecipeLine> RecipeEditorState::finish() const {
    std::vector<RecipeLine> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The number comes from the typed text, not from lines[i].quantity, which editing does not
        // update. Text that does not parse counts as 0 and so drops the line.
        const double q = parseMoney(i < quantityTexts.size() ? quantityTexts[i] : QString()).value_or(0.0);
        // Written as !(q > 0) so that a NaN is dropped as well; infinity passes that test and
        // needs the second one. Two lines with the same variant are both kept, not added together.
        if (!lines[i].variantId || !(q > 0) || !std::isfinite(q))
            continue;
        out.push_back(RecipeLine{lines[i].variantId, q});
    }
    return out;
}

QString recipeQuantityText(double quantity) {
    // Leaves the field empty so that its placeholder shows in place of a 0.
    if (quantity == 0)
        return {};
    return numberInputText(quantity);
}

namespace {

// The scrolled column the ingredient lines stand in, above a stretch.
QWidget* recipeRowsHost(QDialog& dialog, QVBoxLayout* layout) {
    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the host follow the width of the scroll area; with the horizontal bar switched off,
    // wider rows would be cut.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumSize(520, 200);
    auto* rowsHost = new QWidget(scroll);
    auto* rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // This stretch has to stay the last item: redraw clears down to it and inserts rows in front
    // of it.
    rows->addStretch();
    scroll->setWidget(rowsHost);
    layout->addWidget(scroll, 1);
    return rowsHost;
}

// The names and units of the lines' ingredients, and whether any product can be one, read
// once the dialog has painted; "Add ingredient" waits for them.
void readRecipeProducts(QDialog& dialog, QPushButton* add, const std::vector<RecipeLine>& lines,
                        RecipeEditorState& state, const std::function<void()>& redraw) {
    // Joins the variant ids with commas, so lines on variants 4 and 9 give "4,9". Lines without an
    // ingredient add nothing.
    std::string lineIds;
    for (const RecipeLine& line : lines)
        if (line.variantId)
            lineIds += (lineIds.empty() ? "" : ",") + std::to_string(*line.variantId);
    ScreenCall::start(
        &dialog, add,
        [lineIds] {
            ApiClient& api = AppState::instance().api();
            Json out{{"lines", Json::array()}};
            // Without ids there is nothing to look up, and "lines" stays the empty array that the
            // second callback loops over.
            if (!lineIds.empty())
                out["lines"] = api.get("/products?variant_ids=" + lineIds).at("data");
            // Two rows tell whether a product other than this one can be offered.
            out["some"] = api.get("/products?limit=2").at("data");
            return out;
        },
        [&state, redraw, add](const Json& read) {
            // The rows are learnt before the redraw, since the rebuilt lines take their names and
            // units from them.
            for (const Json& row : read["lines"])
                state.know(row);
            bool offered = false;
            for (const Json& row : read["some"])
                offered = offered || state.offeredVariant(row).has_value();
            redraw();
            // Adding is possible when at least one of the two rows offers a variant. If one of
            // them is the edited product itself, the other decides.
            add->setEnabled(offered);
        });
}

}  // namespace

std::optional<std::vector<RecipeLine>> showRecipeEditor(const QString& titleName,
                                                        const std::vector<RecipeLine>& lines,
                                                        std::optional<std::int64_t> ownProductId,
                                                        QWidget* parent) {
    // Starts with no known products; until the read delivers them, lines with an ingredient show
    // neither its name nor its unit.
    RecipeEditorState state(Json::array(), lines, ownProductId);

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

    QWidget* rowsHost = recipeRowsHost(dialog, layout);
    // The cast holds because recipeRowsHost gives its host a QVBoxLayout.
    auto* rows = static_cast<QVBoxLayout*>(rowsHost->layout());

    // Rebuilt after every change of the lines and once their products are read; typing only
    // changes the line's text.
    QPushButton* done = nullptr;
    ProductPicker* lastIngredient = nullptr;
    // Declared before it is assigned because its own body refers to it: the remove button of a row
    // calls it again.
    std::function<void()> redraw;
    redraw = [&] {
        // Stops at one item, the closing stretch.
        while (rows->count() > 1) {
            QLayoutItem* item = rows->takeAt(0);
            if (QWidget* w = item->widget()) {
                // deleteLater keeps the widget until control is back in the event loop, so it is
                // hidden first or the old row could still be seen among the new ones. Deleting the
                // layout item does not delete the widget.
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
            auto* ingredient = new ProductPicker(
                [&](const Json& found) -> std::optional<QVariant> {
                    const auto variant = state.offeredVariant(found);
                    return variant ? std::optional<QVariant>(QVariant::fromValue<qlonglong>(*variant))
                                   : std::nullopt;
                },
                row);
            ingredient->setObjectName(QStringLiteral("recipeIngredient"));
            ingredient->setPlaceholderText(mw::tr("Ingredient"));
            // When no known row offers the variant, the picker is left without a choice, but the
            // line keeps its variantId and finish still returns it.
            if (const Json* offered = state.offering(state.lines[i].variantId))
                ingredient->setChosen(QString::fromStdString(offered->value("name", std::string())),
                                      QVariant::fromValue<qlonglong>(*state.lines[i].variantId));
            h->addWidget(ingredient, 3);
            lastIngredient = ingredient;
            // Filled from the typed text, so a rebuild caused by another line does not lose what
            // was entered here.
            auto* quantity = new QLineEdit(state.quantityTexts[i], row);
            quantity->setObjectName(QStringLiteral("recipeQuantity"));
            quantity->setPlaceholderText(mw::tr("Quantity"));
            quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // Each row is handed the button that done points to at this moment, which is why done
            // is assigned before the redraw that follows it.
            NumberField::watch(quantity, done);
            // The index is copied while the state is shared. It fits until a line is removed, and
            // the rebuild then connects new rows with new indexes.
            QObject::connect(quantity, &QLineEdit::textEdited, &dialog,
                             [&, i](const QString& text) { state.quantityTexts[i] = text; });
            h->addWidget(quantity, 1);
            auto* unit = plainLine(state.unitOf(state.lines[i].variantId), row, "recipeUnit");
            unit->setMinimumWidth(48);
            h->addWidget(unit);
            QObject::connect(ingredient, &ProductPicker::chosen, &dialog,
                             [&, i, ingredient, unit](const Json& found) {
                                 // The found row must be known before unitOf is asked, as the unit
                                 // is looked up among the known rows. Changing the label alone
                                 // spares a rebuild, so the other fields keep their cursor.
                                 state.know(found);
                                 state.lines[i].variantId = ingredient->value().toLongLong();
                                 unit->setText(state.unitOf(state.lines[i].variantId));
                             });
            auto* remove = new QToolButton(row);
            remove->setObjectName(QStringLiteral("recipeRemove"));
            remove->setAutoRaise(true);
            onThemeChange(remove, [remove](const Theme& t) {
                remove->setIcon(BackofficeIcons::icon(BackofficeIcons::Cross, 18, t.colors.muted));
            });
            QObject::connect(remove, &QToolButton::clicked, &dialog, [&, i] {
                // Both lists lose the same index, or the quantities would slide onto the wrong
                // ingredients.
                state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(i));
                state.quantityTexts.erase(state.quantityTexts.begin() + static_cast<std::ptrdiff_t>(i));
                // The rebuild is queued because it takes away the very button whose click is being
                // handled. It also renews the indexes: with the second of three lines removed, the
                // third becomes the second.
                QMetaObject::invokeMethod(
                    &dialog, [&] { redraw(); }, Qt::QueuedConnection);
            });
            h->addWidget(remove);
            rows->insertWidget(rows->count() - 1, row);
        }
    };

    auto* add = new QPushButton(mw::tr("Add ingredient"), &dialog);
    add->setObjectName(QStringLiteral("recipeAdd"));
    add->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.primary)); });
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        // A new line needs its empty text at once, since redraw reads quantityTexts for each line.
        // Calling redraw directly works here because this button is not part of the rows.
        state.lines.push_back(RecipeLine{});
        state.quantityTexts.emplace_back();
        redraw();
        // After the redraw this is the picker of the last row, which is the line just added.
        if (lastIngredient)
            lastIngredient->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(add, 0, Qt::AlignLeading);

    readRecipeProducts(dialog, add, lines, state, redraw);

    done = addDialogButtons(&dialog, layout, QStringLiteral("recipe"), mw::tr("Done"));
    redraw();
    QObject::connect(done, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Cancelling gives none, while accepting with no usable line gives an empty list, so a caller
    // can tell "leave the recipe" from "no ingredients".
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return state.finish();
}

}  // namespace mw
