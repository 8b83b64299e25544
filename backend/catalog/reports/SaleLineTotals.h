#pragma once
// Sale-line figures summed per product over the sales a condition picks. The lines are read in
// one pass and summed per variant; names, cost prices and vendors then come from the catalogue
// kept while it is unchanged. Summing
// a year of lines by name in SQL would look up two rows and sort a name for every line.
#include "backend/catalog/reports/RowStream.h"
#include "core/values/Json.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mw {

class Db;

class SaleLineTotals {
  public:
    // A sum as SQLite's SUM() gives it: a whole number while every term is one, else a real.
    // The real is the exact sum of the terms rounded once, so it does not depend on the order
    // or the grouping of the terms: sums kept per day and per month and added later give the
    // very figure one pass over the lines gives.
    class Sum {
      public:
        void add(std::int64_t v);
        void add(double v);
        void add(const Sum& other);
        // A column as read; with `negate` its negative.
        void add(const RowStream::Number& n, bool negate);
        // Adds -other.
        void subtract(const Sum& other);
        // Adds -v, whole when v is.
        void subtract(std::int64_t v);
        // Takes out terms added before: those of `other`, or with `negated` their negatives.
        void remove(const Sum& other, bool negated);
        bool integral() const;
        std::int64_t whole() const { return static_cast<std::int64_t>(whole_); }
        double real() const;
        // A whole number or a real, as the statement would have answered.
        Json value() const;
        // True when both hold the same terms' sum: the same kind, the same exact value.
        bool sameAs(const Sum& other) const;

        // A compact form for storing, and reading it back; read() answers false on bytes that
        // are not one.
        void write(std::string& out) const;
        bool read(const unsigned char*& at, const unsigned char* end);

      private:
        void addPart(double v);
        __int128 whole_ = 0;      // of the whole terms
        std::int64_t reals_ = 0;  // terms that are not whole
        std::int64_t wide_ = 0;   // whole terms beyond 2^53, whose reals were rounded
        // A few reals in place, more on the heap: sums of money seldom need more than two.
        class Parts {
          public:
            std::size_t size() const { return n_; }
            double& operator[](std::size_t i) { return data()[i]; }
            double operator[](std::size_t i) const { return data()[i]; }
            double* begin() { return data(); }
            double* end() { return data() + n_; }
            const double* begin() const { return data(); }
            const double* end() const { return data() + n_; }
            void clear() { resize(0); }
            // New places hold no value until written.
            void resize(std::size_t n) {
                if (n <= kInPlace) {
                    if (n_ > kInPlace)
                        std::copy(more_.begin(), more_.begin() + static_cast<std::ptrdiff_t>(n), inPlace_);
                    more_.clear();
                } else {
                    if (n_ <= kInPlace)
                        more_.assign(inPlace_, inPlace_ + n_);
                    more_.resize(n);
                }
                n_ = n;
            }
            void push_back(double v) {
                resize(n_ + 1);
                data()[n_ - 1] = v;
            }

          private:
            static constexpr std::size_t kInPlace = 3;
            double* data() { return n_ <= kInPlace ? inPlace_ : more_.data(); }
            const double* data() const { return n_ <= kInPlace ? inPlace_ : more_.data(); }
            std::size_t n_ = 0;
            double inPlace_[kInPlace] = {};
            std::vector<double> more_;
        };
        // The exact sum of the terms as reals: non-overlapping parts, smallest first.
        Parts parts_;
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
    // A vendor's figures: of the products it supplies (id 0: of those with none).
    struct Vendor {
        std::int64_t id = 0;
        std::string name;
        std::int64_t products = 0;  // products sold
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

    // The places of `keys`, largest first; equal keys keep their order. Sorting places rather
    // than the rows themselves moves a few bytes per step where a row's figures are hundreds.
    static std::vector<std::uint32_t> largestFirst(const std::vector<double>& keys);

    // The figures a kept row holds: how many rows went into it, and its sums.
    struct Kept {
        std::int64_t count = 0;
        Sum sums[3];
    };
    static void writeKept(const Kept& kept, int sums, std::string& out);
    // Reads the row written by writeKept into `into` (its sums cleared first); false on bytes
    // that are not one.
    static bool readKept(const unsigned char* at, std::size_t size, int sums, Kept& into);

    // Lines gathered piece by piece, from scans of the sale lines and from kept sums, summed
    // per variant; then read out as byProductName and overall read theirs.
    class Lines {
      public:
        Lines();
        ~Lines();
        Lines(const Lines&) = delete;
        Lines& operator=(const Lines&) = delete;
        void scan(Db& db, const std::string& salesWhere, const Json& params, bool netReturns);
        // Kept line sums: rows (sale type, variant id, figures) of the statement; with
        // `netReturns` those of returns count negative. With `remove` the rows are taken out of
        // sums that hold them (a month less the days outside a range).
        void addKept(Db& db, const std::string& sql, const Json& params, bool netReturns,
                     bool remove = false);
        std::vector<Product> byProductName(Db& db);
        // Each product's name and figures in the order byProductName gives them, without a row
        // of figures kept for each: `take` may move the name away.
        void eachProductByName(Db& db, const std::function<void(std::string& name, const Figures&)>& take);
        Figures overall(Db& db);
        // By vendor id.
        std::vector<Vendor> byVendor(Db& db);

      private:
        // Each variant's catalogue facts, for the variants gathered.
        void readInfo(Db& db);
        struct Table;
        std::unique_ptr<Table> table_;
    };
};

}  // namespace mw
