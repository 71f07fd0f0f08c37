// A listing's faults and odd corners in every mode of the command line: a bad record is reported
// at its own line by every mode alike, and every mode takes the same lines for records; a table
// without records has no picture; lines that are not records may be of any length; the list and
// the summary come out as each table is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/file_system.h"
#include "tests/cli/command_line/command_line_rig.h"
#include "tests/support/listing_fixture.h"

namespace radview {
namespace {

std::string yagi() {
  return testing::readWholeFile(testing::exampleListing("yagi5.out"));
}

// yagi5.out: the headings of its three tables stand on lines 300, 1156 and 2012, each followed
// by four header lines and 703 records; its lines end in LF alone.
constexpr int kFirstRecordLine = 305;
constexpr int kLastRecordLine = 1007;

std::size_t startOfLine(const std::string& bytes, int line) {
  std::size_t at = 0;
  for (int k = 1; k < line; ++k) at = bytes.find('\n', at) + 1;
  return at;
}

// The listing with field `field` (from 1, blank-separated) of line `line` replaced.
std::string withField(std::string bytes, int line, int field, std::string_view value) {
  std::size_t at = startOfLine(bytes, line);
  for (int k = 1; k <= field; ++k) {
    at = bytes.find_first_not_of(' ', at);
    if (k < field) at = bytes.find(' ', at);
  }
  bytes.replace(at, bytes.find_first_of(" \n", at) - at, value);
  return bytes;
}

// The listing with `text` added at the end of line `line`, before its line end.
std::string withLineLonger(std::string bytes, int line, std::string_view text) {
  const std::size_t end = bytes.find('\n', startOfLine(bytes, line));
  bytes.insert(end == std::string::npos ? bytes.size() : end, text);
  return bytes;
}

// The listing without lines [first, last].
std::string withoutLines(const std::string& bytes, int first, int last) {
  const std::size_t from = startOfLine(bytes, first);
  return bytes.substr(0, from) + bytes.substr(startOfLine(bytes, last + 1));
}

std::string upToLine(const std::string& bytes, int last) {
  return bytes.substr(0, startOfLine(bytes, last + 1));
}

struct Mode {
  const char* name;
  std::vector<std::string_view> arguments;  // before the listing
  bool writesFile;
  // A view across phi groups, which draws no line of a table of one group.
  bool acrossGroups = false;
};

const Mode kModes[] = {
    {"--list", {"--list"}, false},
    {"--summary", {"--summary"}, false},
    {"--summary --json", {"--summary", "--json"}, false},
    {"the side view", {"-o", "x.png"}, true},
    {"the view from above", {"--horizontal", "-o", "x.png"}, true, true},
    {"the vertical gain", {"--gain", "vertical", "-o", "x.png"}, true},
    {"an SVG", {"-o", "x.svg"}, true},
    {"a GIF", {"-o", "x.gif"}, true},
    {"an azimuth cut", {"--cut", "azimuth", "-o", "x.png"}, true, true},
    {"an elevation cut", {"--cut", "elevation", "-o", "x.svg"}, true},
    {"the window", {}, false},
};

struct Outcome {
  int status;
  std::string out;
  std::string error;
  std::size_t files;
};

Outcome runOn(const std::string& bytes, std::vector<std::string_view> arguments) {
  CommandLineRig rig(bytes);
  arguments.push_back(kListing);
  const int status = rig(arguments);
  return {status, rig.console.out, rig.console.error, rig.outputs.files.size()};
}

// The records of each table, as --list gives them.
std::vector<int> listedRecords(const std::string& out) {
  std::vector<int> records;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, frequency, grid;
    int count = 0;
    fields >> number >> frequency >> grid >> count;
    records.push_back(count);
  }
  return records;
}

const std::string kName = std::string("radview: ") + kListing + ": ";

TEST(ListingFaults, ABadRecordIsReportedAtItsLineByEveryMode) {
  const std::string bytes = yagi();
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"a gain beyond a float", withField(bytes, 310, 5, "1E39"), "line 310: Overflow"},
      {"a gain of 400 digits", withField(bytes, 310, 5, std::string(400, '9')),
       "line 310: Overflow"},
      {"a theta beyond a float", withField(bytes, 310, 1, "-4E38"), "line 310: Overflow"},
      {"a gain that is not drawn", withField(bytes, 310, 4, "1D39"), "line 310: Overflow"},
      {"a suffix outside its rule", withField(bytes, 310, 5, "1.5%"), "line 310: Type mismatch"},
      {"a record too long to be one", withLineLonger(bytes, 310, std::string(40'000, 'x')),
       "line 310: Illegal function call"},
      {"the table's first record", withField(bytes, kFirstRecordLine, 5, "1E39"),
       "line 305: Overflow"},
      {"the table's last record", withField(bytes, kLastRecordLine, 5, "1E39"),
       "line 1007: Overflow"},
  };
  for (const Case& test : cases) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(test.name) + ", " + mode.name);
      const Outcome run = runOn(test.bytes, mode.arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.error, kName + test.error + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.files, 0u);
    }
  }
}

// What is a record is one rule: a line whose first five fields are numbers of the listing's
// syntax. The list counts the records every other mode then reads without a complaint.
TEST(ListingFaults, EveryModeTakesTheSameLinesForRecords) {
  constexpr int kRecordsPerGroup = 19;  // yagi5's theta rows, 0 to 90 in steps of 5
  const std::string bytes = yagi();
  std::string tabs = bytes;
  const std::size_t line = startOfLine(tabs, 310);
  std::replace(tabs.begin() + static_cast<long>(line),
               tabs.begin() + static_cast<long>(tabs.find('\n', line)), ' ', '\t');
  struct Case {
    const char* name;
    std::string bytes;
    int records;  // of the first table
  };
  const Case cases[] = {
      {"an exponent of D", withField(bytes, 310, 5, "1D38"), 703},
      {"another base", withField(bytes, 310, 5, "&H6"), 703},
      {"a plus sign", withField(bytes, 310, 1, "+50"), 703},
      {"fields between tabs", tabs, 703},
      // Not numbers: the table ends before the line.
      {"a second point", withField(bytes, 310, 1, "50.0.0"), 5},
      {"an infinity", withField(bytes, 310, 5, "inf"), 5},
      {"a word", withField(bytes, 310, 3, "VERT"), 5},
      {"a sign alone", withField(bytes, 310, 2, "-"), 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Outcome list = runOn(test.bytes, {"--list"});
    ASSERT_EQ(list.status, 0) << list.error;
    ASSERT_FALSE(listedRecords(list.out).empty());
    EXPECT_EQ(listedRecords(list.out).front(), test.records);
    const Outcome summary = runOn(test.bytes, {"--summary", "--json"});
    EXPECT_NE(summary.out.find("\"records\":" + std::to_string(test.records) + ","),
              std::string::npos)
        << summary.out;
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      const Outcome run = runOn(test.bytes, mode.arguments);
      if (mode.acrossGroups && test.records < kRecordsPerGroup) {
        // The table ends within its first phi group: refused, as a picture without a line.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error.find("draws no line"), std::string::npos) << run.error;
        EXPECT_EQ(run.files, 0u);
        continue;
      }
      EXPECT_EQ(run.status, mode.arguments.empty() ? -1 : 0);  // the window would open
      EXPECT_EQ(run.error, "");
      EXPECT_EQ(run.files, mode.writesFile ? 1u : 0u);
    }
  }
}

// The list and the summary have written the tables before the bad one when they meet it; a
// picture reads no table after its own.
TEST(ListingFaults, AFaultInALaterTableComesAfterTheTablesBeforeIt) {
  const std::string bytes = withField(yagi(), 2020, 5, "1E39");
  const Outcome list = runOn(bytes, {"--list"});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.error, kName + "line 2020: Overflow\n");
  EXPECT_EQ(listedRecords(list.out), (std::vector<int>{703, 703}));
  const Outcome summary = runOn(bytes, {"--summary", "--json"});
  EXPECT_EQ(summary.status, 1);
  EXPECT_EQ(std::count(summary.out.begin(), summary.out.end(), '\n'), 2);
  const Outcome third = runOn(bytes, {"--table", "3", "-o", "x.png"});
  EXPECT_EQ(third.status, 1);
  EXPECT_EQ(third.error, kName + "line 2020: Overflow\n");
  for (const char* table : {"1", "2"}) {
    const Outcome run = runOn(bytes, {"--table", table, "-o", "x.png"});
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.files, 1u);
  }
}

TEST(ListingFaults, ATableWithoutRecordsHasNoPicture) {
  const std::string bytes = yagi();
  struct Case {
    const char* name;
    std::string bytes;
    int empty;  // the table without records
  };
  const Case cases[] = {
      // An interrupted run leaves its last table so.
      {"cut after the last table's header lines", upToLine(bytes, 2016), 3},
      {"cut within them", upToLine(bytes, 2014), 3},
      {"cut after its heading", upToLine(bytes, 2012), 3},
      {"a table in the middle", withoutLines(bytes, 1161, 1863), 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string message = kName + "table " + std::to_string(test.empty) + " has no records\n";
    // The list and the summary keep every table's number and say which has no records.
    const Outcome list = runOn(test.bytes, {"--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.error, message);
    EXPECT_EQ(listedRecords(list.out), (std::vector<int>{703, 703}));
    EXPECT_EQ(list.out.find(std::to_string(test.empty) + "   14."), std::string::npos);
    // The summary's row of that table's FREQUENCY block has the block's values alone.
    const Outcome summary = runOn(test.bytes, {"--summary", "--json"});
    EXPECT_EQ(summary.status, 0);
    EXPECT_EQ(summary.error, message);
    EXPECT_EQ(summary.out.find("\"table\":" + std::to_string(test.empty)), std::string::npos);
    EXPECT_EQ(std::count(summary.out.begin(), summary.out.end(), '\n'), 3);
    EXPECT_NE(summary.out.find("{\"table\":null,\"frequency_mhz\":14." +
                               std::to_string(test.empty - 1) + ",\"theta_count\":null"),
              std::string::npos)
        << summary.out;
    // Its picture is a failure, and nothing is written.
    const std::string table = std::to_string(test.empty);
    for (const Mode& mode : kModes) {
      if (mode.arguments.empty() || mode.arguments.front().starts_with("--s") ||
          mode.arguments.front() == "--list") {
        continue;
      }
      SCOPED_TRACE(mode.name);
      std::vector<std::string_view> arguments = mode.arguments;
      arguments.insert(arguments.begin(), {"--table", table});
      const Outcome run = runOn(test.bytes, arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.error, message);
      EXPECT_EQ(run.files, 0u);
    }
    EXPECT_EQ(runOn(test.bytes, {"--table", table}).status, 1);  // the window
    EXPECT_EQ(runOn(test.bytes, {"--table", "1", "-o", "x.png"}).status, 0);
  }
  // With no table of records, the list and the summary fail too.
  const std::string alone = "- - - RADIATION PATTERNS - - -\r\n\r\nA\r\nB\r\nC\r\n\r\n";
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const Outcome run = runOn(alone, mode.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, kName + "table 1 has no records\n");
    EXPECT_EQ(run.out, "");
  }
}

// Lines of any length outside the records change nothing; nor does one right after a table,
// which ends it as any other line that is no record.
TEST(ListingFaults, LongLinesOutsideTheRecordsAreRead) {
  const std::string bytes = yagi();
  const std::string letters(40'000, 'x');
  const Outcome plain = runOn(bytes, {"--list"});
  CommandLineRig picture(bytes);
  ASSERT_EQ(picture({"--table", "3", "-o", "x.png", kListing}), 0);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"before the first table", withLineLonger(bytes, 100, letters)},
      {"a header line", withLineLonger(bytes, 302, letters)},
      {"the line after a table", withLineLonger(bytes, 1008, letters)},
      {"the last line, without a line end", bytes + letters},
      {"a million characters", withLineLonger(bytes, 1009, std::string(1'000'000, ' '))},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Outcome list = runOn(test.bytes, {"--list"});
    EXPECT_EQ(list.status, 0) << list.error;
    EXPECT_EQ(list.out, plain.out);
    EXPECT_EQ(list.error, "");
    CommandLineRig run(test.bytes);
    EXPECT_EQ(run({"--table", "3", "-o", "x.png", kListing}), 0) << run.console.error;
    EXPECT_EQ(run.outputs.files, picture.outputs.files);
  }
}

// The search for the next table may meet the end of the data among the blanks before an item.
TEST(ListingFaults, TheDataMayEndInBlanks) {
  const std::string bytes = yagi();
  const Outcome plain = runOn(bytes, {"--list"});
  const Outcome blanks = runOn(bytes + "\n      ", {"--list"});
  EXPECT_EQ(blanks.status, 0);
  EXPECT_EQ(blanks.error, "");
  EXPECT_EQ(blanks.out, plain.out);
  // A byte 26 ends the data: the tables before it are all there are.
  std::string stopped = bytes;
  stopped.insert(startOfLine(bytes, 1865), "    \x1a");
  const Outcome two = runOn(stopped, {"--list"});
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(two.error, "");
  EXPECT_EQ(listedRecords(two.out), (std::vector<int>{703, 703}));
}

// The listing as a file system whose every read from the file first tells what standard output
// holds by then.
class WatchedListing final : public FileSystem {
 public:
  WatchedListing(std::string bytes, std::function<void(std::int64_t offset)> onRead)
      : bytes_(std::move(bytes)), onRead_(std::move(onRead)) {}

  std::optional<std::string> currentDirectory() override { return "/WORK"; }
  std::unique_ptr<ReadableFile> openForReading(const FileName&) override {
    return std::make_unique<File>(*this);
  }
  std::unique_ptr<ReadableFile> openPath(const std::string&) override {
    return std::make_unique<File>(*this);
  }

 private:
  class File final : public ReadableFile {
   public:
    explicit File(WatchedListing& owner) : owner_(owner) {}
    std::size_t readAt(std::int64_t offset, char* into, std::size_t size) override {
      owner_.onRead_(offset);
      const std::string& bytes = owner_.bytes_;
      if (offset >= static_cast<std::int64_t>(bytes.size())) return 0;
      const std::size_t count = std::min(size, bytes.size() - static_cast<std::size_t>(offset));
      std::copy_n(bytes.data() + offset, count, into);
      return count;
    }
    void close() override {}

   private:
    WatchedListing& owner_;
  };

  std::string bytes_;
  std::function<void(std::int64_t)> onRead_;
};

TEST(ListingFaults, TheListAndTheSummaryComeOutAsEachTableIsRead) {
  const std::string bytes = yagi();
  // Reading from here on is reading the second table.
  const auto secondTable = static_cast<std::int64_t>(startOfLine(bytes, 1156));
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--list", kListing},
        std::vector<std::string_view>{"--summary", kListing},
        std::vector<std::string_view>{"--summary", "--json", kListing}}) {
    SCOPED_TRACE(arguments.front());
    testing::FakeConsoleStreams console;
    std::optional<std::string> outWhenSecondIsRead;
    WatchedListing files(bytes, [&](std::int64_t offset) {
      if (offset > secondTable && !outWhenSecondIsRead) outWhenSecondIsRead = console.out;
    });
    TextFile file(files);
    CommandLineRun run(std::get<CommandLine>(parseCommandLine(arguments)), file, console);
    ASSERT_TRUE(run.prepare());
    ASSERT_TRUE(run.commandLine().list ? run.list() : run.summary()) << console.error;
    ASSERT_TRUE(outWhenSecondIsRead);
    // The first table's line, and the header before it when there is one: nothing more.
    std::istringstream lines(console.out);
    std::string header, first;
    if (arguments[1] != "--json") std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(*outWhenSecondIsRead, (header.empty() ? "" : header + "\n") + first + "\n");
  }
}

}  // namespace
}  // namespace radview
