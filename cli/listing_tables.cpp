#include "cli/listing_tables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace radview {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// The heading search tells of every item it reads: the last FREQUENCY line, and where the item
// read last started, which is the heading's line once a table is found.
class TableSearch final : public HeadingSearchObserver {
 public:
  explicit TableSearch(TextFile& file) : file_(file) {}

  void itemRead(FilePosition start, std::string_view text) override {
    lastItemStart_ = start;
    if (const std::optional<double> megahertz = frequencyOfLine(text)) frequency_ = megahertz;
  }

  std::optional<double> frequency() const { return frequency_; }

  // The line number of the heading just found. Line ends are counted from where the last count
  // stopped, so the listing is counted once however many tables it holds.
  std::int64_t headingLine() {
    linesBefore_ += file_.countLineEnds(countedTo_, lastItemStart_);
    countedTo_ = lastItemStart_;
    return linesBefore_ + 1;
  }

 private:
  TextFile& file_;
  std::optional<double> frequency_;
  FilePosition lastItemStart_ = 1;
  FilePosition countedTo_ = 1;
  std::int64_t linesBefore_ = 0;
};

void setCounts(ListedTable& listed, const TableCounts& counts) {
  listed.records = counts.records;
  listed.thetaCount = counts.leadingPhiRecords;
  listed.peakGain = counts.largestGain;
}

// The records of a located table, read as the tracer reads them: how many, how many share the
// first phi, and the largest gain.
void measureRecords(TextFile& file, PatternTable& table, ListedTable& listed) {
  file.seek(listed.extent.firstRecord);
  TableCounter counter;
  while (table.hasMoreRecords(listed.extent)) {
    const PatternRecord record = table.readRecord();
    counter.add(record.phi, record.totalGain);
  }
  setCounts(listed, counter.counts());
}

}  // namespace

std::optional<double> frequencyOfLine(std::string_view line) {
  std::string_view text = trimmed(line);
  constexpr std::string_view kWord = "FREQUENCY";
  if (!startsWithWord(text, kWord)) return std::nullopt;
  text = trimmed(text.substr(kWord.size()));
  if (text.empty() || (text.front() != '=' && text.front() != ':')) return std::nullopt;
  text = trimmed(text.substr(1));
  double megahertz = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megahertz);
  // The captions and figures give it as a 32-bit float: beyond one it is no frequency.
  if (error != std::errc{} || !(std::fabs(megahertz) <= std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  text = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
  if (text.size() != 3 || !startsWithWord(text, "MHZ")) return std::nullopt;
  return megahertz;
}

std::vector<ListedTable> listTables(TextFile& file, PatternTable& table) {
  std::vector<ListedTable> tables;
  TableSearch search(file);
  table.setTableEnd(TableEnd::FirstLineNotARecord);
  file.seek(1);
  for (;;) {
    const std::optional<TableExtent> extent = table.locatePatternTable(&search);
    if (!extent) break;
    ListedTable listed;
    listed.number = static_cast<int>(tables.size()) + 1;
    listed.extent = *extent;
    listed.frequencyMHz = search.frequency();
    listed.headingLine = search.headingLine();
    listed.gainName = std::string(table.gainName());
    const FilePosition searchFrom = file.position();
    if (const std::optional<TableCounts>& counts = table.countsOnTheWay()) {
      setCounts(listed, *counts);
    } else {
      measureRecords(file, table, listed);
    }
    tables.push_back(listed);
    // The next search goes on after the line that ended this table.
    file.seek(searchFrom);
  }
  return tables;
}

std::string tableListText(const std::vector<ListedTable>& tables) {
  std::string text = "table  freq_mhz  grid        records  peak_dbi  line\n";
  for (const ListedTable& listed : tables) {
    char frequency[32] = "-";
    if (listed.frequencyMHz)
      std::snprintf(frequency, sizeof frequency, "%.4f", *listed.frequencyMHz);
    std::string grid = std::to_string(listed.thetaCount) + "x" + std::to_string(listed.phiCount());
    if (!listed.fillsWholeGroups() && listed.thetaCount > 0) {
      grid += "+" + std::to_string(listed.records % listed.thetaCount);
    }
    char line[160];
    std::snprintf(line, sizeof line, "%5d  %8s  %-10s  %7d  %8.2f  %lld\n", listed.number,
                  frequency, grid.c_str(), listed.records, static_cast<double>(listed.peakGain),
                  static_cast<long long>(listed.headingLine));
    text += line;
  }
  return text;
}

}  // namespace radview
