#pragma once
// One topic of the built-in manual.
#include "app/manual/ManualSection.h"

#include <QString>

#include <vector>

namespace mw {

struct ManualTopic {
    QString key;    // the same in every language; the index entry is "help_topic_" + key
    QString group;  // heading in the index
    QString title;
    std::vector<ManualSection> sections;
};

}  // namespace mw
