/*
 * Builds the manual of each language from two halves: a fixed shape with keys, section kinds and
 * pictures, and a table of texts per language. The halves are joined by position alone, so their
 * order must agree. forLanguage builds all the tables on its first call and afterwards hands out
 * references to them.
 */
#include "app/manual/ManualTables.h"

#include "app/manual/ManualTopicText.h"

#include <map>
#include <stdexcept>

namespace mw {

namespace {

using Kind = ManualSection::Kind;

// The form of one section without its words. The picture name is bare: the picture view adds the
// folder and the ".png".
struct SectionShape {
    Kind kind;
    const char* picture = nullptr;
    int count = 1;  // steps: how many
};

// The key is the same in all languages. ManualScreen opens at "start", so renaming that key needs
// a change there too.
struct TopicShape {
    const char* key;
    std::vector<SectionShape> sections;
};

SectionShape para() {
    return {Kind::Paragraph};
}
SectionShape steps(int n) {
    return {Kind::Steps, nullptr, n};
}
SectionShape tip() {
    return {Kind::Tip};
}
SectionShape warning() {
    return {Kind::Warning};
}
SectionShape picture(const char* name) {
    return {Kind::Picture, name};
}

// The order here is the order of the index, and it must be that of the text tables. Adding,
// removing or moving a topic or section means the same change in all five languages.
const std::vector<TopicShape>& shapes() {
    static const std::vector<TopicShape> topics{
        {"start", {para(), steps(3), picture("login"), para(), picture("palette"), tip()}},
        {"dashboard", {para(), picture("dashboard"), para()}},
        {"till", {para(), steps(5), picture("till"), para(), para(), tip()}},
        {"payment", {steps(4), picture("payment"), para(), para()}},
        {"history", {para(), picture("sales-history"), steps(3), tip()}},
        {"products", {para(), picture("inventory"), steps(4), para(), para(), tip()}},
        {"suppliers-vendors", {para(), para(), para(), picture("suppliers"), steps(4), picture("vendors")}},
        {"purchasing", {steps(4), picture("purchasing"), para()}},
        {"customers", {para(), picture("customers"), steps(4)}},
        {"reports", {para(), picture("reports"), steps(3), para()}},
        {"staff", {para(), picture("users"), steps(4), picture("roles"), warning()}},
        {"settings", {para(), picture("settings"), steps(5), picture("settings-features"), tip()}},
        {"restaurant", {para(), steps(4), para()}},
        {"backup", {para(), warning(), para(), steps(4), tip()}},
    };
    return topics;
}

// Joins a language's texts with the fixed shape; a text table that does not fit the shape
// is a programming error, caught by the tests of every language.
std::vector<ManualTopic> build(const std::vector<ManualTopicText>& texts) {
    // What is compared is the number of topics, sections and texts. Two paragraphs swapped in a
    // language table pass unnoticed, so their order has to be kept by hand.
    const auto& topics = shapes();
    if (texts.size() != topics.size())
        throw std::logic_error("manual text table has the wrong number of topics");
    std::vector<ManualTopic> result;
    for (std::size_t t = 0; t < topics.size(); ++t) {
        const auto& shape = topics[t];
        const auto& text = texts[t];
        if (text.pieces.size() != shape.sections.size())
            throw std::logic_error(std::string("manual topic has the wrong sections: ") + shape.key);
        ManualTopic topic;
        topic.key = QString::fromLatin1(shape.key);
        topic.group = QString::fromUtf8(text.group);
        topic.title = QString::fromUtf8(text.title);
        for (std::size_t s = 0; s < shape.sections.size(); ++s) {
            const auto& pieces = text.pieces[s];
            const SectionShape& ss = shape.sections[s];
            // steps(3) needs exactly three texts and the other kinds need one. This also makes
            // sure that front() below has something to return.
            const std::size_t expected = ss.kind == Kind::Steps ? static_cast<std::size_t>(ss.count) : 1;
            if (pieces.size() != expected)
                throw std::logic_error(std::string("manual section has the wrong number of texts: ") +
                                       shape.key);
            ManualSection section;
            section.kind = ss.kind;
            switch (ss.kind) {
                case Kind::Steps:
                    for (const char* step : pieces)
                        section.steps << QString::fromUtf8(step);
                    break;
                case Kind::Picture:
                    // Names and keys are plain Latin-1 from the shape, while captions and other
                    // texts are UTF-8 for the sake of Urdu, Hindi and Bengali.
                    section.pictureName = QString::fromLatin1(ss.picture);
                    section.caption = QString::fromUtf8(pieces.front());
                    break;
                default:
                    section.text = QString::fromUtf8(pieces.front());
                    break;
            }
            topic.sections.push_back(std::move(section));
        }
        result.push_back(std::move(topic));
    }
    return result;
}

}  // namespace

// This list is separate from the map in forLanguage; a new language has to be added to both.
const QStringList& ManualTables::languages() {
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("ur"), QStringLiteral("hi"),
                                   QStringLiteral("bn"), QStringLiteral("es")};
    return codes;
}

const std::vector<ManualTopic>& ManualTables::forLanguage(const QString& code) {
    // All five are built together, so a text table that does not fit throws whichever language was
    // asked for. The map does not change once built, which keeps the returned references valid.
    static const std::map<QString, std::vector<ManualTopic>> tables{
        {QStringLiteral("en"), build(manualTextEn())}, {QStringLiteral("ur"), build(manualTextUr())},
        {QStringLiteral("hi"), build(manualTextHi())}, {QStringLiteral("bn"), build(manualTextBn())},
        {QStringLiteral("es"), build(manualTextEs())},
    };
    auto it = tables.find(code);
    // The code must match exactly: "es" finds Spanish, while "es-MX" or an empty code gets
    // English.
    return it == tables.end() ? tables.at(QStringLiteral("en")) : it->second;
}

}  // namespace mw
