#pragma once
// The texts of one manual topic in one language, in the order of the topic's sections: one
// text for a paragraph, tip, warning or picture caption, one text per step for steps. The
// manual tables join them with the topic's fixed shape (keys, kinds, picture names).
#include <vector>

namespace mw {

struct ManualTopicText {
    const char* group;
    const char* title;
    std::vector<std::vector<const char*>> pieces;
};

// The manual's texts, one file per language.
const std::vector<ManualTopicText>& manualTextEn();
const std::vector<ManualTopicText>& manualTextUr();
const std::vector<ManualTopicText>& manualTextHi();
const std::vector<ManualTopicText>& manualTextBn();
const std::vector<ManualTopicText>& manualTextEs();

}  // namespace mw
