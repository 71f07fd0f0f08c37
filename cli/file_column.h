// The rows of --list and --summary for several listings: each line of one listing's output
// starts with a `file` column (a "file" key in JSON) naming that listing, and only the first
// listing's header line is kept.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/console_streams.h"

namespace radview {

enum class RowForm { Text, Csv, Json };

// Returns the line (without its line end) with the file column in front: in text, the name
// left-aligned in `width` columns and two blanks; in CSV, the name as a field and a comma; in
// JSON, the key "file" as the object's first. A header line gets the column's name instead.
// The name is made printable; in text its blanks become '_', so that the columns stay apart.
std::string withFileColumn(std::string_view line, std::string_view name, RowForm form,
                           std::size_t width, bool header);

// Returns the text width of the file column for these names.
std::size_t fileColumnWidth(std::span<const std::string> names);

// Standard output for one listing's rows: whole lines go on to `out` as they are completed,
// with the file column (none for an empty name); the first line is a header (but in JSON),
// dropped unless `keepHeader`.
class FileColumnStreams final : public ConsoleStreams {
 public:
  FileColumnStreams(ConsoleStreams& out, std::string name, RowForm form, std::size_t width,
                    bool keepHeader)
      : out_(out), name_(std::move(name)), form_(form), width_(width), keepHeader_(keepHeader) {}

  Expected<void, std::string> writeOut(std::string_view text) override;
  void writeError(std::string_view text) override { out_.writeError(text); }

 private:
  ConsoleStreams& out_;
  std::string name_;
  RowForm form_;
  std::size_t width_;
  bool keepHeader_;
  bool firstLine_ = true;
  std::string partial_;  // of a line not yet ended
};

}  // namespace radview
