#pragma once
// Sale-line figures summed per product over the sales a condition picks. The lines are read in
// one pass and summed per variant; names and cost prices are then read once per variant. Summing
// a year of lines by name in SQL would look up two rows and sort a name for every line.
#include "core/values/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class Db;

class SaleLineTotals {
  public:
    // A sum as SQLite's SUM() gives it: a whole number while every term is one, else a real,
    // added with compensation as SQLite adds its reals.
    class Sum {
      public:
        void add(std::int64_t v);
        void add(double v);
        void add(const Sum& other);
        bool integral() const { return integral_; }
        std::int64_t whole() const { return whole_; }
        double real() const { return total_ + carry_; }
        // A whole number or a real, as the statement would have answered.
        Json value() const;

      private:
        void addReal(double v);
        std::int64_t whole_ = 0;
        double total_ = 0, carry_ = 0;
        bool integral_ = true;
    };

    struct Figures {
        Sum quantity;
        Sum lineTotal;  // tax included
        Sum exTax;      // line totals less their tax
        Sum cost;       // quantity x the variant's present cost price
    };
    struct Product {
        std::string name;
        Figures figures;
    };

    // Lines of the sales that `salesWhere` picks: a condition on the sales as "s", written by
    // the program, with `params` bound to its "?" in order. With `netReturns` the lines of
    // returns (stored positive) count negative; without, the condition picks what counts.
    // Lines whose variant or product no longer exists are left out.
    static std::vector<Product> byProductName(Db& db, const std::string& salesWhere, const Json& params,
                                              bool netReturns);
    // The figures of all those lines together.
    static Figures overall(Db& db, const std::string& salesWhere, const Json& params, bool netReturns);
};

}  // namespace mw
