#pragma once
// The scrolling list of cards of the activity and tills pages.
#include "screens/reports/reports/LogCardModel.h"

#include "screens/reports/dashboard/DashboardIcons.h"

#include <QListView>

#include <functional>
#include <string>

namespace mw {

class ListPage;

class LogCardList : public QListView {
    Q_OBJECT

  public:
    static constexpr int cardHeight = 76;
    static constexpr int gap = 10;

    explicit LogCardList(std::vector<LogCard> cards, QWidget* parent = nullptr);

    LogCardModel* cards() const { return model_; }

    // A page of `owner` that loads GET path and shows its cards (read into `rows`, which the
    // owner keeps), or the empty view with the icon and texts, or the failure after
    // failedText; the texts are shown as given. Starts loading.
    struct Source {
        QString bodyName;
        std::string path;
        std::function<std::vector<LogCard>(const Json& reply)> read;
        QString failedText;
        DashboardIcons::Icon emptyIcon = DashboardIcons::History;
        QString emptyTitle;
        QString emptyMessage;
    };
    static ListPage* loadingPage(QWidget* owner, Source source, std::vector<LogCard>& rows);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    LogCardModel* model_;
};

}  // namespace mw
