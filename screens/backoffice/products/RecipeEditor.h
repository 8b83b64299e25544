#pragma once
// What one portion of an item takes out of stock: a dialog that edits a copy of the item's
// recipe lines and hands the cleaned list back (or nothing on Cancel). It writes nothing: it
// reads the products of its lines as it opens and finds ingredients as the user types, never
// the whole catalogue.
#include "core/values/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace mw {

struct RecipeLine {
    std::optional<std::int64_t> variantId;
    double quantity = 0;
    bool operator==(const RecipeLine&) const = default;
};

struct RecipeEditorState {
    // productRows: "/products" rows known so far (the lines' products, the ingredients chosen);
    // ownProductId: the edited product (none for a new one).
    RecipeEditorState(Json productRows, std::vector<RecipeLine> lines,
                      std::optional<std::int64_t> ownProductId);

    // The variant a "/products" row is offered through as an ingredient: the first variant of
    // any other product; none for the product itself or a product without variants.
    std::optional<std::int64_t> offeredVariant(const Json& row) const;
    // The known row that offers the variant, or null (a product's second variant is offered by
    // none: its line shows no ingredient chosen).
    const Json* offering(std::optional<std::int64_t> variantId) const;
    // Keeps a row of "/products" for the names and units it knows.
    void know(const Json& row);
    // The unit name of any known product's variant, "" when none matches or it has no unit.
    QString unitOf(std::optional<std::int64_t> variantId) const;
    // The working lines read back: quantities through the money reader, lines without an
    // ingredient or with nothing above 0 dropped.
    std::vector<RecipeLine> finish() const;

    Json productRows;
    std::optional<std::int64_t> ownProductId;
    std::vector<RecipeLine> lines;       // the working copies
    std::vector<QString> quantityTexts;  // one per working line, as typed
};

// The quantity as the editor first shows it: whole numbers without decimals, others in their
// shortest form with the shop's decimal mark, nothing for 0.
QString recipeQuantityText(double quantity);

// Shows the editor over parent; the finished list, or none when cancelled.
std::optional<std::vector<RecipeLine>> showRecipeEditor(const QString& titleName,
                                                        const std::vector<RecipeLine>& lines,
                                                        std::optional<std::int64_t> ownProductId,
                                                        QWidget* parent);

}  // namespace mw
