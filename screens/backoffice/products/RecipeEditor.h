#pragma once
// What one portion of an item takes out of stock: a dialog that edits a copy of the item's
// recipe lines and hands the cleaned list back (or nothing on Cancel); it calls no route.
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
    // productRows: the "/products" rows; ownProductId: the edited product (none for a new one).
    RecipeEditorState(Json productRows, std::vector<RecipeLine> lines,
                      std::optional<std::int64_t> ownProductId);

    // The rows that may be ingredients: every other product with a variant, offered through
    // its first variant.
    std::vector<const Json*> candidates() const;
    // The unit name of any product's variant, "" when none matches or it has no unit.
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
std::optional<std::vector<RecipeLine>> showRecipeEditor(const QString& titleName, const Json& productRows,
                                                        const std::vector<RecipeLine>& lines,
                                                        std::optional<std::int64_t> ownProductId,
                                                        QWidget* parent);

}  // namespace mw
