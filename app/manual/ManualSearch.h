#pragma once
// Searching the manual: every word of the query must occur somewhere in a topic's title or
// section texts (captions included; keys, groups and picture names are not searched).
#include "app/manual/ManualTopic.h"

#include <QString>

#include <vector>

namespace mw {

// The lower-case text of a topic that the search looks in.
QString manualSearchText(const ManualTopic& topic);
// The topics that hold every word of the query, in table order; all of them for no words.
std::vector<ManualTopic> manualSearch(const std::vector<ManualTopic>& topics, const QString& query);

}  // namespace mw
