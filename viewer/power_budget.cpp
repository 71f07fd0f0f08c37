/*
 * Fills a block's power budget line by line: begin installs an empty budget, and readLine looks up
 * the text before the equals sign in a table that says which field takes the number.
 */
#include "viewer/power_budget.h"

#include <array>
#include <optional>

namespace radview {

namespace {

struct BudgetLine {
  std::string_view name;
  std::optional<ListedNumber> PowerBudget::*value;
};

constexpr std::array<BudgetLine, 5> kBudgetLines{{
    {"INPUT POWER", &PowerBudget::inputPower},
    {"RADIATED POWER", &PowerBudget::radiatedPower},
    {"STRUCTURE LOSS", &PowerBudget::structureLoss},
    {"NETWORK LOSS", &PowerBudget::networkLoss},
    {"EFFICIENCY", &PowerBudget::efficiency},
}};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return goes too, so an empty line ending in CR LF still counts as blank.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

void PowerBudgetReader::begin(FrequencyBlock& block) {
  // Must run before readLine, which dereferences the budget without checking it.
  block.budget = PowerBudget{};
}

bool PowerBudgetReader::readLine(std::string_view line, FrequencyBlock& block) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return trimmed(line).empty();
  const std::string_view name = trimmed(line.substr(0, equals));
  std::string_view rest = line.substr(equals + 1);
  for (const BudgetLine& known : kBudgetLines) {
    if (name != known.name) continue;
    const std::optional<ListedNumber> value = readListedNumber(rest);
    // A known name without a readable number ends the section, its field left as it was.
    if (!value) return false;
    (*block.budget).*known.value = value;
    // The efficiency is already stored when false ends the section.
    return known.value != &PowerBudget::efficiency;
  }
  return false;
}

}  // namespace radview
