#include "screens/support/DrawnTexts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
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
    explicit RunRecordingEngine(std::vector<DrawnRun>& runs)
        : QPaintEngine(QPaintEngine::AllFeatures), runs_(runs) {}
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
        if (item.text().trimmed().isEmpty())
            return;
        const QRectF ink =
            transform_.mapRect(QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p));
        QRectF room(QPointF(0, 0), QSizeF(paintDevice()->width(), paintDevice()->height()));
        // A text drawn into a box it does not fit is clipped to the box, so the clip is its room.
        if (const QPainter* painter = this->painter(); painter && painter->hasClipping())
            room &= transform_.mapRect(painter->clipBoundingRect());
        runs_.push_back({item.text(), transform_.map(p), item.width(), ink, room});
    }
    Type type() const override { return QPaintEngine::User; }

  private:
    std::vector<DrawnRun>& runs_;
    QTransform transform_;
};

class RunRecordingDevice : public QPaintDevice {
  public:
    explicit RunRecordingDevice(QSize size) : size_(size), engine_(runs) {}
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

}  // namespace

namespace {

std::vector<DrawnRun> runsOf(QWidget* widget, QWidget::RenderFlags flags) {
    RunRecordingDevice device(widget->size());
    {
        QPainter painter(&device);
        widget->render(&painter, QPoint(), QRegion(), flags);
    }
    return device.runs;
}

}  // namespace

std::vector<DrawnRun> drawnRuns(QWidget* widget) {
    return runsOf(widget, QWidget::DrawChildren);
}

std::vector<DrawnRun> ownDrawnRuns(QWidget* widget) {
    return runsOf(widget, {});
}

QStringList drawnLines(QWidget* widget, const QRect& within) {
    std::map<int, std::vector<DrawnRun>> baselines;
    for (DrawnRun& run : drawnRuns(widget))
        if (within.isNull() || within.contains(run.at.toPoint()))
            baselines[int(std::lround(run.at.y()))].push_back(std::move(run));
    QStringList lines;
    for (auto& [y, runs] : baselines) {
        std::sort(runs.begin(), runs.end(),
                  [](const DrawnRun& a, const DrawnRun& b) { return a.at.x() < b.at.x(); });
        QString line;
        qreal end = runs.front().at.x();
        for (const DrawnRun& run : runs) {
            // A gap between two runs wider than a hair is a blank between them.
            if (!line.isEmpty() && run.at.x() - end > 1.5)
                line += QLatin1Char(' ');
            line += run.text;
            end = run.at.x() + run.width;
        }
        lines << line;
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
