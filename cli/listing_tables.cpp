#include "cli/listing_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/value_text.h"

namespace radview {

namespace {

void setCounts(ListedTable& listed, const TableCounts& counts) {
  listed.records = counts.records;
  listed.thetaCount = counts.leadingPhiRecords;
  listed.peakGain = counts.largestGain;
  listed.totalPeak = counts.totalPeak;
}

}  // namespace

// Watches every item the heading search reads, to keep the last FREQUENCY line and where the
// last item started, which is the heading's line once a table is found, and hands each on to
// the reader of the listing's sections, when there is one.
class TableCatalogue::Search final : public HeadingSearchObserver {
 public:
  Search(TextFile& file, ListingSections* sections) : file_(file), sections_(sections) {}

  void itemRead(FilePosition start, std::string_view text) override {
    lastItemStart_ = start;
    if (const std::optional<double> megahertz = frequencyOfLine(text)) frequency_ = megahertz;
    if (sections_ != nullptr) sections_->readLine(start, text);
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
  ListingSections* sections_;
  std::optional<double> frequency_;
  FilePosition lastItemStart_ = 1;
  FilePosition countedTo_ = 1;
  std::int64_t linesBefore_ = 0;
};

TableCatalogue::TableCatalogue(TextFile& file, PatternTable& table, ListingSections* sections)
    : file_(file), table_(table), search_(std::make_unique<Search>(file, sections)) {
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
  listed.firstColumnName = std::string(table_.gainName(GainColumn::Vertical));
  listed.secondColumnName = std::string(table_.gainName(GainColumn::Horizontal));
  // Under the command line's rules every record is read while the table is found.
  setCounts(listed, table_.countsOnTheWay().value_or(TableCounts{}));
  // The next search resumes after the line that ended this table.
  searchFrom_ = file_.position();
  search_->passTable(extent->firstRecord, listed.records, searchFrom_);
  return listed;
}

bool TableCatalogue::anotherFollows() {
  file_.seek(searchFrom_);
  return table_.headingFollows(search_.get());
}

std::vector<ListedTable> listTables(TextFile& file, PatternTable& table) {
  std::vector<ListedTable> tables;
  TableCatalogue catalogue(file, table);
  while (std::optional<ListedTable> listed = catalogue.next()) tables.push_back(std::move(*listed));
  return tables;
}

namespace {

// The columns after the heading's line: the first source's impedance and SWR.
std::array<Field, 3> feedFields(const ListedFeed& feed) {
  if (!feed.source) return {};
  const FeedMatch match =
      feedMatchOf(feed.source->resistance.value, feed.source->reactance.value, feed.z0);
  return {listedText(feed.source->resistance), listedText(feed.source->reactance),
          fixedField(match.swr, 3)};
}

constexpr std::array<int, 3> kFeedWidths{9, 9, 8};
// The heading's line number is padded to this width, so that the columns after it line up.
constexpr int kLineWidth = 7;

}  // namespace

std::string tableListHeader() {
  return "table  freq_mhz  grid        records  peak_dbi  line       r_ohm      x_ohm       swr\n";
}

std::string tableListLine(const ListedTable& listed, const ListedFeed& feed) {
  char frequency[32] = "-";
  if (listed.frequencyMHz) std::snprintf(frequency, sizeof frequency, "%.4f", *listed.frequencyMHz);
  std::string grid = std::to_string(listed.thetaCount) + "x" + std::to_string(listed.phiCount());
  if (!listed.fillsWholeGroups() && listed.thetaCount > 0) {
    grid += "+" + std::to_string(listed.records % listed.thetaCount);
  }
  char line[160];
  std::snprintf(line, sizeof line, "%5d  %8s  %-10s  %7d  %8.2f  %-*lld", listed.number, frequency,
                grid.c_str(), listed.records, static_cast<double>(listed.peakGain), kLineWidth,
                static_cast<long long>(listed.headingLine));
  return line + ("  " + alignedRow(feedFields(feed), kFeedWidths)) + "\n";
}

std::string tableListCsvHeader() {
  return "table,freq_mhz,grid,records,peak_dbi,line,r_ohm,x_ohm,swr\n";
}

std::string tableListCsvLine(const ListedTable& listed, const ListedFeed& feed) {
  std::string grid = std::to_string(listed.thetaCount) + "x" + std::to_string(listed.phiCount());
  if (!listed.fillsWholeGroups() && listed.thetaCount > 0) {
    grid += "+" + std::to_string(listed.records % listed.thetaCount);
  }
  const std::array<Field, 3> feeds = feedFields(feed);
  const std::array<Field, 9> fields{
      std::to_string(listed.number),
      listed.frequencyMHz ? Field(fixedDecimals(*listed.frequencyMHz, 4)) : std::nullopt,
      grid,
      std::to_string(listed.records),
      fixedDecimals(listed.peakGain, 2),
      std::to_string(listed.headingLine),
      feeds[0],
      feeds[1],
      feeds[2],
  };
  return csvRow(fields) + "\n";
}

std::string tableListJsonLine(const ListedTable& listed, const ListedFeed& feed) {
  const std::array<Field, 3> feeds = feedFields(feed);
  const auto number = [](const Field& field) { return field.value_or("null"); };
  const std::int32_t rest = listed.thetaCount > 0 ? listed.records % listed.thetaCount : 0;
  std::string line = "{\"table\":" + std::to_string(listed.number);
  line += ",\"frequency_mhz\":" +
          (listed.frequencyMHz ? fixedDecimals(*listed.frequencyMHz, 4) : std::string("null"));
  line += ",\"theta_count\":" + std::to_string(listed.thetaCount);
  line += ",\"phi_count\":" + std::to_string(listed.phiCount());
  line += ",\"records_beyond_groups\":" + std::to_string(rest);
  line += ",\"records\":" + std::to_string(listed.records);
  line += ",\"peak_dbi\":" + fixedDecimals(listed.peakGain, 2);
  line += ",\"line\":" + std::to_string(listed.headingLine);
  line += ",\"resistance_ohm\":" + number(feeds[0]);
  line += ",\"reactance_ohm\":" + number(feeds[1]);
  line += ",\"swr\":" + number(feeds[2]);
  return line + "}\n";
}

std::string tableListText(const std::vector<ListedTable>& tables) {
  std::string text = tableListHeader();
  for (const ListedTable& listed : tables) text += tableListLine(listed);
  return text;
}

}  // namespace radview
