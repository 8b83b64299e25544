// Every interface text has a translation in every language: the texts the source passes to
// mw::tr and mw::trCount (read from the tree as it is when the test runs), and the label
// tables whose texts reach mw::tr only at run time.
#include "app/frame/NavigationFrame.h"
#include "app/i18n/Translation.h"
#include "app/i18n/TranslationTables.h"
#include "app/records/PaymentMethodLabel.h"
#include "core/api/settings/BusinessPresets.h"
#include "output/invoice/InvoicePdf.h"
#include "screens/checkout/payment/PaymentDialogState.h"
#include "support/QtTestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <cctype>
#include <map>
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

// The arguments of the call whose "(" is at `open`, split at their top-level commas.
std::vector<std::string> callArguments(const std::string& src, std::size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < src.size() && src[i] != c; ++i)
                if (src[i] == '\\')
                    ++i;
            args.back() += src.substr(start, i - start + 1);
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

bool isTableFile(const QString& path) {
    return path.endsWith(QStringLiteral("TranslationRows.cpp")) ||
           path.endsWith(QStringLiteral("TranslationRowData.cpp")) ||
           path.endsWith(QStringLiteral("TranslationFixedMapData.cpp"));
}

// Each text the source hands to the translation, with the first file that does.
std::map<QString, QString> textsInTheSource() {
    std::map<QString, QString> found;
    const QString root = QStringLiteral(MIRROWEN_SOURCE_DIR);
    for (const char* folder : {"app", "screens", "output"}) {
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
            addTextsOf(withoutComments(file.readAll().toStdString()), path.mid(root.size() + 1), found);
        }
    }
    return found;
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
    for (const char* key : {"cash", "card", "mobile_wallet", "store_credit", "loyalty_points"})
        found.emplace(mw::paymentMethodLabel(QString::fromLatin1(key)),
                      QStringLiteral("payment method names"));
    for (const auto& preset : mw::businessPresets()) {
        found.emplace(QString::fromStdString(preset.label), QStringLiteral("business types"));
        found.emplace(QString::fromStdString(preset.description), QStringLiteral("business types"));
    }
    found.emplace(mw::InvoiceOptions().title, QStringLiteral("invoice title"));
    return found;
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
