/*
 * Holds the English words of the manual as one static table, with no keys, section kinds or
 * picture names in it. ManualTables takes the table, joins it by position with its fixed list of
 * shapes and turns the strings into the topics that the index, the search and the topic view use.
 * What a string becomes, such as a tip or a caption, is therefore decided by its place and not by
 * anything written here.
 */
#include "app/manual/ManualTopicText.h"

// The manual in English.

namespace mw {

// An entry is the group, the title and then one inner list for each section. Steps have one string
// per step in their list; the other kinds have a single string. The first topic shows the pattern:
// its shape is a paragraph, three steps, a picture, a paragraph, a picture and a tip, so it has
// six lists with 1, 3, 1, 1, 1 and 1 strings. The third list, "The sign-in screen.", is thus the
// caption of the "login" picture. An extra string or list makes the build throw.
const std::vector<ManualTopicText>& manualTextEn() {
    // Neighbouring literals without a comma between them are one string, which is how long
    // sentences run over several rows; the blank at the end of a row is needed to keep two words
    // apart. A comma starts a new string. Dropping the one after "Press Add product." would join
    // two steps and leave three where the shape asks for four. Topics of one group stand together
    // and spell its name alike, because the index starts a new heading whenever the name changes:
    // here 2, 3, 3, 3 and 3 topics under five headings.
    static const std::vector<ManualTopicText> topics{
        {"Basics",
         "Getting started",
         {{"Mirrowen keeps all of the shop's data on this computer, in the folder \"shop-data\" beside the "
           "program. "
           "The database is encrypted, and its key is protected for your user account on this computer."},
          {"On the first start, enter the shop's name, your country and the owner's account, then choose the "
           "kind of business.",
           "Sign in with your user name and password. Mirrowen remembers you until you log out.",
           "Choose a section in the side rail. In a narrow window the sections sit in the bar at the "
           "bottom."},
          {"The sign-in screen."},
          {"The top bar shows where you are, the Go to box (Ctrl+K) for jumping anywhere, whether your till "
           "is open, "
           "the light and dark switch, and Log out."},
          {"Press Ctrl+K to jump to any screen."},
          {"Press F1 at any time to open this manual in the program's language."}}},
        {"Basics",
         "The dashboard",
         {{"The dashboard is the first screen after sign-in. It shows today's sales, the money taken and "
           "what needs attention."},
          {"Today at a glance."},
          {"Tap a row under Needs attention to go straight to the screen that deals with it, such as low "
           "stock in Inventory."}}},
        {"Selling",
         "Selling at the checkout",
         {{"The checkout is where you sell. Open the till with the cash in the drawer before the first sale "
           "of your shift."},
          {"Scan a barcode or search for a product, and tap it to add it to the sale.",
           "Change a line's quantity with the plus and minus buttons, or type it.",
           "Choose a customer when the sale goes on their account or earns loyalty points.",
           "Press Pay, take the money and finish the sale.",
           "Print or share the receipt if the customer wants one."},
          {"A sale with two items, ready to pay."},
          {"Weighed items ask for the weight, items with serial numbers ask for the number, and items with "
           "options ask you to choose them."},
          {"You can hold a sale and take it back later, give a discount within your limit, split the payment "
           "or save the sale as a quotation."},
          {"At the end of your shift, close the till and count the cash. Mirrowen shows what the drawer "
           "should hold."}}},
        {"Selling",
         "Taking payment",
         {{"Press Pay to open the payment sheet.",
           "Choose the method: cash, card, mobile money or a gift card.",
           "For cash, type the amount given; the change shows at once.", "Press Finish to record the sale."},
          {"The payment sheet."},
          {"A gift card pays from its balance; its code is checked before the sale is finished."},
          {"The prices at the checkout include tax when the shop's prices are set to include it in "
           "Settings."}}},
        {"Selling",
         "Sales history and returns",
         {{"Sales History lists every sale, newest first, with its receipt number, customer and total."},
          {"Sales History."},
          {"Find the sale by its number, date or customer.", "Open it and press Return.",
           "Choose the items and quantities that come back, then confirm the refund."},
          {"To check a warranty, search for the item's serial number: the sale it came from opens."}}},
        {"Stock and buying",
         "Products, categories and units",
         {{"Inventory holds your products with their prices, stock, categories and units."},
          {"The product list."},
          {"Press Add product.", "Enter the name, price and barcode, and choose the category and unit.",
           "Add a photo and the vendor that makes it, if you like.",
           "Save. The product can be sold at once."},
          {"Filter the list by category or stock level, and print barcode labels for the shelf."},
          {"Extra product features such as batches, serial numbers or options are switched on in Settings."},
          {"A unit conversion lets you buy by the box and sell by the piece."}}},
        {"Stock and buying",
         "Suppliers and vendors: not the same thing",
         {{"A supplier is the business you buy from and pay."},
          {"A vendor is the maker or brand of a product."},
          {"One supplier can deliver the products of many vendors, so Mirrowen keeps the two apart."},
          {"Suppliers, with what you owe each one."},
          {"Open Suppliers and press Add supplier.", "Enter the name and contact details.",
           "Record a payment when you pay a bill.",
           "Open a supplier to see its ledger of bills and payments."},
          {"Vendors (makers and brands)."}}},
        {"Stock and buying",
         "Purchasing and receiving stock",
         {{"Open Purchasing and press New order.", "Choose the supplier and add the products and quantities.",
           "Send the order to the supplier.",
           "When the goods arrive, press Receive and enter what came, with batch and expiry dates where "
           "needed."},
          {"Purchase orders."},
          {"Receiving adds the stock and the supplier's bill. The low stock list suggests what to order "
           "next."}}},
        {"People and money",
         "Customers",
         {{"Customers keeps the people you sell to, with their phone numbers, balances and loyalty points."},
          {"Customers."},
          {"Press Add customer and enter the name and phone number.",
           "Set the type to wholesale to give wholesale prices.",
           "Sell on credit by choosing the customer at the checkout.",
           "Record a payment when the customer pays off their balance."}}},
        {"People and money",
         "Reports",
         {{"Reports show sales, stock, profit and staff figures for the dates you choose."},
          {"Reports."},
          {"Choose a report tab.", "Pick the date range.", "Press Export to save the report as a file."},
          {"Record expenses such as rent and wages so that the profit and loss is complete."}}},
        {"People and money",
         "Staff, roles and permissions",
         {{"Everyone who uses the till should have their own account, so that every sale shows who made it."},
          {"Staff."},
          {"Open Users and press Add user.", "Enter the name, user name and password, and choose a role.",
           "Edit a role and tick what it may do in the permission grid.",
           "Set the largest discount the role may give."},
          {"The permission grid for a role."},
          {"Only an owner can make another owner. Always keep one owner account you can sign in with."}}},
        {"Setup",
         "Settings",
         {{"Settings holds the shop's details and how Mirrowen behaves."},
          {"Settings."},
          {"Enter the shop's name, address and logo in the shop profile.",
           "Switch on the features you need and off the ones you don't.",
           "Set the selling rules, such as tax and discounts.", "Choose the receipt printer.",
           "Choose the language of the program."},
          {"Features can be switched on and off."},
          {"Switching a feature off only hides it; no data is deleted."}}},
        {"Setup",
         "Restaurants and cafes",
         {{"For a restaurant or cafe, switch on tables, options and the kitchen in Settings."},
          {"Add your dining tables.", "Add option groups, such as size or extra toppings, to your products.",
           "Open a bill for a table and send the order; a kitchen ticket prints.",
           "Add the service charge and take payment when the guests leave."},
          {"Recipes take the ingredients out of stock each time a dish is sold."}}},
        {"Setup",
         "Backups and troubleshooting",
         {{"Mirrowen makes encrypted backups automatically, in the folder \"backups\" inside \"shop-data\"."},
          {"A backup on the same computer is lost with a broken disk. Copy your backups to a USB stick or "
           "another computer regularly."},
          {"You can also back up at any time and restore a backup in Settings. A restore takes effect at the "
           "next start, "
           "after a safety copy of the current data is made."},
          {"Open Settings and choose Backups.", "Press Back up now to make a backup.",
           "To restore, choose a backup and press Restore.", "Start Mirrowen again to finish the restore."},
          {"Can't find something? Type a word in the search box above the topics to search the whole "
           "manual."}}},
    };
    // The table is made on the first call and the same one is returned each time. Titles,
    // paragraphs, steps and captions are also what the search reads, so rewording a sentence
    // changes what can be found: "quotation" leads to the checkout topic through a single sentence
    // there. Group names are left out of the search. The strings are read as UTF-8, so a letter
    // outside ASCII needs this source to be saved in that encoding.
    return topics;
}

}  // namespace mw
