// Interface texts: lookup with the English fallback, placeholders, switching the language,
// and the tables themselves (every language holds every text with the same placeholders).
#include "i18n/CurrentLanguage.h"
#include "i18n/Translation.h"
#include "i18n/TranslationTables.h"
#include "support/QtTestRegistry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <set>

using mw::Json;

namespace {

// Checks the lookup of interface texts and the tables behind it. The lookup tests apply a language
// and then call mw::tr, which takes the English text as its key and reads the language from shared
// state, so the language has to be applied first and cleanup returns to English. One test builds a
// small table of its own to settle which source wins; the last ones walk the application's tables.
// This helper serves them by collecting the placeholders of a text, so that an English key and its
// translation can be compared.
std::multiset<QString> placeholdersOf(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\{[A-Za-z_]+\\}"));
    // A multiset ignores order but counts repeats: a translation may move {name} behind {n}, but
    // "{n} of {n}" must keep both of its placeholders.
    std::multiset<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

}  // namespace

class TestTranslation : public QObject {
    Q_OBJECT

  private slots:
    // The language outlives a test function. switchingLanguage counts changes and expects the
    // first switch to Urdu to be one, which fails if a test before it left Urdu in force.
    void cleanup() { mw::applyUiLanguage(QStringLiteral("en")); }

    void lookup_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("es row") << "es"
                                << "Cancel"
                                << "Cancelar";
        QTest::newRow("en") << "en"
                            << "Cancel"
                            << "Cancel";
        // The 7 is part of the text looked up and not a placeholder value, so the whole phrase is
        // one key.
        QTest::newRow("bn own digits") << "bn"
                                       << "7 days" << QString::fromUtf8("৭ দিন");
        QTest::newRow("ur fixed map") << "ur"
                                      << "Password" << QString::fromUtf8("پاس ورڈ");
        // The line break belongs to the key and to the translation; a key with a blank in its
        // place would be another text.
        QTest::newRow("hi line break kept")
            << "hi"
            << "Run your shop,\nnot your software." << QString::fromUtf8("अपनी दुकान चलाइए,\nसॉफ़्टवेयर नहीं।");
        // A text without a translation comes back as it was given, so the reader sees English and
        // not an empty label.
        QTest::newRow("missing key") << "ur"
                                     << "No such text here"
                                     << "No such text here";
        QTest::newRow("case counts") << "es"
                                     << "cancel"
                                     << "cancel";
    }
    void lookup() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        mw::applyUiLanguage(language);
        QCOMPARE(mw::tr(text), expected);
    }

    void placeholders_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("values");  // JSON text, keeps its order
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "en"
                                 << "Last {n} days"
                                 << R"({"n":30})"
                                 << "Last 30 days";
        // The key still has {n} in it, so the text is looked up first and filled afterwards.
        // Filled first, it would be searched for as "Last 30 days".
        QTest::newRow("translated") << "es"
                                    << "Last {n} days"
                                    << R"({"n":30})" << QString::fromUtf8("Últimos 30 días");
        // JSON keeps 30 and 30.0 apart as integer and real, and the text shows it. A caller who
        // wants "30" has to pass an integer.
        QTest::newRow("real keeps a decimal") << "en"
                                              << "Last {n} days"
                                              << R"({"n":30.0})"
                                              << "Last 30.0 days";
        QTest::newRow("real") << "en"
                              << "Last {n} days"
                              << R"({"n":2.5})"
                              << "Last 2.5 days";
        QTest::newRow("two names") << "en"
                                   << "{name}: choose at most {n}."
                                   << R"({"name":"Size","n":2})"
                                   << "Size: choose at most 2.";
        QTest::newRow("twice") << "en"
                               << "{n} of {n}"
                               << R"({"n":3})"
                               << "3 of 3";
        // Without values the placeholder stays visible, and nothing is thrown or blanked out.
        QTest::newRow("no values") << "en"
                                   << "Please choose {name}."
                                   << "null"
                                   << "Please choose {name}.";
        QTest::newRow("unknown value ignored") << "en"
                                               << "Please choose {name}."
                                               << R"({"x":1})"
                                               << "Please choose {name}.";
        // Each value works on the result of the one before.
        QTest::newRow("in order") << "en"
                                  << "{a}"
                                  << R"({"a":"{b}","b":"done"})"
                                  << "done";
        QTest::newRow("text and flag") << "en"
                                       << "{a} {b}"
                                       << R"({"a":"x","b":true})"
                                       << "x true";
    }
    void placeholders() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, values);
        QFETCH(QString, expected);
        mw::applyUiLanguage(language);
        // The values stay text until here, so each row controls their order. In the row "in
        // order", {a} turns into {b} and then into "done"; with b applied first there would be no
        // {b} to replace yet, and the result would be "{b}".
        QCOMPARE(mw::tr(text, Json::parse(values.toStdString())), expected);
    }

    void switchingLanguage() {
        // The spy has to listen before the first switch, or that change would be missing from the
        // counts below.
        QSignalSpy spy(&mw::CurrentLanguage::instance(), &mw::CurrentLanguage::changed);
        mw::applyUiLanguage(QStringLiteral("ur"));
        QCOMPARE(spy.count(), 1);
        QVERIFY(mw::currentLanguageInfo().rightToLeft);
        mw::applyUiLanguage(QStringLiteral("ur"));  // already current: nobody is told
        QCOMPARE(spy.count(), 1);
        mw::applyUiLanguage(QStringLiteral("fr"));  // unknown: English
        QCOMPARE(mw::currentLanguageCode(), QStringLiteral("en"));
        // The unknown code counts as a change because it moves from Urdu to English. Had English
        // been current already, it would be a repeat like the one above.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(mw::languageByCode(QString()).code, QStringLiteral("en"));
        // A new language changes this number, and its code then belongs in the list that
        // tablesAreComplete walks as well.
        QCOMPARE(mw::supportedLanguages().size(), 5u);
    }

    void rowsWinOverTheFixedMap() {
        // "Save" is given both here and in the rows with different Spanish words, so the result
        // shows which source was used. "Close" is given here alone.
        const mw::TranslationFixedMaps fixed{
            {QStringLiteral("es"), {{"Save", "Guardar (fijo)"}, {"Close", "Cerrar"}}}};
        // The fields go by position: English key, Spanish, Urdu, Hindi, Bengali. Two swapped texts
        // would compile and show up in the wrong language.
        const std::vector<mw::TranslationRow> rows{{"Save", "Guardar", "محفوظ کریں", "सहेजें", "সংরক্ষণ"}};
        const mw::TranslationTables tables(fixed, rows);
        QCOMPARE(*tables.find(QStringLiteral("es"), QStringLiteral("Save")), QStringLiteral("Guardar"));
        QCOMPARE(*tables.find(QStringLiteral("es"), QStringLiteral("Close")), QStringLiteral("Cerrar"));
        QCOMPARE(*tables.find(QStringLiteral("hi"), QStringLiteral("Save")), QString::fromUtf8("सहेजें"));
        // The fixed map holds "Close" for Spanish alone, and a gap in one language is not filled
        // from another.
        QVERIFY(!tables.find(QStringLiteral("hi"), QStringLiteral("Close")));
        // English has no entries even for a text in the rows: it is the key, and tr falls back to
        // it.
        QVERIFY(!tables.find(QStringLiteral("en"), QStringLiteral("Save")));
    }

    // Every language translates the same texts, each with the placeholders of its English.
    void tablesAreComplete() {
        const auto& tables = mw::TranslationTables::instance();
        const mw::TranslationTable* spanish = tables.table(QStringLiteral("es"));
        // An empty reference table would let the loops below pass without checking a single text.
        QVERIFY(spanish && !spanish->isEmpty());
        // Spanish is compared with itself too, so that its own translations go through the checks
        // for blank texts and placeholders.
        for (const char* language : {"es", "ur", "hi", "bn"}) {
            const mw::TranslationTable* table = tables.table(QString::fromLatin1(language));
            QVERIFY(table);
            // Equal size and finding every Spanish key together mean the same set of keys. The
            // search alone would not notice a text that exists in Urdu but not in Spanish.
            QCOMPARE(table->size(), spanish->size());
            for (auto it = spanish->constBegin(); it != spanish->constEnd(); ++it) {
                const auto found = table->constFind(it.key());
                QVERIFY2(found != table->constEnd(),
                         qPrintable(QString::fromLatin1(language) + ": " + it.key()));
                QVERIFY2(!found->trimmed().isEmpty(), qPrintable(it.key()));
                QVERIFY2(placeholdersOf(*found) == placeholdersOf(it.key()),
                         qPrintable(QString::fromLatin1(language) + ": " + it.key()));
            }
        }
    }
    // A shop reads one word for one thing: every text that names the till, or the store credit a
    // customer pays with, uses the language's one word for it and none of the others.
    void oneWordForOneThing_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("english");  // a whole-word pattern over the English text
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("others");
        // The word boundaries keep out words that merely contain the letters, such as "until" and
        // "still".
        const QString till = QStringLiteral("\\btills?\\b");
        // "to credit": the payment dialog's line for a sale put on the customer's account.
        const QString credit = QStringLiteral("\\bstore credit\\b|^Credit$|\\bto credit\\b");
        // The other words are searched for as plain pieces of text, so each form that differs
        // inside the word needs its own entry, as the two here do. Some of the Bengali entries
        // stop early to catch longer forms.
        QTest::newRow("hi till") << QStringLiteral("hi") << till << QString::fromUtf8("काउंटर")
                                 << QStringList{QString::fromUtf8("गल्ला"), QString::fromUtf8("गल्ले")};
        QTest::newRow("ur till") << QStringLiteral("ur") << till << QString::fromUtf8("کاؤنٹر")
                                 << QStringList{QString::fromUtf8("کیش ڈرا"), QString::fromUtf8("ٹِل")};
        QTest::newRow("bn till") << QStringLiteral("bn") << till << QString::fromUtf8("কাউন্টার")
                                 << QStringList{QString::fromUtf8("ক্যাশ খুল"), QString::fromUtf8("ক্যাশ বন্ধ"),
                                                QString::fromUtf8("ক্যাশ হাল"),
                                                QString::fromUtf8("ক্যাশ ড্রয়ার")};
        QTest::newRow("hi store credit")
            << QStringLiteral("hi") << credit << QString::fromUtf8("उधार")
            << QStringList{QString::fromUtf8("दुकान क्रेडिट"), QString::fromUtf8("स्टोर क्रेडिट")};
        QTest::newRow("ur store credit")
            << QStringLiteral("ur") << credit << QString::fromUtf8("ادھار")
            << QStringList{QString::fromUtf8("دکان کا کریڈٹ"), QString::fromUtf8("اسٹور کریڈٹ")};
        QTest::newRow("bn store credit")
            << QStringLiteral("bn") << credit << QString::fromUtf8("বাকি")
            << QStringList{QString::fromUtf8("দোকানের ক্রেডিট"), QString::fromUtf8("স্টোর ক্রেডিট")};
    }
    void oneWordForOneThing() {
        QFETCH(QString, language);
        QFETCH(QString, english);
        QFETCH(QString, word);
        QFETCH(QStringList, others);
        // Ignoring case lets "Till" at the start of a sentence match. The context is cut from a
        // key before matching, so ^Credit$ also finds a "Credit" that has one, but not a longer
        // text such as "Credit card".
        const QRegularExpression names(english, QRegularExpression::CaseInsensitiveOption);
        const mw::TranslationTable* table = mw::TranslationTables::instance().table(language);
        QVERIFY(table);
        // Offending texts are gathered and reported together at the end, so one run lists all of
        // them for the language.
        QStringList wrong;
        int named = 0;
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            // A text with a context is keyed "<context>\x04<text>": only the text names a thing.
            if (!names.match(it.key().section(QChar(4), -1)).hasMatch())
                continue;
            ++named;
            // Both conditions must hold: a translation with the right word still fails if one of
            // the others appears beside it.
            bool fine = it->contains(word);
            for (const QString& other : others)
                fine = fine && !it->contains(other);
            if (!fine)
                wrong << it.key() + QStringLiteral(" -> ") + *it;
        }
        // If the English wording changes so that the pattern matches nothing, the list of wrong
        // texts stays empty. This keeps such a row from passing.
        QVERIFY(named > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

MIRROWEN_QTEST_MAIN(TestTranslation)
#include "tst_Translation.moc"
