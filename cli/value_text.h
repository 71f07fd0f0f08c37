// Numbers as the command line's text outputs write them, and the fields of a row written as
// blank-aligned text or as comma-separated values. Numbers always take the C locale's point.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/number_format.h"
#include "viewer/listed_number.h"

namespace radview {

// A field of a row: its text, or none for a value that is absent.
using Field = std::optional<std::string>;

// Return the field of an optional or non-finite value.
Field fixedField(const std::optional<float>& value, int decimals);
Field fixedField(const std::optional<double>& value, int decimals);
Field listedField(const std::optional<ListedNumber>& value);

// A text field: the value, or "-" for one that is absent.
std::string textOf(const Field& field);

// Returns the fields joined by commas, absent ones empty, a field holding a comma, a quote or a
// line end quoted (its quotes doubled). No line end.
std::string csvRow(std::span<const Field> fields);

// Returns the fields as right-aligned text columns of at least the given widths, two blanks
// apart, absent ones "-".
std::string alignedRow(std::span<const Field> fields, std::span<const int> widths);

// Returns the text made printable as a JSON string, quoted, its quotes and backslashes escaped.
std::string jsonString(std::string_view text);

}  // namespace radview
