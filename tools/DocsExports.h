#pragma once
// mirrowen-docs' export and picture documents: a table read as JSON written as CSV, XLSX or
// PDF, and a picture file re-encoded as the picture field would keep it.
#include <QByteArray>

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace mw {

// A command line the tool cannot take.
struct DocsUsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// args: csv|xlsx|pdf TITLE; in: {"columns": [...], "rows": [[...], ...]}. Throws
// DocsUsageError for a wrong command line and std::runtime_error for a wrong table.
QByteArray exportDocument(const std::vector<std::string>& args, std::istream& in);
// args: FILE. Throws std::runtime_error with the picture field's message.
QByteArray pictureDocument(const std::vector<std::string>& args);

}  // namespace mw
