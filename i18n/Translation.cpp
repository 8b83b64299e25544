/*
 * Turns English source texts into the current language and fills their {name} placeholders. The tr
 * overloads, trIn and trCount end in translated(), which asks TranslationTables for the key and
 * keeps the English text when nothing is found. The language is read from CurrentLanguage on each
 * call, so a change affects later calls and leaves strings already returned as they are.
 */
#include "i18n/Translation.h"

#include "core/values/NumberText.h"
#include "i18n/CurrentLanguage.h"
#include "i18n/TranslationTables.h"

#include <cmath>

namespace mw {

QString placeholderText(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Handled before dump(), which writes NaN and the infinities as null.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return std::isnan(d) ? QStringLiteral("NaN")
                   : d > 0       ? QStringLiteral("Infinity")
                                 : QStringLiteral("-Infinity");
        return QString::fromStdString(realText(d));  // shortest form that reads back
    }
    // Integers, booleans, null and nested values take their JSON text: 30 gives "30", true gives
    // "true".
    return QString::fromStdString(value.dump());
}

namespace {

// The translation of what the tables hold under key, english without one, its values put in.
QString translated(const QString& key, const QString& english, const Json& values) {
    const QString language = CurrentLanguage::instance().code();
    QString result = english;
    if (language != QStringLiteral("en")) {
        if (const QString* found = TranslationTables::instance().find(language, key))
            result = *found;
    }
    // Values that are not an object, such as the default null, fill nothing. Otherwise each key
    // replaces all its occurrences in the text as it stands after the keys before it.
    if (values.is_object()) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QString placeholder =
                QLatin1Char('{') + QString::fromStdString(it.key()) + QLatin1Char('}');
            result.replace(placeholder, placeholderText(it.value()));
        }
    }
    return result;
}

}  // namespace

QString tr(const QString& text, const Json& values) {
    return translated(text, text, values);
}

QString contextKey(const QString& context, const QString& text) {
    // U+0004 keeps the key apart from the plain text, so "off" in the context "discount" and a
    // bare "off" are separate entries.
    return context + QChar(4) + text;
}

QString trIn(const char* context, const char* text, const Json& values) {
    const QString english = QString::fromUtf8(text);
    // The English text goes along beside the key; without a row the reader would otherwise see the
    // context and the separator too.
    return translated(contextKey(QString::fromUtf8(context), english), english, values);
}

QString tr(const char* text, const Json& values) {
    return tr(QString::fromUtf8(text), values);
}

bool takesSingular(const QString& language, long long n) {
    if (language == QStringLiteral("hi") || language == QStringLiteral("bn"))
        return n == 0 || n == 1;
    return n == 1;
}

QString trCount(long long n, const char* one, const char* other, const Json& values) {
    Json all = Json::object();
    all["n"] = n;
    // Merged after the count, so a caller's own "n" replaces what is shown while the number still
    // picks the form: 1200 with "n" given as "1,200" reads "1,200 items".
    if (values.is_object())
        all.update(values);
    return tr(takesSingular(currentLanguageCode(), n) ? one : other, all);
}

const std::vector<LanguageInfo>& supportedLanguages() {
    // English must stay first, because languageByCode() falls back on front(). The list is built
    // once, so references into it stay valid.
    static const std::vector<LanguageInfo> languages{
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), false},
        {QStringLiteral("ur"), QStringLiteral("Urdu"), QString::fromUtf8("اردو"), true},
        {QStringLiteral("hi"), QStringLiteral("Hindi"), QString::fromUtf8("हिन्दी"), false},
        {QStringLiteral("bn"), QStringLiteral("Bengali"), QString::fromUtf8("বাংলা"), false},
        {QStringLiteral("es"), QStringLiteral("Spanish"), QString::fromUtf8("Español"), false},
    };
    return languages;
}

const LanguageInfo& languageByCode(const QString& code) {
    for (const auto& language : supportedLanguages()) {
        if (language.code == code)
            return language;
    }
    return supportedLanguages().front();
}

void applyUiLanguage(const QString& code) {
    // Goes through the list first, so an unsupported code such as "fr" is stored as "en".
    CurrentLanguage::instance().set(languageByCode(code).code);
}

QString currentLanguageCode() {
    return CurrentLanguage::instance().code();
}

const LanguageInfo& currentLanguageInfo() {
    return languageByCode(currentLanguageCode());
}

}  // namespace mw
