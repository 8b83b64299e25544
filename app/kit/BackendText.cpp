/*
 * Turns English backend sentences into the interface language by running the translation templates
 * backwards. Each template with placeholders is compiled once into a regular expression; a
 * sentence that has no row of its own is tried against these in order, and the captured values are
 * filled into the translated template. Values go through the same path, so message and
 * backendValueText call each other. Permission keys take a separate route, through the permission
 * catalogue and then the module list.
 */
#include "app/kit/BackendText.h"

#include "core/api/auth/PermissionCatalogue.h"
#include "i18n/Translation.h"
#include "i18n/TranslationTables.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace mw {

namespace {

// A template ready for matching; names[i] belongs to capture group i + 1, and fixedLength counts
// the characters outside the placeholders.
struct BackendPattern {
    QString english;
    QRegularExpression match;
    QStringList names;  // the placeholders, in the order they stand
    qsizetype fixedLength = 0;
};

const QRegularExpression& backendPlaceholder() {
    static const QRegularExpression re(QStringLiteral("\\{(\\w+)\\}"));
    return re;
}

// Copies the fixed text escaped and puts a capture group in place of each placeholder. "Gift card
// sold {code}" gives one group, the name "code" and a fixedLength of 15. The anchors make the
// whole sentence match, a value needs at least one character, and it may run over several lines.
BackendPattern compileBackendPattern(const QString& english) {
    BackendPattern p;
    p.english = english;
    QString re = QStringLiteral("^");
    qsizetype at = 0;
    for (auto it = backendPlaceholder().globalMatch(english); it.hasNext();) {
        const auto m = it.next();
        const QString fixed = english.mid(at, m.capturedStart() - at);
        re += QRegularExpression::escape(fixed) + QStringLiteral("(.+?)");
        p.fixedLength += fixed.size();
        p.names << m.captured(1);
        at = m.capturedEnd();
    }
    re += QRegularExpression::escape(english.mid(at)) + QLatin1Char('$');
    p.fixedLength += english.size() - at;
    p.match = QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
    return p;
}

// The backend's sentences with values. A pattern that begins with a placeholder is a piece the
// client puts together itself ("{permission} or {other}"), never a sentence of the backend.
const std::vector<BackendPattern>& backendPatterns() {
    static const std::vector<BackendPattern> list = [] {
        std::vector<BackendPattern> out;
        for (const TranslationRow& row : backendTranslationRows()) {
            const QString english = QString::fromUtf8(row[0]);
            // Rows without placeholders are left out because message finds them directly by their
            // English.
            if (english.contains(backendPlaceholder()) && !english.startsWith(QLatin1Char('{')))
                out.push_back(compileBackendPattern(english));
        }
        // The most fixed text first: "The setting "{key}" must be a port from 1 to 65535." before
        // "The setting "{key}" must be {range}.".
        std::stable_sort(out.begin(), out.end(), [](const BackendPattern& a, const BackendPattern& b) {
            // A stable sort, so templates with equally much fixed text keep their order in the
            // table.
            return a.fixedLength > b.fixedLength;
        });
        return out;
    }();
    return list;
}

bool hasBackendRow(const QString& english) {
    // Every language has the same rows; Spanish stands for them all.
    return TranslationTables::instance().find(QStringLiteral("es"), english) != nullptr;
}

// The recursion through message ends because these templates begin with fixed text, which makes a
// captured value shorter than the sentence it came from.
QString backendValueText(const QString& name, const QString& value) {
    if (name == QLatin1String("permission")) {
        // The dispatcher names the rights a route takes as "a or b".
        const QStringList keys = value.split(QStringLiteral(" or "));
        // split gives at least one piece, so front() is valid even for an empty value.
        QString text = BackendText::permissionName(keys.front());
        for (qsizetype i = 1; i < keys.size(); ++i)
            text = mw::tr("{permission} or {other}",
                          {{"permission", text.toStdString()},
                           {"other", BackendText::permissionName(keys[i]).toStdString()}});
        return text;
    }
    return BackendText::message(value);
}

QString filledBackendPattern(const BackendPattern& p, const QRegularExpressionMatch& m,
                             bool translateValues) {
    Json values = Json::object();
    for (qsizetype i = 0; i < p.names.size(); ++i) {
        // Group 0 is the whole match, so the values start at group 1.
        const QString value = m.captured(static_cast<int>(i + 1));
        values[p.names[i].toStdString()] =
            (translateValues ? backendValueText(p.names[i], value) : value).toStdString();
    }
    return mw::tr(p.english, values);
}

}  // namespace

const std::vector<QString>& BackendText::patterns() {
    static const std::vector<QString> list = [] {
        std::vector<QString> out;
        for (const BackendPattern& p : backendPatterns())
            out.push_back(p.english);
        return out;
    }();
    return list;
}

// An exact row wins over the templates, and among those the first match decides. Text that matches
// nothing comes back unchanged.
QString BackendText::message(const QString& english) {
    if (english.isEmpty() || hasBackendRow(english))
        return mw::tr(english);
    for (const BackendPattern& p : backendPatterns()) {
        const auto m = p.match.match(english);
        if (m.hasMatch())
            return filledBackendPattern(p, m, true);
    }
    return english;
}

// Values are put back untranslated here: a customer's name that happens to equal a known text must
// stay a name.
QString BackendText::tillNote(const QString& note) {
    // Only the notes the program writes: the cashier's own reason may read like a refusal.
    static const std::vector<BackendPattern> notes{
        compileBackendPattern(QStringLiteral("Account payment {name}")),
        compileBackendPattern(QStringLiteral("Gift card sold {code}"))};
    for (const BackendPattern& p : notes) {
        const auto m = p.match.match(note);
        if (m.hasMatch())
            return filledBackendPattern(p, m, false);
    }
    return note;
}

// Tries the full key first, then the part before the dot as a module. For a module "x", the key
// "x.edit" gives the area and the translated "edit", while an action outside the grid gives the
// area alone. A key without a dot skips the modules and ends at the generic phrase.
QString BackendText::permissionName(const QString& key) {
    const std::string k = key.toStdString();
    for (const PermissionEntry& entry : permissionCatalogue()) {
        if (entry.key == k)
            return mw::tr(QString::fromStdString(entry.label));
    }
    const auto dot = k.find('.');
    for (const MatrixModule& module : matrixModules()) {
        if (dot == std::string::npos || k.compare(0, dot, module.module) != 0)
            continue;
        const QString area = mw::tr(QString::fromStdString(module.label));
        const std::string action = k.substr(dot + 1);
        if (std::find(gridActions().begin(), gridActions().end(), action) == gridActions().end())
            return area;
        return mw::tr("{area}: {action}", {{"area", area.toStdString()},
                                           {"action", mw::tr(QString::fromStdString(action)).toStdString()}});
    }
    return mw::tr("a right this version has no name for");
}

}  // namespace mw
