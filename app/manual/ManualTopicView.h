#pragma once
// One manual topic: its title, then its paragraphs, numbered steps, tips, warnings and
// pictures in a scrolling column at most 820 pixels wide.
#include "app/manual/ManualTopic.h"

#include <QScrollArea>

namespace mw {

class ManualTopicView : public QScrollArea {
    Q_OBJECT

  public:
    static constexpr int columnMaxWidth = 820;

    explicit ManualTopicView(const ManualTopic& topic, QWidget* parent = nullptr);

    const QString& key() const { return key_; }

  private:
    QString key_;
};

}  // namespace mw
