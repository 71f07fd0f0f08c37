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

void setCounts(ListedTable& listed, const TableCounts& counts) {
  listed.records = counts.records;
  listed.thetaCount = counts.leadingPhiRecords;
  listed.peakGain = counts.largestGain;
  listed.totalPeak = counts.totalPeak;
}

}  // namespace

// Watches every item the heading search reads, to keep the last FREQUENCY line and where the
// last item started, which is the heading's line once a table is found.
class TableCatalogue::Search final : public HeadingSearchObserver {
 public:
  explicit Search(TextFile& file) : file_(file) {}

  void itemRead(FilePosition start, std::string_view text) override {
    lastItemStart_ = start;
    if (const std::optional<double> megahertz = frequencyOfLine(text)) frequency_ = megahertz;
  }

  std::optional<double> frequency() const { return frequency_; }

  // Returns the line number of the heading just found. Line ends are counted on from where the
  // last count stopped, so the listing is counted once however many tables it holds.
  std::int64_t headingLine() {
    linesBefore_ += file_.countLineEnds(countedTo_, lastItemStart_);
    countedTo_ = lastItemStart_;
    return linesBefore_ + 1;
  }
  // The table after the heading was read up to `end`, where the next search goes on: its
  // header lines are counted, and its records, one line end each, are not read again.
  void passTable(FilePosition firstRecord, std::int32_t records, FilePosition end) {
    linesBefore_ += file_.countLineEnds(countedTo_, firstRecord) + records;
    countedTo_ = end;
  }

 private:
  TextFile& file_;
  std::optional<double> frequency_;
  FilePosition lastItemStart_ = 1;
  FilePosition countedTo_ = 1;
  std::int64_t linesBefore_ = 0;
};

std::optional<double> frequencyOfLine(std::string_view line) {
  std::string_view text = trimmed(line);
  constexpr std::string_view kWord = "FREQUENCY";
  if (!startsWithWord(text, kWord)) return std::nullopt;
  text = trimmed(text.substr(kWord.size()));
  if (text.empty() || (text.front() != '=' && text.front() != ':')) return std::nullopt;
  text = trimmed(text.substr(1));
  double megahertz = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megahertz);
  // The captions and figures print it as a 32-bit float, so a value beyond one is refused.
  if (error != std::errc{} || !(std::fabs(megahertz) <= std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  text = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
  if (text.size() != 3 || !startsWithWord(text, "MHZ")) return std::nullopt;
  return megahertz;
}

TableCatalogue::TableCatalogue(TextFile& file, PatternTable& table)
    : file_(file), table_(table), search_(std::make_unique<Search>(file)) {
  table_.setRules(TableRules::CommandLine);
}

TableCatalogue::~TableCatalogue() = default;

std::optional<ListedTable> TableCatalogue::next(std::vector<GridRecord>* records) {
  file_.seek(searchFrom_);
  // The reader collects this table's records only, however the search ends.
  struct Collecting {
    PatternTable& table;
    ~Collecting() { table.collectRecords(nullptr); }
  } collecting{table_};
  table_.collectRecords(records);
  const std::optional<TableExtent> extent = table_.locatePatternTable(search_.get());
  if (!extent) return std::nullopt;
  ListedTable listed;
  listed.number = ++found_;
  listed.extent = *extent;
  listed.frequencyMHz = search_->frequency();
  listed.headingLine = search_->headingLine();
  listed.gainName = std::string(table_.gainName());
  // Under the command line's rules every record is read while the table is found.
  setCounts(listed, table_.countsOnTheWay().value_or(TableCounts{}));
  // The next search resumes after the line that ended this table.
  searchFrom_ = file_.position();
  search_->passTable(extent->firstRecord, listed.records, searchFrom_);
  return listed;
}

bool TableCatalogue::anotherFollows() {
  file_.seek(searchFrom_);
  return table_.headingFollows();
}

std::vector<ListedTable> listTables(TextFile& file, PatternTable& table) {
  std::vector<ListedTable> tables;
  TableCatalogue catalogue(file, table);
  while (std::optional<ListedTable> listed = catalogue.next()) tables.push_back(std::move(*listed));
  return tables;
}

std::string tableListHeader() {
  return "table  freq_mhz  grid        records  peak_dbi  line\n";
}

std::string tableListLine(const ListedTable& listed) {
  char frequency[32] = "-";
  if (listed.frequencyMHz) std::snprintf(frequency, sizeof frequency, "%.4f", *listed.frequencyMHz);
  std::string grid = std::to_string(listed.thetaCount) + "x" + std::to_string(listed.phiCount());
  if (!listed.fillsWholeGroups() && listed.thetaCount > 0) {
    grid += "+" + std::to_string(listed.records % listed.thetaCount);
  }
  char line[160];
  std::snprintf(line, sizeof line, "%5d  %8s  %-10s  %7d  %8.2f  %lld\n", listed.number, frequency,
                grid.c_str(), listed.records, static_cast<double>(listed.peakGain),
                static_cast<long long>(listed.headingLine));
  return line;
}

std::string tableListText(const std::vector<ListedTable>& tables) {
  std::string text = tableListHeader();
  for (const ListedTable& listed : tables) text += tableListLine(listed);
  return text;
}

}  // namespace radview
