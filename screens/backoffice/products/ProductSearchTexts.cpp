#include "screens/backoffice/products/ProductSearchTexts.h"

#include <algorithm>
#include <cstring>

namespace mw {

namespace {

// Ends each text: a query without it never matches across two texts.
constexpr char kSeparator = '\x1e';

}  // namespace

void ProductSearchTexts::reserve(std::size_t texts, std::size_t bytes) {
    starts_.reserve(texts);
    joined_.reserve(bytes);
}

void ProductSearchTexts::add(const QString& text) {
    starts_.push_back(joined_.size());
    joined_ += text.toStdString();
    joined_ += kSeparator;
}

QString ProductSearchTexts::at(std::size_t index) const {
    const std::size_t start = starts_[index];
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : joined_.size();
    return QString::fromUtf8(joined_.data() + start, static_cast<qsizetype>(end - start - 1));
}

std::vector<std::size_t> ProductSearchTexts::containing(const QString& query) const {
    std::vector<std::size_t> out;
    // UTF-8 keeps a match of whole characters a match of bytes; a query holding half a
    // surrogate pair or the separator is matched against each text as it stands instead.
    const bool plain = std::none_of(query.cbegin(), query.cend(),
                                    [](QChar c) { return c.isSurrogate() || c == QLatin1Char(kSeparator); });
    if (!plain) {
        for (std::size_t i = 0; i < starts_.size(); ++i)
            if (at(i).contains(query))
                out.push_back(i);
        return out;
    }
    const std::string needle = query.toStdString();
    const char* begin = joined_.data();
    std::size_t from = 0;
    while (from < joined_.size()) {
        const void* hit = memmem(begin + from, joined_.size() - from, needle.data(), needle.size());
        if (!hit)
            break;
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
        const std::size_t index =
            static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                     starts_.begin()) -
            1;
        out.push_back(index);
        // The next text: one match is enough for this one.
        from = index + 1 < starts_.size() ? starts_[index + 1] : joined_.size();
    }
    return out;
}

}  // namespace mw
