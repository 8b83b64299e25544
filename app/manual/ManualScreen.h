#pragma once
// The Help section: the built-in manual in the interface language, with its index, search
// and one topic at a time. Opens at "Getting started" with an empty search each time.
#include "app/manual/ManualTopic.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace mw {

class ManualIndexView;
class ManualTopicView;

class ManualScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr int wideWidth = 860;
    static constexpr int indexWidth = 300;

    explicit ManualScreen(QWidget* parent = nullptr);

    void setSearch(const QString& text);
    void chooseTopic(const QString& key);

    // The key of the topic shown, none when nothing matches.
    std::optional<QString> shownKey() const { return shown_; }
    const std::vector<ManualTopic>& matches() const { return matches_; }
    bool isWide() const { return wide_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void refresh();
    void applyWidth();

    const std::vector<ManualTopic>& topics_;
    QString search_;
    QString selected_ = QStringLiteral("start");
    std::vector<ManualTopic> matches_;
    std::optional<QString> shown_;
    bool wide_ = true;

    QBoxLayout* body_ = nullptr;
    ManualIndexView* index_ = nullptr;
    QWidget* topicArea_ = nullptr;
    QVBoxLayout* topicLayout_ = nullptr;
    QPointer<ManualTopicView> topicView_;
    QLabel* noMatches_ = nullptr;
};

}  // namespace mw
