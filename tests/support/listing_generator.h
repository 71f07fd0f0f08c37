// NEC2-style output listings of any theta × phi grid, for tests and benchmarks: the text
// before the table, the radiation-pattern table with its heading and header lines, the blank
// line that closes it, and the text after it, laid out as the two common NEC2 engines write
// them. The gains come from a smooth, deterministic pattern (a dipole with some ripple), so
// every listing of a given shape is the same byte for byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace radview::testing {

enum class LineEnding { CrLf, Lf };

enum class HeadingStyle {
  Classic,  // "- - - RADIATION PATTERNS - - -", the columns of the classic engine
  Nec2c,    // "---------- RADIATION PATTERNS -----------", the columns of nec2c
};

struct ListingShape {
  // Theta varies fastest: the table holds phiCount groups of thetaCount lines.
  double thetaFirst = 0;
  double thetaStep = 5;
  int thetaCount = 37;
  double phiFirst = 0;
  double phiStep = 5;
  int phiCount = 73;
  LineEnding lineEnding = LineEnding::CrLf;
  HeadingStyle heading = HeadingStyle::Classic;
  // Directions where the pattern vanishes (the poles of the dipole) get the gain −999.99 and a
  // blank polarisation sense, as the engines write them; otherwise the pattern has a floor.
  bool nullDirections = false;
  // A frequency sweep: one table per frequency (MHz), each after the FREQUENCY block of its
  // frequency as the engines print it, the gains a little higher at each step. Empty: one
  // table and no FREQUENCY block.
  std::vector<double> frequenciesMHz;
  // Each FREQUENCY block of a sweep also prints the input parameters of one source, whose
  // impedance goes through a resonance at the middle of the sweep, and a power budget.
  bool feeds = false;

  // The whole sphere at one step: theta 0…180, phi 0…360, both ends included.
  static ListingShape fullSphere(double stepDegrees);
};

// The total gain in dB of the generated pattern towards (theta, phi), in degrees, before it is
// rounded to hundredths for the listing. Its maximum is 2.15 + 10·log10(1.4) ≈ 3.61 dB.
double patternGain(double thetaDegrees, double phiDegrees);
// The gain as the listing shows it (−999.99 at a null when the shape asks for nulls).
double listedGain(const ListingShape& shape, double thetaDegrees, double phiDegrees);
// The same for the table of the given step of a sweep (0 for the first).
double listedGain(const ListingShape& shape, double thetaDegrees, double phiDegrees, int step);

struct TableLayout {
  std::size_t firstRecord = 0;  // 1-based position of the first data line
  std::size_t tableEnd = 0;     // 1-based position just after the blank line closing it
  std::size_t headingLine = 0;  // 1-based line number of the RADIATION PATTERNS heading
};

struct ListingLayout {
  std::size_t bytes = 0;        // size of the whole listing
  std::size_t firstRecord = 0;  // of the first table
  std::size_t tableEnd = 0;     // of the first table
  std::size_t records = 0;      // data lines of one table
  std::vector<TableLayout> tables;
};

// The whole listing as a string; `layout`, when given, receives where its table lies.
std::string makeListing(const ListingShape& shape, ListingLayout* layout = nullptr);

// A listing written into a fresh directory of its own under the system's temporary directory,
// removed again with the object. The file is named base name + ".OUT", in upper case, as the
// viewer asks for it.
class GeneratedListing {
 public:
  GeneratedListing(const ListingShape& shape, const std::string& baseName = "GRID");
  // Any bytes at all, for listings that the generator does not make (mutated ones, say).
  GeneratedListing(const std::string& bytes, const std::string& baseName);
  ~GeneratedListing();
  GeneratedListing(const GeneratedListing&) = delete;
  GeneratedListing& operator=(const GeneratedListing&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  const std::filesystem::path& path() const { return path_; }
  const std::string& baseName() const { return baseName_; }
  const std::string& bytes() const { return bytes_; }
  const ListingLayout& layout() const { return layout_; }

 private:
  void write();

  std::string baseName_;
  std::string bytes_;
  ListingLayout layout_;
  std::filesystem::path directory_;
  std::filesystem::path path_;
};

}  // namespace radview::testing
