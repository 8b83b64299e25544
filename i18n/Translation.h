#pragma once
// Interface texts in the current language.
//
// RULE: always call our translation as mw::tr(...), qualified, also inside namespace mw.
// Inside any QObject subclass an unqualified tr(...) binds to QObject::tr, Qt's own
// translator, which knows none of our tables and silently returns the English text.
//
// Texts are written in code as their English source and looked up exactly (case counts).
// Placeholders are named in braces, "{name}", "{n}", filled from a JSON object in its own
// order: mw::tr("Last {n} days", {{"n", 30}}). Placeholders without a value stay as they are.
#include "core/values/Json.h"
#include "i18n/LanguageInfo.h"

#include <QString>

#include <vector>

namespace mw {

QString tr(const char* text, const Json& values = Json());
QString tr(const QString& text, const Json& values = Json());
// A text with more than one meaning, looked up in the meaning it has where it is shown: the
// "off" of "20% off" is mw::trIn("discount", "off"), the "off" of a switch is
// mw::trIn("switched off", "off"). Without a row it reads as the English text.
QString trIn(const char* context, const char* text, const Json& values = Json());
// The key under which the tables hold a text in a context.
QString contextKey(const QString& context, const QString& text);
// A count in the form the current language gives it: mw::trCount(n, "{n} item", "{n} items").
// Each form is a text of its own in the tables; "{n}" takes the count, then the values.
QString trCount(long long n, const char* one, const char* other, const Json& values = Json());
// Whether a language puts this count in its "one" form (English "1 item"; Hindi and Bengali
// also say "0" in that form).
bool takesSingular(const QString& language, long long n);

// English, Urdu, Hindi, Bengali, Spanish, in that order.
const std::vector<LanguageInfo>& supportedLanguages();
// The language of the code; English for any code not in the list, the empty one included.
const LanguageInfo& languageByCode(const QString& code);
// Makes languageByCode(code) current; tells the listeners of CurrentLanguage on a change.
void applyUiLanguage(const QString& code);
QString currentLanguageCode();
const LanguageInfo& currentLanguageInfo();

// The text form a placeholder value takes: an integer as its digits, a real number with at
// least one decimal (30.0 -> "30.0"), a text as itself.
QString placeholderText(const Json& value);

}  // namespace mw
