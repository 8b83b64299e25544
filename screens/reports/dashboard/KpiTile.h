#pragma once
// One of today's figures on the dashboard: an icon in a tinted square, a caption, the figure,
// and under it a trend line of the last days or a short note; optionally a badge with the
// change against yesterday.
#include "app/theme/Tone.h"
#include "screens/reports/dashboard/DashboardIcons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace mw {

class KpiTile : public QWidget {
    Q_OBJECT

  public:
    struct Figure {
        DashboardIcons::Icon icon = DashboardIcons::Payments;
        QString label;  // translated
        QString value;  // formatted
        Tone tone = Tone::brand;
        std::optional<double> changePercent;
        std::optional<QString> note;  // translated
        std::optional<QList<double>> series;
    };

    explicit KpiTile(Figure figure, QWidget* parent = nullptr);

    const Figure& figure() const { return figure_; }
    // Whether the last line is the trend line (a series with a value above 0) or the note.
    bool showsSparkline() const;
    // "+12%", "-8%"; empty without a change.
    static QString changeText(double percent);

  private:
    QWidget* build();

    Figure figure_;
};

}  // namespace mw
