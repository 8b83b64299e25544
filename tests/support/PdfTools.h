/*
 * Each reader hands a file to one command-line program through runTool, waits for it to end and
 * parses what it printed into Qt values; the page drawing goes through a picture file instead. The
 * readers don't look at the exit code. A tool that fails without output therefore shows up as -1
 * pages, an empty size, list or text, or a null image, and the test's own checks have to catch it.
 */
#pragma once
// Reading PDF files back the way a person's tools do: poppler's pdfinfo, pdffonts, pdftotext
// (words with their boxes) and pdftoppm. Header-only; the programs come from poppler-utils.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace mwtest {

// The exit code stays -1 when the program could not be started or crashed, so 0 can be read as
// success.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    // The tools write their numbers in the C locale, whatever locale the test runs in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    ToolRun run;
    // A program that isn't installed ends here, with the reason in err and nothing in out.
    if (!process.waitForStarted(10000)) {
        run.err = "could not start " + program.toUtf8();
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    // Closing the channel gives the tool its end of input. Without it, a program that reads
    // standard input until the end would wait for more and use up the whole time limit below.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Hands the path back so the call can stand directly as a reader's argument. Earlier content of
// the file is replaced.
inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline int pdfPageCount(const QString& path) {
    const ToolRun run = runTool("pdfinfo", {path});
    // The count stands on a line of its own in the middle of the output, so ^ has to match at
    // every line start: "Pages:          3" gives 3.
    const auto match = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(run.out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The page's size in points, as its MediaBox says.
inline QSizeF pdfPageSize(const QString& path, int page = 1) {
    const ToolRun run =
        runTool("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), "-box", path});
    // The box is printed as two corners, and only the second is captured: "Page    1 MediaBox:
    // 0.00 0.00 595.28 841.89" gives 595.28 x 841.89. That equals the size for a box whose first
    // corner is 0 0.
    const auto match =
        QRegularExpression(QString("^Page\\s+%1 MediaBox:\\s+\\S+\\s+\\S+\\s+(\\S+)\\s+(\\S+)").arg(page),
                           QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(run.out));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// The base names of the embedded fonts (subset prefixes dropped).
inline QStringList pdfFonts(const QString& path) {
    const ToolRun run = runTool("pdffonts", {path});
    QStringList names;
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    // The first two lines are the column titles and the dashes under them.
    for (int i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty())
            continue;
        // A subset font's name starts with six letters and a plus sign: "ABCDEF+DejaVuSans"
        // becomes "DejaVuSans".
        if (name.size() > 7 && name[6] == '+')
            name = name.mid(7);
        names << name;
    }
    return names;
}

// Plain text of one page (0: all pages).
inline QString pdfText(const QString& path, int page = 0) {
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The closing "-" sends the text to standard output, where runTool collects it, instead of to
    // a file beside the PDF.
    args << "-layout" << path << "-";
    return QString::fromUtf8(runTool("pdftotext", args).out);
}

struct PdfWord {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left corner
};

// Word elements carry no page number, so it comes from counting the page elements that enclose
// them; the first page is 1.
inline std::vector<PdfWord> pdfWords(const QString& path) {
    const ToolRun run = runTool("pdftotext", {"-bbox", path, "-"});
    std::vector<PdfWord> words;
    QXmlStreamReader xml(run.out);
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord word;
            word.page = page;
            const auto a = xml.attributes();
            word.xMin = a.value("xMin").toDouble();
            word.yMin = a.value("yMin").toDouble();
            word.xMax = a.value("xMax").toDouble();
            word.yMax = a.value("yMax").toDouble();
            // This moves the reader on to the word's end tag, so the attributes have to be taken
            // before it.
            word.text = xml.readElementText();
            words.push_back(word);
        }
    }
    return words;
}

// One page drawn at the resolution (dots per inch) as a picture.
inline QImage pdfPageImage(const QString& path, int page, int dpi, const QString& folder) {
    const QString stem = QDir(folder).filePath(QString("page-%1").arg(page));
    // With -singlefile the tool adds only ".png" to the stem, not a page number, so the name
    // loaded below is known beforehand. A second call for the same page and folder overwrites the
    // picture.
    runTool("pdftoppm", {"-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(dpi),
                         "-png", "-singlefile", path, stem});
    return QImage(stem + ".png");
}

}  // namespace mwtest
