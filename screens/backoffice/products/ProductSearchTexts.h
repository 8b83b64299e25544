#pragma once
// The lower-case texts the products search looks in, one per product, kept end to end in one
// UTF-8 buffer: a keystroke then scans the catalogue in one pass rather than matching tens of
// thousands of strings one by one. A match is exactly QString::contains on each text alone.
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace mw {

class ProductSearchTexts {
  public:
    void reserve(std::size_t texts, std::size_t bytes);
    // Appends the next product's text, already lower-cased.
    void add(const QString& text);
    std::size_t size() const { return starts_.size(); }
    // The text at an index below size().
    QString at(std::size_t index) const;
    // The indexes of the texts that contain the query (lower-cased already), in order.
    std::vector<std::size_t> containing(const QString& query) const;

  private:
    std::string joined_;               // each text, then kSeparator
    std::vector<std::size_t> starts_;  // where each text begins in joined_
};

}  // namespace mw
