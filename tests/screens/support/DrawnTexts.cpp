#include "screens/support/DrawnTexts.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace mwtest {

namespace {

// Draws nothing and keeps the text runs, each at the place the painter's transform puts it.
class RunRecordingEngine : public QPaintEngine {
  public:
    RunRecordingEngine(std::vector<DrawnRun>& runs, bool keepBlanks)
        : QPaintEngine(QPaintEngine::AllFeatures), runs_(runs), keepBlanks_(keepBlanks) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Blanks are kept only where their place joins the pieces of a run (see drawnLines).
        if (!keepBlanks_ && item.text().trimmed().isEmpty())
            return;
        // The glyphs' outlines: a metrics box is rounded out to whole pixels and has a letter
        // that ends flush with its box (an Urdu word at a line's end) stick out of it.
        QPainterPath outlines;
        outlines.addText(p, item.font(), item.text());
        const QRectF ink = transform_.mapRect(outlines.boundingRect());
        QRectF room(QPointF(0, 0), QSizeF(paintDevice()->width(), paintDevice()->height()));
        // A text drawn into a box it does not fit is clipped to the box, so the clip is its room.
        if (const QPainter* painter = this->painter(); painter && painter->hasClipping())
            room &= transform_.mapRect(painter->clipBoundingRect());
        runs_.push_back({item.text(), transform_.map(p), item.width(), ink, room,
                         (item.renderFlags() & QTextItem::RightToLeft) != 0});
    }
    Type type() const override { return QPaintEngine::User; }

  private:
    std::vector<DrawnRun>& runs_;
    bool keepBlanks_;
    QTransform transform_;
};

class RunRecordingDevice : public QPaintDevice {
  public:
    RunRecordingDevice(QSize size, bool keepBlanks) : size_(size), engine_(runs, keepBlanks) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnRun> runs;

  protected:
    int metric(PaintDeviceMetric m) const override {
        // The screen's resolution, so fonts and text widths come out as on the window.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / (dpi * 10);
            case PdmHeightMM:
                return size_.height() * 254 / (dpi * 10);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    QSize size_;
    mutable RunRecordingEngine engine_;
};

std::vector<DrawnRun> runsOf(QWidget* widget, QWidget::RenderFlags flags, bool keepBlanks = false) {
    RunRecordingDevice device(widget->size(), keepBlanks);
    {
        QPainter painter(&device);
        widget->render(&painter, QPoint(), QRegion(), flags);
    }
    return device.runs;
}

// A stretch of a line that reads as one: a left-to-right run, or the pieces of a right-to-left
// one joined in reading order.
struct Stretch {
    QString text;
    qreal left = 0;
    qreal right = 0;
};

}  // namespace

std::vector<DrawnRun> drawnRuns(QWidget* widget) {
    return runsOf(widget, QWidget::DrawChildren);
}

std::vector<DrawnRun> ownDrawnRuns(QWidget* widget) {
    return runsOf(widget, {});
}

QStringList drawnLines(QWidget* widget, const QRect& within) {
    // A run whose letters come from more than one face reaches the engine as one piece per face.
    // A right-to-left run's pieces come in reading order from its right end, each ending where
    // the one before it starts (blanks included): joined in that order they read as written,
    // while the runs of a line come from left to right.
    std::map<int, std::vector<Stretch>> baselines;
    std::vector<Stretch>* previous = nullptr;  // the baseline of the run before, if it was right to left
    for (const DrawnRun& run : runsOf(widget, QWidget::DrawChildren, true)) {
        if (!within.isNull() && !within.contains(run.at.toPoint())) {
            previous = nullptr;
            continue;
        }
        std::vector<Stretch>& stretches = baselines[int(std::lround(run.at.y()))];
        const qreal left = run.at.x();
        const qreal right = left + run.width;
        if (run.rightToLeft && previous == &stretches && std::abs(stretches.back().left - right) < 0.5) {
            stretches.back().text += run.text;
            stretches.back().left = left;
        } else {
            stretches.push_back({run.text, left, right});
        }
        previous = run.rightToLeft ? &stretches : nullptr;
    }
    QStringList lines;
    for (auto& [y, stretches] : baselines) {
        std::erase_if(stretches, [](const Stretch& s) { return s.text.trimmed().isEmpty(); });
        if (stretches.empty())
            continue;
        std::sort(stretches.begin(), stretches.end(),
                  [](const Stretch& a, const Stretch& b) { return a.left < b.left; });
        QString line;
        qreal end = stretches.front().left;
        for (const Stretch& stretch : stretches) {
            // A gap between two stretches wider than a hair is a blank between them.
            if (!line.isEmpty() && stretch.left - end > 1.5)
                line += QLatin1Char(' ');
            line += stretch.text;
            end = stretch.right;
        }
        lines << line.simplified();
    }
    return lines;
}

QString withoutBlanks(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            kept += c;
    return kept;
}

}  // namespace mwtest
