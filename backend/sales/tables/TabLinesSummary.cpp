#include "backend/sales/tables/TabLinesSummary.h"

#include "core/values/Numbers.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace mw {

namespace {

const Json& fieldOf(const Json& line, const char* key) {
    static const Json none;
    const auto it = line.find(key);
    return it == line.end() ? none : *it;
}

// A strict reader of JSON text that keeps nothing but the lines' figures. It accepts only text
// the library would decode, and reads each figure as toDouble would read the decoded value;
// anything it is not sure of ends the scan.
class LinesScanner {
  public:
    explicit LinesScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<TabLinesSummary> summary() {
        TabLinesSummary out;
        if (!take('['))
            return std::nullopt;
        if (!take(']')) {
            do {
                if (take('{')) {
                    if (!line(out))
                        return std::nullopt;
                } else if (!skipValue(1)) {
                    return std::nullopt;  // not a line: the decoder drops it, but it must be JSON
                }
            } while (take(','));
            if (!take(']'))
                return std::nullopt;
        }
        skipBlanks();
        if (p_ != end_)
            return std::nullopt;
        return out;
    }

  private:
    static constexpr int kDeepest = 256;

    void skipBlanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    bool take(char c) {
        skipBlanks();
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // One line's object, after its "{". A repeated key counts by its last value, as decoded.
    bool line(TabLinesSummary& out) {
        double quantity = 0, price = 0;
        bool sent = false;
        if (!take('}')) {
            do {
                std::string_view key;
                bool escaped = false;
                if (!take('"') || !string(key, escaped) || !take(':'))
                    return false;
                // An escaped key may spell a known one: leave such text to the decoder.
                if (escaped)
                    return false;
                if (key == "quantity") {
                    if (!figure(quantity))
                        return false;
                } else if (key == "unit_price") {
                    if (!figure(price))
                        return false;
                } else if (key == "sent") {
                    sent = literal("true");
                    if (!sent && !skipValue(2))
                        return false;
                } else if (!skipValue(2)) {
                    return false;
                }
            } while (take(','));
            if (!take('}'))
                return false;
        }
        out.total += quantity * price;
        if (!sent)
            ++out.unsent;
        return true;
    }

    // A quantity or price as toDouble reads the decoded value; a text is left to the decoder.
    bool figure(double& out) {
        skipBlanks();
        if (p_ == end_)
            return false;
        const char c = *p_;
        if (c == '-' || digit(c))
            return number(out);
        if (c == '"')
            return false;
        if (literal("true")) {
            out = 1;
            return true;
        }
        out = 0;
        return skipValue(2);
    }

    bool literal(const char* word) {
        skipBlanks();
        const std::string_view w(word);
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }

    // The JSON number grammar exactly, read as the nearest double; a value beyond a double's
    // range (which the library reads with its own rules) ends the scan.
    bool number(double& out) {
        const char* start = p_;
        const bool negative = p_ < end_ && *p_ == '-';
        if (negative)
            ++p_;
        // The digits as one whole number while they fit, and the power of ten they are scaled by.
        std::uint64_t whole = 0;
        int digits = 0, scale = 0;
        const auto addDigit = [&](char c) {
            if (digits < 19) {
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
                if (whole != 0)
                    ++digits;
                return true;
            }
            return false;
        };
        bool exact = true;
        if (p_ < end_ && *p_ == '0') {
            ++p_;
        } else if (p_ < end_ && *p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && digit(*p_)) {
                if (!addDigit(*p_))
                    exact = false;
                ++p_;
            }
        } else {
            return false;
        }
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !digit(*p_))
                return false;
            while (p_ < end_ && digit(*p_)) {
                if (!addDigit(*p_))
                    exact = false;
                --scale;
                ++p_;
            }
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            bool down = false;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                down = *p_++ == '-';
            if (p_ == end_ || !digit(*p_))
                return false;
            int power = 0;
            while (p_ < end_ && digit(*p_)) {
                if (power < 1000)
                    power = power * 10 + (*p_ - '0');
                ++p_;
            }
            scale += down ? -power : power;
        }
        // A whole number below 2^53 and a power of ten up to 10^22 are both exact doubles, so one
        // multiplication or division rounds as the nearest double would.
        constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (exact && whole <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
            const double w = static_cast<double>(whole);
            out = scale < 0 ? w / kTens[-scale] : w * kTens[scale];
            if (negative)
                out = -out;
        } else {
            const auto read = std::from_chars(start, p_, out);
            if (read.ec != std::errc() || read.ptr != p_)
                return false;
        }
        if (out == 0)
            out = 0;  // "-0" decodes as the whole number 0
        return true;
    }

    // A string's bytes after its opening quote, up to and past its closing one. Simple escapes
    // are checked and passed over; \u escapes are left to the decoder.
    bool string(std::string_view& raw, bool& escaped) {
        const char* start = p_;
        bool ascii = true;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return ascii ||
                       wellFormedUtf8(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80)
                ascii = false;
            if (c == '\\') {
                if (++p_ == end_)
                    return false;
                const char e = *p_;
                if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                    e != 't')
                    return false;
                escaped = true;
            }
            ++p_;
        }
        return false;
    }

    // Any value, checked and passed over.
    bool skipValue(int depth) {
        skipBlanks();
        if (p_ == end_ || depth > kDeepest)
            return false;
        const char c = *p_;
        if (c == '"') {
            ++p_;
            std::string_view raw;
            bool escaped = false;
            return string(raw, escaped);
        }
        if (c == '-' || digit(c)) {
            double ignored = 0;
            return number(ignored);
        }
        if (c == '[') {
            ++p_;
            if (take(']'))
                return true;
            do {
                if (!skipValue(depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        }
        if (c == '{') {
            ++p_;
            if (take('}'))
                return true;
            do {
                std::string_view key;
                bool escaped = false;
                if (!take('"') || !string(key, escaped) || !take(':') || !skipValue(depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        }
        return literal("true") || literal("false") || literal("null");
    }

    const char* p_;
    const char* end_;
};

}  // namespace

TabLinesSummary TabLinesSummary::of(const Json& lines) {
    TabLinesSummary out;
    for (const Json& line : lines) {
        if (!line.is_object())
            continue;
        out.total += toDouble(fieldOf(line, "quantity")) * toDouble(fieldOf(line, "unit_price"));
        if (fieldOf(line, "sent") != true)
            ++out.unsent;
    }
    return out;
}

std::optional<TabLinesSummary> TabLinesSummary::scan(std::string_view text) {
    return LinesScanner(text).summary();
}

}  // namespace mw
