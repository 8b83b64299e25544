// Every interface text has a translation in every language: the texts the source passes to
// mw::tr and mw::trCount (read from the tree as it is when the test runs), and the label
// tables whose texts reach mw::tr only at run time.
#include "app/frame/NavigationFrame.h"
#include "app/kit/BackendText.h"
#include "core/api/settings/BusinessPresets.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "i18n/TranslationTables.h"
#include "output/invoice/InvoicePdf.h"
#include "screens/backoffice/products/StockAdjustDialog.h"
#include "screens/backoffice/purchasing/PurchaseOrderCardDelegate.h"
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/payment/PaymentDialogState.h"
#include "screens/reports/dashboard/DashboardScreenState.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/reports/ActivityReportState.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/support/KnownFindings.h"
#include "support/QtTestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// The source with its comments blanked out, so examples in comments are not taken for texts.
std::string withoutComments(const std::string& src) {
    std::string out = src;
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (c == 'R' && i + 1 < out.size() && out[i + 1] == '"' &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_'))) {
            const std::size_t open = out.find('(', i + 2);
            const std::string close = ")" + out.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = out.find(close, open);
            i = end == std::string::npos ? out.size() : end + close.size();
        } else if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\')
                    ++i;
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        } else {
            ++i;
        }
    }
    return out;
}

// Where the literal whose opening quote is at `open` ends: the index of its closing quote.
std::size_t literalEnd(const std::string& src, std::size_t open) {
    std::size_t i = open + 1;
    for (; i < src.size() && src[i] != src[open]; ++i)
        if (src[i] == '\\')
            ++i;
    return i;
}

// The arguments of the call whose "(" is at `open`, split at their top-level commas.
std::vector<std::string> callArguments(const std::string& src, std::size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(src, i);
            args.back() += src.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[')
            ++depth;
        if ((c == ')' || c == '}' || c == ']') && depth-- == 0)
            break;
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    return args;
}

// The string literals of an argument, adjacent ones joined as the compiler joins them.
std::vector<QString> literalsOf(const std::string& arg) {
    std::vector<QString> texts;
    bool joining = false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] == '\'') {
            for (++i; i < arg.size() && arg[i] != '\''; ++i)
                if (arg[i] == '\\')
                    ++i;
            joining = false;
            continue;
        }
        if (arg[i] != '"') {
            if (!std::isspace(static_cast<unsigned char>(arg[i])))
                joining = false;
            continue;
        }
        std::string text;
        for (++i; i < arg.size() && arg[i] != '"'; ++i) {
            if (arg[i] == '\\' && i + 1 < arg.size()) {
                const char e = arg[++i];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                text += arg[i];
            }
        }
        if (joining)
            texts.back() += QString::fromUtf8(text);
        else
            texts.push_back(QString::fromUtf8(text));
        joining = true;
    }
    return texts;
}

// The texts of the code's translation calls: mw::tr's text, or mw::trCount's two forms.
void addTextsOf(const std::string& code, const QString& where, std::map<QString, QString>& found) {
    for (const auto& [call, firstText] : {std::pair{"mw::tr(", 0}, std::pair{"mw::trCount(", 1}}) {
        const std::string name = call;
        for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
            const auto args = callArguments(code, at + name.size() - 1);
            for (int a = firstText; a < static_cast<int>(args.size()) && a <= firstText * 2; ++a)
                for (const QString& text : literalsOf(args[a]))
                    found.emplace(text, where);
        }
    }
}

// The texts of the code's translations in a context, mw::trIn(context, text), by their key.
void addContextTextsOf(const std::string& code, const QString& where, std::map<QString, QString>& found) {
    const std::string name = "mw::trIn(";
    for (std::size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        const auto args = callArguments(code, at + name.size() - 1);
        if (args.size() < 2)
            continue;
        const auto contexts = literalsOf(args[0]);
        for (const QString& text : literalsOf(args[1]))
            found.emplace(mw::contextKey(contexts.empty() ? QString() : contexts.front(), text), where);
    }
}

// English texts used in two roles, each of which needs its own words in some language: each is
// always shown in a context (mw::trIn), never on its own.
const std::map<QString, std::vector<QString>>& textsWithTwoMeanings() {
    static const std::map<QString, std::vector<QString>> texts{
        {QStringLiteral("off"), {QStringLiteral("discount"), QStringLiteral("switched off")}},
        {QStringLiteral("OK"), {QStringLiteral("button"), QStringLiteral("stock status")}},
        {QStringLiteral("Open"), {QStringLiteral("verb"), QStringLiteral("till state")}},
    };
    return texts;
}

bool isTableFile(const QString& path) {
    return path.endsWith(QStringLiteral("TranslationRows.cpp")) ||
           path.endsWith(QStringLiteral("TranslationRowData.cpp")) ||
           path.endsWith(QStringLiteral("TranslationFixedMapData.cpp"));
}

// Texts that tables hold and the screens translate where they show them.
std::map<QString, QString> textsOfLabelTables() {
    std::map<QString, QString> found;
    for (const auto& section : mw::NavigationFrame::sectionList()) {
        found.emplace(section.key, QStringLiteral("navigation sections"));
        if (section.groupCaption)
            found.emplace(*section.groupCaption, QStringLiteral("navigation captions"));
    }
    mw::applyUiLanguage(QStringLiteral("en"));
    for (const auto& method : mw::paymentMethods(true))
        found.emplace(QString::fromUtf8(method.label), QStringLiteral("payment dialog's methods"));
    // A key without a name of its own is shown as it stands.
    for (const char* key : {"cash", "card", "mobile_wallet", "store_credit", "loyalty_points", "gift_card"})
        found.emplace(mw::paymentMethodLabel(QString::fromLatin1(key)),
                      QStringLiteral("payment method names"));
    for (const auto& preset : mw::businessPresets()) {
        found.emplace(QString::fromStdString(preset.label), QStringLiteral("business types"));
        found.emplace(QString::fromStdString(preset.description), QStringLiteral("business types"));
    }
    found.emplace(mw::InvoiceOptions().title, QStringLiteral("invoice title"));
    for (const QString& reason : mw::ReturnDialog::reasons())
        found.emplace(reason, QStringLiteral("return reasons"));
    for (const QString& reason : mw::stockAdjustReasons())
        found.emplace(reason, QStringLiteral("stock correction reasons"));
    // An action this version has no phrase for reads as the generic one.
    const QStringList actions = mw::ActivityReportState::knownActions() << QStringLiteral("made.up");
    for (const QString& action : actions)
        found.emplace(mw::ActivityReportState::actionLabel(action), QStringLiteral("activity log actions"));
    return found;
}

// Whether a literal reads as words: two letters in a row, and a space or a capital first
// ("Save changes", "Total"), not an object name ("tillXReport") or a format ("yyyy-MM-dd").
bool readsAsWords(const QString& text) {
    if (text.startsWith(QLatin1Char('<')))
        return false;  // markup around texts that come from elsewhere
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}"));
    return text.contains(letters) && (text.contains(QLatin1Char(' ')) || text.front().isUpper());
}

// The same code with its "\u2713"-style escapes taken out, so a symbol is not read as letters.
std::string withoutUnicodeEscapes(std::string code) {
    static const std::regex escape(R"(\\u[0-9A-Fa-f]{4})");
    return std::regex_replace(code, escape, "");
}

// The rest of the statement that starts at `at`, up to its ";".
std::string statementAt(const std::string& code, std::size_t at) {
    return code.substr(at, code.find(';', at) - at);
}

// The texts an argument may give: each side of a choice ("a ? x : y"), else the argument.
std::vector<std::string> choicesOf(const std::string& arg) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const char c = arg[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(arg, i);
            parts.back() += arg.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[')
            ++depth;
        if (c == ')' || c == '}' || c == ']')
            --depth;
        if (depth == 0 && (arg.compare(i, 3, " ? ") == 0 || arg.compare(i, 3, " : ") == 0)) {
            parts.emplace_back();
            i += 2;
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// Whether the code starts with a plain literal: a text in English that no table looks up.
bool startsWithPlainLiteral(std::string code) {
    code.erase(0, code.find_first_not_of(" \t\n"));
    return code.starts_with('"') || code.starts_with("QStringLiteral(\"") ||
           code.starts_with("QString::fromUtf8(\"") || code.starts_with("QLatin1String(\"") ||
           code.starts_with("QString(\"");
}

// Where a text a person reads is given: the argument of a call (and, where that argument is a
// braced list, the item of it), or the value given to a member.
struct TextPlace {
    std::string call;
    int argument = 0;
    int item = -1;  // the item of a braced argument; -1 for the argument itself
};

// Calls and members that take a text a person reads, given as a plain literal instead of
// through mw::tr: "file: call text".
QStringList plainTextsIn(const std::string& code, const QString& where) {
    // The program's name and a key's name read the same in every language.
    static const std::set<QString> sameInEveryLanguage{QStringLiteral("Mirrowen"), QStringLiteral("Ctrl K")};
    static const std::vector<TextPlace> places{
        {"setText("},
        {"setWindowTitle("},
        {"setPlaceholderText("},
        {"setToolTip("},
        {"setAccessibleName("},
        {"setStatusTip("},
        {"new QLabel("},
        {"new QPushButton("},
        {"new QCheckBox("},
        {"new QRadioButton("},
        {"new QGroupBox("},
        {"new Pill("},
        {"setTitle("},
        // A list page's error line, its empty state, a pill, a passing message.
        {"setViews("},
        {"setListSource(", 2, 1},
        {"setListSource(", 2, 2},
        {"new EmptyStateView(", 1},
        {"new EmptyStateView(", 2},
        {"new EmptyStateView(", 3},
        {"new TonePill("},
        // A form dialog's title.
        {": FormDialog(", 1},
        {"SnackBar::show(", 1},
        {"showMessage("}};
    // Members that hold a shown text, given one as "member = text;".
    static const std::vector<std::string> members{".failedText", ".emptyTitle", ".emptyMessage", ".pill"};
    QStringList found;
    const auto check = [&](const std::string& given, const std::string& call) {
        for (const std::string& first : choicesOf(given)) {
            if (!startsWithPlainLiteral(first))
                continue;
            const QString text = literalsOf(withoutUnicodeEscapes(first)).front();
            if (readsAsWords(text) && !sameInEveryLanguage.contains(text))
                found << QStringLiteral("%1: %2\"%3\"").arg(where, QString::fromStdString(call), text);
        }
    };
    for (const TextPlace& place : places) {
        for (std::size_t at = code.find(place.call); at != std::string::npos;
             at = code.find(place.call, at + 1)) {
            const auto args = callArguments(code, at + place.call.size() - 1);
            if (place.argument >= static_cast<int>(args.size()))
                continue;
            std::string arg = args[static_cast<std::size_t>(place.argument)];
            if (place.item >= 0) {
                const std::size_t brace = arg.find_first_not_of(" \t\n");
                if (brace == std::string::npos || arg[brace] != '{')
                    continue;
                const auto items = callArguments(arg, brace);
                if (place.item >= static_cast<int>(items.size()))
                    continue;
                arg = items[static_cast<std::size_t>(place.item)];
            }
            check(arg, place.call);
        }
    }
    for (const std::string& member : members) {
        const std::string assign = member + " = ";
        for (std::size_t at = code.find(assign); at != std::string::npos; at = code.find(assign, at + 1))
            check(statementAt(code, at + assign.size()), assign);
    }
    // A file's named text ("const QString kNoRole = ...") stands for its texts wherever it is shown.
    static const std::regex named(R"(const QString (k\w+) = )");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), named); it != std::sregex_iterator(); ++it)
        check(statementAt(code, static_cast<std::size_t>(it->position(0) + it->length(0))),
              (*it)[1].str() + " = ");
    return found;
}

// Where the call whose "(" is at `open` ends: the index of its ")".
std::size_t callEnd(const std::string& src, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            for (++i; i < src.size() && src[i] != c; ++i)
                if (src[i] == '\\')
                    ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return src.size();
}

// Translations put side by side with a blank between, "mw::tr(\"Add\") + ' ' + mw::tr(...)":
// the sentence keeps the English order of its words in every language. "file: code".
QStringList joinedTranslationsIn(const std::string& code, const QString& where) {
    static const std::regex blankThenTr(
        R"(^\s*\+\s*(QLatin1Char\(' '\)|QChar\(' '\)|QStringLiteral\(" "\)|QString\(" "\)|" "|u" "_s)\s*\+\s*mw::tr(Count)?\()");
    QStringList found;
    for (const std::string call : {"mw::tr(", "mw::trCount("}) {
        for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            const std::size_t end = callEnd(code, at + call.size() - 1);
            std::smatch m;
            const std::string after = code.substr(end + 1, 80);
            if (std::regex_search(after, m, blankThenTr)) {
                std::string shownCode = code.substr(at, end + 1 - at + static_cast<std::size_t>(m.length(0)));
                std::replace(shownCode.begin(), shownCode.end(), '\n', ' ');
                found << QStringLiteral("%1: %2").arg(where, QString::fromStdString(shownCode).simplified());
            }
        }
    }
    return found;
}

// Every screen, document and shared part, each file's code with its comments blanked out.
std::vector<std::pair<QString, std::string>> programSources() {
    std::vector<std::pair<QString, std::string>> sources;
    const QString root = QStringLiteral(MIRROWEN_SOURCE_DIR);
    for (const char* folder : {"app", "documents", "screens", "program", "output", "i18n"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isTableFile(path))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            sources.emplace_back(path.mid(root.size() + 1), withoutComments(file.readAll().toStdString()));
        }
    }
    return sources;
}

// Each text the source hands to the translation, with the first file that does.
std::map<QString, QString> textsInTheSource() {
    std::map<QString, QString> found;
    for (const auto& [path, code] : programSources()) {
        addTextsOf(code, path, found);
        addContextTextsOf(code, path, found);
    }
    return found;
}

// The backend's sources, each file's code with its comments blanked out.
std::vector<std::pair<QString, std::string>> backendSources() {
    std::vector<std::pair<QString, std::string>> sources;
    const QString root = QStringLiteral(MIRROWEN_SOURCE_DIR);
    for (const char* folder : {"backend", "core/api"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                sources.emplace_back(path.mid(root.size() + 1),
                                     withoutComments(file.readAll().toStdString()));
        }
    }
    return sources;
}

// The parts of an expression joined by a top-level "+".
std::vector<std::string> sumParts(const std::string& expr) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (std::size_t i = 0; i < expr.size(); ++i) {
        const char c = expr[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(expr, i);
            parts.back() += expr.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[')
            ++depth;
        if (c == ')' || c == '}' || c == ']')
            --depth;
        if (c == '+' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The sentence an expression of the backend makes, its computed parts as "{}" ("The serial
// number {} has already been sold."): a literal as its text, a name given a text in the same
// file ("const std::string label = ...") as that text, anything else as a value. Empty when the
// expression holds no literal at all (a text made elsewhere, a system's message).
QString sentenceOf(const std::string& expr, const std::string& file, int depth = 0) {
    static const std::regex name(R"(^\s*([A-Za-z_]\w*)\s*$)");
    static const std::regex wrapped(R"(^\s*(std::string\()?\s*(".*")\s*\)?\s*$)");
    QString sentence;
    bool anyLiteral = false;
    for (const std::string& part : sumParts(expr)) {
        std::smatch m;
        if (std::regex_match(part, m, wrapped)) {
            for (const QString& text : literalsOf(m[2].str()))
                sentence += text;
            anyLiteral = true;
            continue;
        }
        if (depth < 2 && std::regex_match(part, m, name)) {
            const std::regex given("\\b" + m[1].str() + R"(\s*=\s*([^;=][^;]*);)");
            std::smatch g;
            if (std::regex_search(file, g, given)) {
                const QString inner = sentenceOf(g[1].str(), file, depth + 1);
                if (!inner.isEmpty()) {
                    sentence += inner;
                    anyLiteral = true;
                    continue;
                }
            }
        }
        sentence += QStringLiteral("{}");
    }
    return anyLiteral ? sentence : QString();
}

// Each sentence the backend refuses with, and the first file that does.
std::map<QString, QString> backendSentences() {
    // The call, the argument holding the message, and the fixed text put before it.
    static const std::vector<std::tuple<std::string, int, QString>> calls{
        {"HttpAbort(", 1, {}},
        {"ApiError(", 1, {}},
        {"abortIf(", 2, {}},
        {"field(", 0, QStringLiteral("The {} field ")}};
    std::map<QString, QString> found;
    for (const auto& [path, code] : backendSources()) {
        for (const auto& [call, argument, before] : calls) {
            const bool fieldRule = call == "field(";
            if (fieldRule && !path.endsWith(QStringLiteral("Validation.cpp")))
                continue;
            for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_'))
                    continue;
                const auto args = callArguments(code, at + call.size() - 1);
                if (argument >= static_cast<int>(args.size()))
                    continue;
                const QString sentence = sentenceOf(args[static_cast<std::size_t>(argument)], code);
                if (!sentence.isEmpty() && !(fieldRule && sentence == QStringLiteral("{}")))
                    found.emplace(before + sentence, path);
            }
        }
    }
    return found;
}

// A pattern of the tables with its placeholders as "{}".
QString unnamed(QString pattern) {
    static const QRegularExpression named(QStringLiteral("\\{\\w+\\}"));
    return pattern.replace(named, QStringLiteral("{}"));
}

}  // namespace

class TranslatedTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void theScanSeesEveryFormOfCall() {
        const std::string code = withoutComments(
            "// mw::tr(\"Only a comment\")\n"
            "label = mw::tr(\"Plain\", {{\"n\", 1}});\n"
            "other = mw::tr(QStringLiteral(\"Wrapped\"));\n"
            "pick = mw::tr(open ? \"Open\" : \"Closed\");\n"
            "both = mw::tr(\"Joined \"\n"
            "\"text\");\n"
            "n = mw::trCount(count, \"{n} seat\", \"{n} seats\", {{\"x\", \"y\"}});\n"
            "mark = mw::tr(QString::fromUtf8(\"Café \\\"quoted\\\"\"));\n"
            "\n");
        std::map<QString, QString> found;
        addTextsOf(code, QStringLiteral("sample"), found);
        std::set<QString> texts;
        for (const auto& entry : found)
            texts.insert(entry.first);
        const std::set<QString> expected{QStringLiteral("Plain"),       QStringLiteral("Wrapped"),
                                         QStringLiteral("Open"),        QStringLiteral("Closed"),
                                         QStringLiteral("Joined text"), QStringLiteral("{n} seat"),
                                         QStringLiteral("{n} seats"),   QString::fromUtf8("Café \"quoted\"")};
        QCOMPARE(texts, expected);
    }

    void theGuardSeesPlainTexts() {
        const std::string code = withoutComments(
            "// label->setText(QStringLiteral(\"In a comment\"));\n"
            "a->setText(QStringLiteral(\"Total: \") + money);\n"
            "b->setWindowTitle(\"Receipt\");\n"
            "auto* c = new QLabel(QString::fromUtf8(\"Café\"), this);\n"
            "d->setText(mw::tr(\"Translated\"));\n"
            "e->setText(QStringLiteral(\"\\u2713\"));\n"
            "f->setPlaceholderText(QStringLiteral(\"yyyy-MM-dd\"));\n"
            "g->setAccessibleName(QStringLiteral(\"tillXReport\"));\n"
            "setWindowTitle(QStringLiteral(\"Mirrowen\"));\n"
            "h->setText(name + QStringLiteral(\" left\"));\n"
            "page->setViews(QStringLiteral(\"Could not load roles.\"), {}, [] { return rows(); });\n"
            "page->setViews(mw::tr(\"Could not load staff.\"), {}, [] { return rows(); });\n"
            "parts.setListSource(page, into, {\"/tax-classes\", QStringLiteral(\"Could not load tax "
            "rates.\"),\n"
            "    mw::tr(\"No tax rates yet.\"), QStringLiteral(\"taxRatesEmpty\"), [] { return rows(); }});\n"
            "auto* role = new TonePill(member ? name : QStringLiteral(\"No role\"), Tone::muted, this);\n"
            "auto* pin = new TonePill(QStringLiteral(\"PIN set\"), Tone::success, this);\n"
            "source.failedText = QStringLiteral(\"Could not load tills.\");\n"
            "card.pill = QStringLiteral(\"Balanced\");\n"
            "    : FormDialog(QStringLiteral(\"product\"), edit ? QStringLiteral(\"Edit Product\") : "
            "mw::tr(\"Add\"),\n"
            "                 mw::tr(\"Save\"), parent),\n"
            "const QString kPinSet = QStringLiteral(\"PIN set\");\n"
            "SnackBar::show(this, QStringLiteral(\"Could not save: \") + message);\n");
        QCOMPARE(plainTextsIn(code, QStringLiteral("sample")),
                 (QStringList{QStringLiteral("sample: setText(\"Total: \""),
                              QStringLiteral("sample: setWindowTitle(\"Receipt\""),
                              QString::fromUtf8("sample: new QLabel(\"Café\""),
                              QStringLiteral("sample: setViews(\"Could not load roles.\""),
                              QStringLiteral("sample: setListSource(\"Could not load tax rates.\""),
                              QStringLiteral("sample: new TonePill(\"No role\""),
                              QStringLiteral("sample: new TonePill(\"PIN set\""),
                              QStringLiteral("sample: : FormDialog(\"Edit Product\""),
                              QStringLiteral("sample: SnackBar::show(\"Could not save: \""),
                              QStringLiteral("sample: .failedText = \"Could not load tills.\""),
                              QStringLiteral("sample: .pill = \"Balanced\""),
                              QStringLiteral("sample: kPinSet = \"PIN set\"")}));
    }

    // A text shown by a label, a button, a title or a tip goes through mw::tr, so it has a row.
    void noScreenShowsAPlainText() {
        QStringList plain;
        for (const auto& [path, code] : programSources())
            plain << plainTextsIn(code, path);
        QVERIFY2(plain.isEmpty(), qPrintable(QStringLiteral("\n") + plain.join(QLatin1Char('\n'))));
    }

    void theJoinScanSeesTranslationsPutSideBySide() {
        const std::string code = withoutComments(
            "a = mw::tr(\"Add\") + QLatin1Char(' ') + mw::tr(\"category\");\n"
            "b = mw::tr(\"Use {x}\", {{\"x\", 1}}) + \" \" + mw::trCount(n, \"{n} a\", \"{n} b\");\n"
            "c = mw::tr(\"Invoice\") + QLatin1Char(' ') + number;\n"
            "d = mw::tr(\"Total\") + QStringLiteral(\": \") + mw::tr(\"none\");\n");
        const QStringList found = joinedTranslationsIn(code, QStringLiteral("sample"));
        QCOMPARE(found.size(), 2);
        QVERIFY(found[0].startsWith(QStringLiteral("sample: mw::tr(\"Add\") + QLatin1Char(' ') + mw::tr(")));
        QVERIFY(found[1].contains(QStringLiteral("+ \" \" + mw::trCount(")));
    }

    // A sentence is one text with placeholders, never two translations joined with a blank:
    // each language orders its words its own way. The screens' pictures in Urdu find the joins
    // made of a translated variable (ScreenChecks); this finds the ones written out.
    void noTextJoinsTwoTranslations() {
        QStringList joined;
        for (const auto& [path, code] : programSources())
            joined << joinedTranslationsIn(code, path);
        const QString why =
            mwtest::withoutKnownFindings(QStringLiteral("source"), QString(), QString(), joined, true)
                .join(QLatin1Char('\n'));
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("\n") + why));
    }

    void theBackendScanSeesItsSentences() {
        const std::string file = withoutComments(
            "const std::string label = \"Line \" + std::to_string(n) + \": \";\n"
            "throw HttpAbort(422, \"The serial number \" + serial + \" has already been sold.\");\n"
            "abortIf(bad, 422, label + \"unknown option.\");\n"
            "throw HttpAbort(422, e.what());\n");
        QCOMPARE(sentenceOf("\"The serial number \" + serial + \" has already been sold.\"", file),
                 QStringLiteral("The serial number {} has already been sold."));
        QCOMPARE(sentenceOf(" label + \"unknown option.\"", file),
                 QStringLiteral("Line {}: unknown option."));
        QCOMPARE(sentenceOf(" e.what()", file), QString());
        QCOMPARE(sentenceOf(" std::string(\"Missing permission: \") + permission", file),
                 QStringLiteral("Missing permission: {}"));
    }

    // Every sentence the backend refuses with reads in each language: a fixed one has its row,
    // one with values has its pattern (BackendText), whose row has every language.
    void everyBackendSentenceHasARow() {
        const auto sentences = backendSentences();
        QVERIFY2(sentences.size() > 60, "the scan found almost no sentences: is the source folder right?");
        // A pattern takes the sentence with a value in each of its computed parts.
        std::vector<QRegularExpression> patterns;
        for (const QString& pattern : mw::BackendText::patterns()) {
            QString re = QRegularExpression::escape(unnamed(pattern));
            re.replace(QStringLiteral("\\{\\}"), QStringLiteral(".+"));
            patterns.emplace_back(QStringLiteral("^") + re + QStringLiteral("$"));
        }
        const auto known = [&](QString sentence) {
            sentence.replace(QStringLiteral("{}"), QStringLiteral("7"));
            return std::any_of(patterns.begin(), patterns.end(),
                               [&](const QRegularExpression& re) { return re.match(sentence).hasMatch(); });
        };
        QStringList missing;
        for (const auto& [sentence, where] : sentences) {
            if (sentence.contains(QStringLiteral("{}"))) {
                if (!known(sentence))
                    missing << QStringLiteral("no pattern: \"%1\" (%2)").arg(sentence, where);
                continue;
            }
            for (const char* language : {"es", "ur", "hi", "bn"}) {
                if (!mw::TranslationTables::instance().find(QString::fromLatin1(language), sentence))
                    missing << QStringLiteral("%1: \"%2\" (%3)")
                                   .arg(QString::fromLatin1(language), sentence, where);
            }
        }
        for (const mw::TranslationRow& row : mw::backendTranslationRows()) {
            for (std::size_t column = 1; column < row.size(); ++column) {
                if (!row[column] || !*row[column])
                    missing << QStringLiteral("empty column %1: \"%2\"")
                                   .arg(column)
                                   .arg(QString::fromUtf8(row[0]));
                // A translation keeps every value of its sentence.
                else if (unnamed(QString::fromUtf8(row[0])).count(QStringLiteral("{}")) !=
                         unnamed(QString::fromUtf8(row[column])).count(QStringLiteral("{}")))
                    missing << QStringLiteral("placeholders of column %1: \"%2\"")
                                   .arg(column)
                                   .arg(QString::fromUtf8(row[0]));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\n") + missing.join(QLatin1Char('\n'))));
    }

    // What a Hindi or Bengali cashier reads of the backend's refusals and the program's notes.
    void backendTextsReadInTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        QTest::newRow("serial") << "hi"
                                << "The serial number BPM-0001 has already been sold."
                                << QString::fromUtf8("सीरियल नंबर BPM-0001 पहले ही बिक चुका है।");
        QTest::newRow("approval and its reason")
            << "hi"
            << "Manager approval needed: returns need a manager."
            << QString::fromUtf8("मैनेजर की मंज़ूरी चाहिए: वापसी के लिए मैनेजर चाहिए।");
        QTest::newRow("pin") << "bn"
                             << "That manager PIN was not accepted."
                             << QString::fromUtf8("ম্যানেজারের এই PIN গ্রহণ করা হয়নি।");
        QTest::newRow("credit limit")
            << "hi"
            << "This is above the customer's credit limit (1,250 left of 50,000)."
            << QString::fromUtf8("यह ग्राहक की उधार सीमा से ज़्यादा है (50,000 में से 1,250 बाकी)।");
        QTest::newRow("the more specific setting pattern")
            << "es"
            << "The setting \"printer_port\" must be a port from 1 to 65535."
            << QString::fromUtf8("El ajuste «printer_port» debe ser un puerto de 1 a 65535.");
        QTest::newRow("a right by its name")
            << "bn"
            << "Missing permission: pos.return"
            << QString::fromUtf8("অনুমতি নেই: ফেরত নিন (ম্যানেজারের PIN লাগবে)");
        QTest::newRow("typed text passes") << "hi"
                                           << "Ayesha's own words"
                                           << "Ayesha's own words";
    }
    void backendTextsReadInTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, english);
        QFETCH(QString, shown);
        mw::applyUiLanguage(language);
        const QString text = mw::BackendText::message(english);
        mw::applyUiLanguage(QStringLiteral("en"));
        QCOMPARE(text, shown);
    }

    // A right is never shown by its key, in any language, one this version has no name for included.
    void rightsAreNamedNeverKeyed() {
        static const QRegularExpression key(QStringLiteral("[a-z_]+\\.[a-z_]+"));
        for (const char* language : {"en", "hi", "ur"}) {
            mw::applyUiLanguage(QString::fromLatin1(language));
            for (const char* sent :
                 {"Missing permission: pos.return", "Missing permission: catalog.edit",
                  "Missing permission: expenses.manage or reports.view", "Missing permission: made.up"}) {
                const QString text = mw::BackendText::message(QString::fromLatin1(sent));
                QVERIFY2(!text.contains(key),
                         qPrintable(QString::fromLatin1(language) + QStringLiteral(": ") + text));
            }
        }
        mw::applyUiLanguage(QStringLiteral("en"));
    }

    // The till notes the program writes read in the language; a cashier's own reason stays as typed.
    void tillNotesReadInTheLanguage() {
        mw::applyUiLanguage(QStringLiteral("bn"));
        QCOMPARE(mw::BackendText::tillNote(QStringLiteral("Account payment Ayesha Khan")),
                 QString::fromUtf8("Ayesha Khan-এর হিসাবে পরিশোধ"));
        QCOMPARE(mw::BackendText::tillNote(QStringLiteral("Gift card sold GC-7F3K")),
                 QString::fromUtf8("গিফট কার্ড বিক্রি GC-7F3K"));
        QCOMPARE(mw::BackendText::tillNote(QStringLiteral("Unknown product.")),
                 QStringLiteral("Unknown product."));
        mw::applyUiLanguage(QStringLiteral("en"));
    }

    void theScanSeesTextsInAContext() {
        std::map<QString, QString> found;
        addContextTextsOf(withoutComments("a = mw::trIn(\"discount\", \"off\");\n"
                                          "b = mw::tr(\"off\");\n"),
                          QStringLiteral("sample"), found);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found.begin()->first, mw::contextKey(QStringLiteral("discount"), QStringLiteral("off")));
    }

    // A text with two meanings is never looked up on its own, and each of its meanings has its
    // own words somewhere: "20% off" must not read as "20% switched off".
    void textsWithTwoMeaningsCarryAContext() {
        const auto texts = textsInTheSource();
        QStringList wrong;
        for (const auto& [text, contexts] : textsWithTwoMeanings()) {
            if (auto it = texts.find(text); it != texts.end())
                wrong << QStringLiteral("\"%1\" without a context (%2)").arg(text, it->second);
            bool apart = false;
            for (const char* language : {"es", "ur", "hi", "bn"}) {
                std::set<QString> words;
                for (const QString& context : contexts) {
                    const QString* found = mw::TranslationTables::instance().find(
                        QString::fromLatin1(language), mw::contextKey(context, text));
                    if (!found)
                        wrong << QStringLiteral("%1: \"%2\" in \"%3\" has no row")
                                     .arg(QString::fromLatin1(language), text, context);
                    else
                        words.insert(*found);
                }
                apart = apart || words.size() == contexts.size();
            }
            if (!apart)
                wrong << QStringLiteral("\"%1\" reads the same in each of its meanings").arg(text);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("\n") + wrong.join(QLatin1Char('\n'))));
        mw::applyUiLanguage(QStringLiteral("hi"));
        QCOMPARE(mw::trIn("discount", "off"), QString::fromUtf8("छूट"));
        const QString promotion = mw::PromotionsScreen::summary(mw::Json{{"kind", "percent"}, {"value", 20}});
        QVERIFY2(promotion.contains(QString::fromUtf8("छूट")) && !promotion.contains(QString::fromUtf8("बंद")),
                 qPrintable(promotion));
        QCOMPARE(mw::trIn("no such context", "off"), QStringLiteral("off"));
        mw::applyUiLanguage(QStringLiteral("en"));
        QCOMPARE(mw::trIn("till state", "Open"), QStringLiteral("Open"));
    }

    void everyTextHasARowInEveryLanguage() {
        auto texts = textsInTheSource();
        QVERIFY2(texts.size() > 100, "the scan found almost no texts: is the source folder right?");
        texts.merge(textsOfLabelTables());
        QStringList missing;
        for (const char* language : {"es", "ur", "hi", "bn"}) {
            for (const auto& [text, where] : texts) {
                if (!mw::TranslationTables::instance().find(QString::fromLatin1(language), text))
                    missing
                        << QStringLiteral("%1: \"%2\" (%3)").arg(QString::fromLatin1(language), text, where);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\n") + missing.join(QLatin1Char('\n'))));
    }

    // Texts put together from the shop's records at run time: every log line and order state
    // and day reads in Urdu, whatever the record's key (a short capital run such as "PIN" is kept).
    void recordTextsReadInUrdu() {
        mw::applyUiLanguage(QStringLiteral("ur"));
        static const QRegularExpression english(QStringLiteral("[A-Za-z][a-z]"));
        QStringList english_;
        const auto check = [&](const QString& what, const QString& text) {
            if (text.isEmpty() || text.contains(english))
                english_ << what + QStringLiteral(": ") + text;
        };
        const QStringList actions = mw::ActivityReportState::knownActions() << QStringLiteral("made.up");
        for (const QString& action : actions) {
            const mw::LogCard card = mw::ActivityReportState::buildRow(mw::Json{
                {"action", action.toStdString()},
                {"user", nullptr},
                {"meta",
                 {{"total", 9.9}, {"refund", 2}, {"discount", 1}, {"variance", -4.9}, {"amount", 5}}}});
            check(action, card.title + QLatin1Char('|') + card.detail);
        }
        for (const char* status : {"ordered", "partially_received", "received"}) {
            mw::PurchaseOrderRow order;
            order.status = status;
            check(QString::fromLatin1(status), mw::PurchaseOrderCardDelegate::statusText(order));
        }
        for (int month = 1; month <= 12; ++month)
            check(QStringLiteral("month %1").arg(month), mw::rangeDayText(QDate(2026, month, 14)));
        check(QStringLiteral("dashboard day"), mw::DashboardScreenState::dateLine(QDate(2026, 12, 14)));
        check(QStringLiteral("log time"), mw::LogCardModel::localTimeText("2026-12-14T09:05:00.000000Z"));
        mw::applyUiLanguage(QStringLiteral("en"));
        QVERIFY2(english_.isEmpty(), qPrintable(QStringLiteral("\n") + english_.join(QLatin1Char('\n'))));
    }

    // Each language puts a count in its own form.
    void countsTakeTheLanguagesForm_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("singular");
        QTest::newRow("en 1") << "en" << 1 << true;
        QTest::newRow("en 0") << "en" << 0 << false;
        QTest::newRow("en 2") << "en" << 2 << false;
        QTest::newRow("es 1") << "es" << 1 << true;
        QTest::newRow("ur 0") << "ur" << 0 << false;
        QTest::newRow("hi 0") << "hi" << 0 << true;
        QTest::newRow("bn 1") << "bn" << 1 << true;
        QTest::newRow("bn 2") << "bn" << 2 << false;
    }
    void countsTakeTheLanguagesForm() {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(bool, singular);
        QCOMPARE(mw::takesSingular(language, count), singular);
    }

    void countsAreTranslated() {
        mw::applyUiLanguage(QStringLiteral("en"));
        QCOMPARE(mw::trCount(1, "{n} item", "{n} items"), QStringLiteral("1 item"));
        QCOMPARE(mw::trCount(3, "{n} item", "{n} items"), QStringLiteral("3 items"));
        mw::applyUiLanguage(QStringLiteral("es"));
        QCOMPARE(mw::trCount(1, "{n} seat", "{n} seats"), QString::fromUtf8("1 asiento"));
        QCOMPARE(mw::trCount(4, "{n} seat", "{n} seats"), QString::fromUtf8("4 asientos"));
        mw::applyUiLanguage(QStringLiteral("en"));
    }
};

MIRROWEN_QTEST_MAIN(TranslatedTextsTest)
#include "tst_TranslatedTexts.moc"
