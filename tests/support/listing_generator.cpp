/*
 * Builds antenna listings as text in one of two layouts, from a formula for the gain, and puts
 * them on disk for tests that need a real file. The text grows in one string through a writer
 * whose running size and line count give the positions reported in the layout, so each position
 * has to be taken just before or after the block it refers to. The gain printed in a record comes
 * from the same function that callers can ask, so expected values match the listing to the
 * hundredth. A listing on disk lives in a temporary directory of its own, removed with the object.
 */
#include "tests/support/listing_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace radview::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Records are recognised as nulls by exact comparison with this constant. That works because
// listedGain returns it unrounded, and the floor in patternGain keeps ordinary gains far above it.
constexpr double kNullGain = -999.99;

double radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Linear power relative to an isotropic dipole gain of 2.15 dB: sin²θ with a broad azimuthal
// bulge and a finer ripple, never negative.
double relativePower(double thetaDegrees, double phiDegrees) {
  const double theta = radians(thetaDegrees);
  const double phi = radians(phiDegrees);
  const double s = std::sin(theta);
  // The bracket stays between 0.6 and 1.4, so only sin²θ can bring the power to zero, at the
  // poles. At theta 90, phi 0 each cosine and sine is 1 and the result is 1.4.
  return s * s * (1.0 + 0.3 * std::cos(2 * phi) + 0.1 * std::sin(5 * theta) * std::cos(3 * phi));
}

// Gains are listed in hundredths; −0.00 would be an odd thing for an engine to print.
double hundredths(double value) {
  double rounded = std::round(value * 100.0) / 100.0;
  // A value such as -0.004 rounds to negative zero, which compares equal to 0 and is replaced by
  // the positive one.
  return rounded == 0 ? 0.0 : rounded;
}

// Appends lines to a string that the caller owns and must keep alive. Every line gets the chosen
// line end, and text passed in must hold no line break of its own or the line count falls behind.
// Between calls, size() + 1 is the 1-based position of the next line's first byte and lines() + 1
// is its number.
class Writer {
 public:
  Writer(std::string& out, LineEnding ending)
      : out_(out), end_(ending == LineEnding::CrLf ? "\r\n" : "\n") {}

  void line(const std::string& text = {}) {
    out_ += text;
    out_ += end_;
    ++lines_;
  }
  template <class... Args>
  void format(const char* pattern, Args... args) {
    char buffer[256];
    int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    // snprintf returns the length the whole text needs, even when it cut it. A result of 256 or
    // more therefore means a truncated line, and throwing keeps a damaged record out of the
    // listing; 255 characters still fit.
    if (length < 0 || length >= static_cast<int>(sizeof buffer)) {
      throw std::logic_error("listing line too long");
    }
    out_.append(buffer, static_cast<std::size_t>(length));
    out_ += end_;
    ++lines_;
  }
  std::size_t size() const { return out_.size(); }
  std::size_t lines() const { return lines_; }

 private:
  std::string& out_;
  const char* end_;
  std::size_t lines_ = 0;
};

std::string sectionHeading(HeadingStyle style, const std::string& title) {
  // Centres the title by taking half its length off the indent: "COMMENTS", 8 characters, gets 44
  // spaces. The subtraction is unsigned, so a title may have at most 97 characters.
  if (style == HeadingStyle::Classic) {
    return std::string(48 - title.size() / 2, ' ') + "- - - " + title + " - - -";
  }
  return std::string(31, ' ') + "---------- " + title + " -----------";
}

// Writes what precedes the first table. The words RADIATION PATTERNS must not appear here:
// recordsByHand takes their first occurrence as the table's heading.
void writePreamble(Writer& w, const ListingShape& shape) {
  const bool classic = shape.heading == HeadingStyle::Classic;
  if (classic) {
    w.line("1");
    w.line();
    w.line("                                 *********************************************");
    w.line();
    w.line("                                    NUMERICAL ELECTROMAGNETICS CODE (NEC-2D)");
    w.line();
    w.line("                                 *********************************************");
  } else {
    w.line("                               __________________________________________");
    w.line("                              |                                          |");
    w.line("                              |  NUMERICAL ELECTROMAGNETICS CODE (nec2c) |");
    w.line("                              |   Translated to 'C' in Double Precision  |");
    w.line("                              |__________________________________________|");
  }
  w.line();
  w.line(sectionHeading(shape.heading, "COMMENTS"));
  w.line("                          Half-wave dipole, generated pattern grid");
  w.line();
  w.line(sectionHeading(shape.heading, "STRUCTURE SPECIFICATION"));
  w.line("                                     COORDINATES MUST BE INPUT IN");
  w.line("                                     METERS OR BE SCALED TO METERS");
  w.line("                                     BEFORE STRUCTURE INPUT IS ENDED");
  w.line();
  w.line(
      "  WIRE                                                                 SEG FIRST  LAST  "
      "TAG");
  w.line("   No:        X1         Y1         Z1         X2         Y2         Z2       RADIUS");
  w.line(
      "     1     0.00000    0.00000   -0.25000    0.00000    0.00000    0.25000    0.00100"
      "    11     1    11    1");
  w.line();
  w.line("     TOTAL SEGMENTS USED: 11   SEGMENTS IN A SYMMETRIC CELL: 11   SYMMETRY FLAG: 0");
  w.line();
  w.line(sectionHeading(shape.heading, "CURRENTS AND LOCATION"));
  w.line("   SEG  TAG    COORDINATES OF SEGM CENTER     SEGM    ------------- CURRENT (AMPS) ----");
  for (int segment = 1; segment <= 11; ++segment) {
    // The centre of each of eleven equal segments on the wire from -0.25 to 0.25: segment 1 lies
    // at -0.2273 and segment 11 at 0.2273.
    const double z = -0.25 + (segment - 0.5) * (0.5 / 11);
    // The current is largest in the middle and falls to about 0.76 of that at the outermost
    // centres, the cosine of 40.9 degrees.
    const double current = 1.0414e-2 * std::cos(radians(180.0 * z));
    w.format("%6d %4d %9.4f %9.4f %9.4f %9.5f %11.4E %11.4E", segment, 1, 0.0, 0.0, z, 0.04545,
             current * 0.87, -current * 0.49);
  }
  w.line();
  w.line(sectionHeading(shape.heading, "POWER BUDGET"));
  w.line("                               INPUT POWER   =  4.5367E-03 Watts");
  w.line("                               RADIATED POWER=  4.5367E-03 Watts");
  w.line("                               EFFICIENCY    =  100.00 Percent");
  w.line();
  w.line();
}

// The heading has to be the first line written and the units line the last, because makeListing
// takes the heading's line number just before this call and the first record's position just after
// it. The units line is also the only one here with the word DEGREES, which recordsByHand looks
// for before it reads records.
void writeHeader(Writer& w, HeadingStyle style) {
  if (style == HeadingStyle::Classic) {
    w.line("                                                - - - RADIATION PATTERNS - - -");
    w.line();
    w.line(
        "  - - ANGLES - -           - POWER GAINS -       - - - POLARIZATION - - -    "
        "- - - E(THETA) - - -    - - - E(PHI) - - -");
    w.line(
        "  THETA     PHI        VERT.   HOR.    TOTAL      AXIAL     TILT   SENSE     "
        "MAGNITUDE    PHASE      MAGNITUDE    PHASE ");
    w.line(
        " DEGREES  DEGREES       DB      DB      DB        RATIO     DEG.              "
        "VOLTS/M    DEGREES      VOLTS/M    DEGREES");
  } else {
    w.line("                             ---------- RADIATION PATTERNS -----------");
    w.line();
    w.line(
        " ---- ANGLES -----     ----- POWER GAINS -----       ---- POLARIZATION ----   "
        "---- E(THETA) ----    ----- E(PHI) ------");
    w.line(
        "  THETA      PHI       VERTC    HORIZ    TOTAL       AXIAL      TILT  SENSE   "
        "MAGNITUDE    PHASE    MAGNITUDE     PHASE");
    w.line(
        " DEGREES   DEGREES        DB       DB       DB       RATIO   DEGREES            "
        "VOLTS/M   DEGREES     VOLTS/M   DEGREES");
  }
}

// The block that opens each step of a sweep.
void writeFrequency(Writer& w, HeadingStyle style, double megahertz) {
  // Metres from megahertz: 150 MHz gives 1.9987. The frequency must not be zero.
  const double wavelength = 299.8 / megahertz;
  w.line();
  if (style == HeadingStyle::Classic) {
    w.line("                                 - - - - - - FREQUENCY - - - - - -");
    w.line();
    w.format("                                    FREQUENCY= %10.4E MHZ", megahertz);
    w.format("                                    WAVELENGTH= %10.4E METERS", wavelength);
  } else {
    w.line("                               --------- FREQUENCY --------");
    w.format("                                FREQUENCY : %10.4E MHz", megahertz);
    w.format("                                WAVELENGTH: %10.4E Mtr", wavelength);
  }
  w.line();
  w.line();
}

// A source's input parameters and the power budget, as nec2c prints them: a dipole-like
// impedance, 73 ohms at resonance and the reactance rising 700 ohms per relative change of
// frequency.
void writeFeeds(Writer& w, double megahertz, double resonanceMHz) {
  const double relative = megahertz / resonanceMHz;
  const double resistance = 73 * relative * relative;
  // At 1.1 times resonance the resistance is 73 × 1.21 = 88.33 ohms and the reactance 70 ohms;
  // below resonance the reactance is negative.
  const double reactance = 700 * (relative - 1);
  const double squared = resistance * resistance + reactance * reactance;
  // The admittance is the reciprocal of the complex impedance. The source is 1 volt, so the
  // current has the same numbers, and the row below prints conductance and susceptance twice: as
  // current and as admittance.
  const double conductance = resistance / squared, susceptance = -reactance / squared;
  // Half of voltage squared times conductance, for a peak voltage of 1: at resonance 0.5 / 73,
  // about 6.85E-03 watts.
  const double power = 0.5 * conductance;
  w.line("                        --------- ANTENNA INPUT PARAMETERS ---------");
  w.line(
      "  TAG   SEG       VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)  "
      "      ADMITTANCE (MHOS)     POWER");
  w.line(
      "  No:   No:     REAL      IMAGINARY     REAL      IMAGINARY     REAL      IMAGINARY  "
      "  REAL       IMAGINARY   (WATTS)");
  w.format("    1     6  1.0000E+00  0.0000E+00 %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E %11.4E",
           conductance, susceptance, resistance, reactance, conductance, susceptance, power);
  w.line();
  w.line();
  w.line("                               ---------- POWER BUDGET ---------");
  w.format("                               INPUT POWER   = %11.4E Watts", power);
  w.format("                               RADIATED POWER= %11.4E Watts", power);
  w.line("                               STRUCTURE LOSS=  0.0000E+00 Watts");
  w.line("                               NETWORK LOSS  =  0.0000E+00 Watts");
  w.line("                               EFFICIENCY    =  100.00 Percent");
  w.line();
  w.line();
}

// Writes one data line, deriving every column from the angles and the listed total gain. In a null
// direction the three gains are the null value, axial ratio, tilt and fields are zero, and the
// sense is blank; the sense comes after the total, so the gain is still the fifth field when a
// line is split at spaces.
void writeRecord(Writer& w, const ListingShape& shape, double theta, double phi, int step) {
  const double total = listedGain(shape, theta, phi, step);
  const bool null = total == kNullGain;
  // Nearly all the power in the vertical component, a hundredth of it horizontal.
  const double vertical = null ? kNullGain : hundredths(total + 10 * std::log10(0.99));
  // A hundredth of the power is 20 dB less: a total of 2.15 gives -17.85 here and 2.11 in the
  // vertical column.
  const double horizontal = null ? kNullGain : hundredths(total - 20);
  const double axial = null ? 0.0 : 0.01 * (1 + std::cos(radians(phi)));
  const double tilt = null ? 0.0 : 0.5 * std::sin(radians(2 * phi));
  const char* sense = null ? "" : (std::cos(radians(3 * phi)) >= 0 ? "LINEAR" : "RIGHT");
  // A total of 2.15 dB gives a field of 0.279, and each 20 dB less divides it by ten. That is why
  // the cross field, which belongs to a component 20 dB down, is a tenth of it.
  const double field = null ? 0.0 : 0.279 * std::pow(10.0, (total - 2.15) / 20);
  const double crossField = null ? 0.0 : field * 0.1;
  const double phase = 167.15 - 0.01 * theta;
  // Wraps the phase at 180: a phi of 270 gives 90, and 360 gives 0.
  const double crossPhase = std::fmod(phi, 180.0);
  if (shape.heading == HeadingStyle::Classic) {
    w.format("%8.2f %8.2f %10.2f %7.2f %7.2f %10.5f %8.2f  %-6s %14.5E %8.2f %14.5E %8.2f", theta,
             phi, vertical, horizontal, total, axial, tilt, sense, field, phase, crossField,
             crossPhase);
  } else {
    // No spaces stand between most of these columns; the field widths alone keep them apart, so a
    // narrower width could join -999.99 to its neighbour.
    w.format("%8.2f%10.2f%10.2f%9.2f%9.2f%12.4f%10.2f %-6s%12.4E%10.2f%12.4E%10.2f", theta, phi,
             vertical, horizontal, total, axial, tilt, sense, field, phase, crossField, crossPhase);
  }
}

void writeTrailer(Writer& w, HeadingStyle style) {
  // makeListing counts exactly this one empty line into the table's end, so it must stay the first
  // thing written after the records.
  w.line();  // closes the table
  w.line();
  if (style == HeadingStyle::Classic) {
    w.line(
        "   AVERAGE POWER GAIN= 1.00940E+00       SOLID ANGLE USED IN AVERAGING=( 4.0000)*PI "
        "STERADIANS.");
  } else {
    w.line(
        "   AVERAGE POWER GAIN:  1.0094E+00 - Solid Angle Used In Averaging: (+4.0000)*PI "
        "Steradians");
  }
  for (int i = 0; i < 6; ++i) w.line();
}

void writeEnd(Writer& w, HeadingStyle style) {
  w.line("  DATA CARD No:   4 EN   0     0     0     0  0.00000E+00  0.00000E+00  0.00000E+00");
  w.line();
  w.line(style == HeadingStyle::Classic ? " RUN TIME =     0.040" : "  TOTAL RUN TIME: 40 msec");
}

}  // namespace

// Both ends of each range are listed, phi 0 and phi 360 alike, hence the added 1: a step of 5
// gives 37 thetas and 73 phis, 2701 records. Rounding absorbs a quotient that falls just short of
// a whole number. The step must be positive and divide 180, otherwise the last angle misses the
// end: 7 gives 27 thetas, the last at 182.
ListingShape ListingShape::fullSphere(double stepDegrees) {
  ListingShape shape;
  shape.thetaFirst = 0;
  shape.thetaStep = stepDegrees;
  shape.thetaCount = static_cast<int>(std::lround(180.0 / stepDegrees)) + 1;
  shape.phiFirst = 0;
  shape.phiStep = stepDegrees;
  shape.phiCount = static_cast<int>(std::lround(360.0 / stepDegrees)) + 1;
  return shape;
}

double patternGain(double thetaDegrees, double phiDegrees) {
  // The floor keeps the poles finite when no nulls are asked for: about −37.85 dB there.
  return 2.15 + 10 * std::log10(relativePower(thetaDegrees, phiDegrees) + 1e-4);
}

// The gain in the first table, or in the only one when there is no sweep.
double listedGain(const ListingShape& shape, double thetaDegrees, double phiDegrees) {
  return listedGain(shape, thetaDegrees, phiDegrees, 0);
}

double listedGain(const ListingShape& shape, double thetaDegrees, double phiDegrees, int step) {
  // A threshold rather than a test for zero, because the sine of 180 degrees computes to a tiny
  // number, not 0. Theta 0.01 still has a power near 3e-8 and keeps its ordinary gain.
  if (shape.nullDirections && relativePower(thetaDegrees, phiDegrees) < 1e-12) return kNullGain;
  // Each step of a sweep lifts the whole pattern by 0.25 dB, so its tables can be told apart:
  // theta 90, phi 0 lists 3.61 at step 0 and 4.11 at step 2. Nulls are not lifted.
  return hundredths(patternGain(thetaDegrees, phiDegrees) + 0.25 * step);
}

std::string makeListing(const ListingShape& shape, ListingLayout* layout) {
  std::string out;
  // A classic line is 120 characters and a CRLF; the other layout has 119. The figure only sizes
  // the reservation, so a wrong guess costs time, not correctness.
  const std::size_t lineGuess = 122;  // bytes of one data line, near enough
  out.reserve((8192 + static_cast<std::size_t>(std::max(shape.thetaCount, 0)) *
                          static_cast<std::size_t>(std::max(shape.phiCount, 0)) * lineGuess) *
              std::max<std::size_t>(shape.frequenciesMHz.size(), 1));
  Writer w(out, shape.lineEnding);
  writePreamble(w, shape);
  ListingLayout result;
  const bool sweep = !shape.frequenciesMHz.empty();
  // Without frequencies there is still one table, with neither a frequency block nor feeds before
  // it, so the list of tables is never empty.
  const std::size_t steps = sweep ? shape.frequenciesMHz.size() : 1;
  for (std::size_t step = 0; step < steps; ++step) {
    if (sweep) writeFrequency(w, shape.heading, shape.frequenciesMHz[step]);
    if (sweep && shape.feeds) {
      // The feeds resonate halfway between the first and the last frequency listed: 28, 29, 30
      // gives 29, where the reactance is zero.
      const double middle = (shape.frequenciesMHz.front() + shape.frequenciesMHz.back()) / 2;
      writeFeeds(w, shape.frequenciesMHz[step], middle);
    }
    TableLayout table;
    table.headingLine = w.lines() + 1;
    writeHeader(w, shape.heading);
    table.firstRecord = w.size() + 1;
    // Starts again for each table, so the layout reports the records of one table, not the sum
    // over a sweep.
    result.records = 0;
    // Theta runs fastest: all thetas for one phi, then the next phi. Angles are computed from the
    // index, so rounding errors do not add up along the grid.
    for (int j = 0; j < shape.phiCount; ++j) {
      const double phi = shape.phiFirst + j * shape.phiStep;
      for (int i = 0; i < shape.thetaCount; ++i) {
        writeRecord(w, shape, shape.thetaFirst + i * shape.thetaStep, phi, static_cast<int>(step));
        ++result.records;
      }
    }
    const std::size_t closing = w.size();
    writeTrailer(w, shape.heading);
    // The 1-based position just after the empty line that closes the table. With 10000 bytes up to
    // the last record, CRLF puts the end at 10003 and a bare LF at 10002.
    table.tableEnd = closing + (shape.lineEnding == LineEnding::CrLf ? 2 : 1) + 1;
    result.tables.push_back(table);
  }
  writeEnd(w, shape.heading);
  // For a sweep, the single positions are those of the first table.
  result.firstRecord = result.tables.front().firstRecord;
  result.tableEnd = result.tables.front().tableEnd;
  result.bytes = out.size();
  if (layout) *layout = result;
  return out;
}

GeneratedListing::GeneratedListing(const ListingShape& shape, const std::string& baseName)
    : baseName_(baseName) {
  bytes_ = makeListing(shape, &layout_);
  write();
}

GeneratedListing::GeneratedListing(const std::string& bytes, const std::string& baseName)
    : baseName_(baseName), bytes_(bytes) {
  // Only the size is known for text given ready-made; the positions in the layout are not worked
  // out.
  layout_.bytes = bytes_.size();
  write();
}

void GeneratedListing::write() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const auto temp = std::filesystem::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    // A name that keeps to the viewer's own file-name rules: eight upper-case characters.
    char name[16];
    // "RV" and six hexadecimal digits, padded with zeros: 0x1A2B gives RV001A2B. The mask keeps
    // the number to six digits.
    std::snprintf(name, sizeof name, "RV%06llX",
                  static_cast<unsigned long long>(random() & 0xFFFFFF));
    directory_ = temp / name;
    // False means that the directory already exists, and another name is tried. The destructor
    // deletes the directory with everything in it, so one made by somebody else must never be
    // taken over.
    if (std::filesystem::create_directory(directory_)) break;
    if (attempt == 100) throw std::runtime_error("cannot make a directory for a listing");
  }
  std::string fileName = baseName_;
  std::transform(fileName.begin(), fileName.end(), fileName.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  path_ = directory_ / (fileName + ".OUT");
  // Binary mode keeps line ends as they are, so the byte positions in the layout hold for the file
  // too.
  std::ofstream file(path_, std::ios::binary);
  file.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  if (!file) throw std::runtime_error("cannot write the listing " + path_.string());
}

GeneratedListing::~GeneratedListing() {
  std::error_code ignored;
  // The form with an error code reports a failed removal without throwing, which a destructor must
  // not do. ListingDirectory changes back to the previous directory before its listing is
  // destroyed, so the directory removed here is no longer the current one.
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace radview::testing
