#pragma once
// The pieces the settings page and its panels share: a switch row with its title and
// subtitle, a grey note, a bold group heading, a save button with its icon and a row that
// puts widgets side by side.
#include "core/values/Json.h"

#include <QString>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QVariant;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mw {

// A switch with a title and a grey subtitle under it; name is the switch's objectName.
QCheckBox* addSwitchRow(QWidget* parent, const QString& name, const QString& title, const QString& subtitle);
// Small grey text that wraps, shown as plain text.
QLabel* greyNote(const QString& text, QWidget* parent, const QString& name = QString());
// A bold grey heading over a group of rows.
QLabel* groupHeading(const QString& text, QWidget* parent);
// A filled button with the save icon, as wide as its text.
QPushButton* saveButton(const QString& text, const QString& name, QWidget* parent);
// The widgets side by side with 12 between them, each with its share of the width.
QWidget* sideBySide(QWidget* parent, std::initializer_list<QWidget*> widgets,
                    std::initializer_list<int> shares = {});
// A widget that keeps the button at the leading end of its own row.
QWidget* leadingRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

// A drop-down with its label over it; the drop-down gets the name and fills the width, less
// the room of a button that acts on it (optional), which stands level with it on its line.
QWidget* labelledDropDown(const QString& label, QComboBox* combo, const QString& name, QWidget* parent,
                          QWidget* besideIt = nullptr);
// Selects the entry holding the value (none when no entry holds it), telling nobody.
void selectData(QComboBox* combo, const QVariant& value);
// The text under the key of a JSON map; the fallback when it is missing or not a text.
QString textAt(const Json& map, const char* key, const QString& fallback = QString());

// Takes every item out of the layout; its widgets are hidden at once and deleted later.
void clearLayout(QLayout* layout);
// A small modal question: the title, the text (plain), Cancel and the confirming button (red
// when danger). name is the dialog's objectName and the stem of its buttons and text.
bool askToConfirm(QWidget* parent, const QString& name, const QString& title, const QString& text,
                  const QString& okLabel, bool danger = false);

// "%" drawn at the trailing end inside the field.
void addPercentSuffix(QLineEdit* edit);

// An app setting's text from the "data" map of GET /app-settings; empty when it is missing.
QString settingText(const Json& settings, const char* key);
// A stored number as a field shows it: empty for missing, not a number or 0, else its
// shortest form with the shop's decimal separator ("10", "0.05").
QString storedNumberText(const Json& settings, const char* key);
// A typed number as it is stored: above 0 its real form ("10.0", "0.5"), else empty, which
// removes the setting.
std::string numberToStore(const QString& typed);

}  // namespace mw
