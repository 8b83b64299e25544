#pragma once
// The manual's index: the search field, then the matching topics under their group
// headings (wide) or in a drop-down list (narrow). The search field stays while the
// entries follow the search, so typing keeps its place.
#include "app/manual/ManualTopic.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QVBoxLayout;

namespace mw {

class SearchField;

class ManualIndexView : public QWidget {
    Q_OBJECT

  public:
    ManualIndexView(std::function<void(const QString&)> onSearch,
                    std::function<void(const QString& key)> onChoose, QWidget* parent = nullptr);

    void setTopics(const std::vector<ManualTopic>& matches, const std::optional<QString>& shownKey);
    void setNarrow(bool narrow);
    bool narrow() const { return narrow_; }

    // The width an entry's title wraps at, inside the 300-pixel index column.
    static constexpr int titleWidth = 236;

  private:
    void rebuild();

    std::function<void(const QString&)> onSearch_;
    std::function<void(const QString&)> onChoose_;
    std::vector<ManualTopic> matches_;
    std::optional<QString> shown_;
    bool narrow_ = false;

    SearchField* search_ = nullptr;
    QFrame* card_ = nullptr;
    QVBoxLayout* entries_ = nullptr;
    QComboBox* picker_ = nullptr;
};

}  // namespace mw
