#pragma once
// Reads one JSON text as a request line, within the bounds the dispatcher holds a body to.
// Lists and maps nested deeper than a body may go stop the reading: the library copies values by
// recursion, and a hostile line would exhaust the stack. Items of a list or a map past the most
// a body may hold are dropped, one more than the bound kept so that the dispatcher still refuses
// it, and so are values past the most a whole body may hold: read in full, a body of a million
// values would take its time only to be refused. The library's own reader with a callback does
// neither cheaply: it searches a list for a dropped item each time a map in it ends.
#include "core/values/Json.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mw {

class BoundedJsonReader {
  public:
    struct Result {
        Json value;
        bool valid = false;    // the text is one JSON value
        bool tooDeep = false;  // reading stopped at a list or map nested too deeply
        bool cut = false;      // items or values were dropped
    };

    static Result read(const std::string& text);

    // The library's reading events (its SAX interface).
    bool null();
    bool boolean(bool value);
    bool number_integer(Json::number_integer_t value);
    bool number_unsigned(Json::number_unsigned_t value);
    bool number_float(Json::number_float_t value, const std::string& text);
    bool string(std::string& value);
    bool binary(Json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& value);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& last, const nlohmann::detail::exception& error);

  private:
    struct Open {
        Json* container;
        std::size_t items = 0;
    };

    // Places a value in the open list or map; the place, or nullptr when it is dropped.
    Json* add(Json&& value);
    bool open(Json&& container);
    bool close();

    Result result_;
    std::vector<Open> open_;
    std::string key_;
    std::size_t values_ = 0;
    std::size_t skipping_ = 0;  // depth inside a dropped list or map
};

}  // namespace mw
