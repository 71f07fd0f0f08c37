#include "cli/first_antenna.h"

#include "cli/compared_patterns.h"
#include "listing/file_identity.h"
#include "listing/output_file.h"
#include "runtime/printable_text.h"

namespace radview {

bool drawsComparison(const CommandLine& line) {
  return line.onRingScale() && !line.structureOnly && !line.list && !line.summary;
}

CommandLine firstListingLine(const CommandLine& line) {
  CommandLine first = line;
  first.listings = {line.listing};
  if (line.tableList) first.table = firstNamedTable(line);
  first.tableList.reset();
  // The antenna is the same in every column.
  if (!line.gains.empty() || line.coCross) first.gain = GainChoice::Total;
  first.gains.clear();
  first.coCross = false;
  return first;
}

Result<> outputSparesListings(const CommandLine& line, OutputFiles& outputs) {
  if (!line.output) return {};
  const FileIdentity output = outputs.identityOf(*line.output);
  // The first is checked against its open file when the picture is written.
  for (std::size_t k = 1; k < line.listings.size(); ++k) {
    if (landsOn(output, outputs.identityOf(line.listings[k]))) {
      return failure(say(line.language, Message::IsTheListing, {printableText(*line.output)}));
    }
  }
  return {};
}

}  // namespace radview
