// The text of --summary and --summary --json: the documented columns and keys, absent values,
// the decimals, and text from the listing made safe.
#include "cli/summary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/viewer/figures/grids.h"

namespace radview {
namespace {

FiguresOfMerit figures(float gain, float theta, float phi, std::optional<float> frontToBack,
                       std::optional<float> azimuth, std::optional<float> elevation) {
  FiguresOfMerit f;
  f.peak = Peak{gain, theta, phi, 0};
  f.frontToBack = frontToBack;
  f.azimuthBeamwidth = azimuth;
  f.elevationBeamwidth = elevation;
  return f;
}

SummaryEntry entryOf(std::int32_t table, std::optional<float> frequency, std::int32_t thetaCount,
                     std::int32_t phiCount, std::int32_t records, std::string gain,
                     FiguresOfMerit figures) {
  SummaryEntry entry;
  entry.table = table;
  entry.frequencyMHz = frequency;
  entry.thetaCount = thetaCount;
  entry.phiCount = phiCount;
  entry.records = records;
  entry.gainColumn = std::move(gain);
  entry.figures = figures;
  return entry;
}

std::vector<SummaryEntry> entries() {
  return {
      entryOf(1, 14.15f, 37, 37, 1369, "TOTAL", figures(8.49f, 90, 0, 14.8f, 61.5451f, 95.2113f)),
      // No frequency, no ratio, no azimuth beamwidth.
      entryOf(2, std::nullopt, 19, 37, 703, "VERT.",
              figures(-3.02f, 40, 50, std::nullopt, std::nullopt, 34.1175f)),
      // A table without records.
      entryOf(3, 0.1357f, 0, 0, 0, "MAJOR", FiguresOfMerit{}),
      // Values that round to zero show no sign; blanks in a column's name; a wide record count
      // widens its field; no signal behind the peak.
      entryOf(12, 2400.5f, 181, 361, 65341, "MAJOR AXIS",
              figures(-0.001f, -180, -0.0f, 999.99f, 359.96f, 0.04f)),
  };
}

// The columns after the first eleven: their header, and their fields when the entry has none
// of their values.
const std::string kLaterHeader =
    "  takeoff   az_lo   az_hi   el_lo   el_hi     fr_db   sll_az   sll_el   tag   seg      r_ohm"
    "      x_ohm       swr     rho   rl_db      p_in_w     p_rad_w  p_struct_w     p_net_w  eff_pct"
    "  avg_gain  solid_pi  wires  segments    ext_x_m    ext_y_m    ext_z_m   ground    eps_r"
    "    sig_s_m";
// The antenna's columns of an entry without one.
const std::string kAntennaAbsent =
    "      -         -          -          -          -        -        -          -";
const std::string kLaterAbsent =
    "        -       -       -       -       -         -        -        -     -     -          -"
    "          -         -       -       -           -           -           -           -        -"
    "         -         -" +
    kAntennaAbsent;
const std::string kAntennaKeysNull =
    R"(,"wires":null,"segments":null,"extent_x_m":null,"extent_y_m":null,"extent_z_m":null,)"
    R"("ground":null,"ground_permittivity":null,"ground_conductivity_s_m":null)";
const std::string kLaterKeysNull =
    R"(,"take_off_deg":null,"azimuth_low_edge_deg":null,"azimuth_high_edge_deg":null,)"
    R"("elevation_low_edge_deg":null,"elevation_high_edge_deg":null,"front_to_rear_db":null,)"
    R"("side_lobe_azimuth_db":null,"side_lobe_elevation_db":null,"source_tag":null,)"
    R"("source_segment":null,"resistance_ohm":null,"reactance_ohm":null,"swr":null,)"
    R"("reflection":null,"return_loss_db":null,"input_power_w":null,"radiated_power_w":null,)"
    R"("structure_loss_w":null,"network_loss_w":null,"efficiency_pct":null,"average_gain":null,)"
    R"("average_gain_solid_angle_pi":null)" +
    kAntennaKeysNull;

TEST(Summary, TextColumns) {
  // The first eleven columns as they always were, the later ones after them.
  const std::string expected =
      "table    freq_mhz      grid  records    gain  peak_dbi  peak_theta  peak_phi     fb_db"
      "   bw_az   bw_el" +
      kLaterHeader +
      "\n"
      "    1     14.1500     37x37     1369   TOTAL      8.49       90.00      0.00     14.80"
      "    61.5    95.2" +
      kLaterAbsent +
      "\n"
      "    2           -     19x37      703   VERT.     -3.02       40.00     50.00         -"
      "       -    34.1" +
      kLaterAbsent +
      "\n"
      "    3      0.1357       0x0        0   MAJOR         -           -         -         -"
      "       -       -" +
      kLaterAbsent +
      "\n"
      "   12   2400.5000   181x361    65341  MAJOR_AXIS      0.00     -180.00      0.00    999.99"
      "   360.0     0.0" +
      kLaterAbsent + "\n";
  const std::vector<SummaryEntry> all = entries();
  EXPECT_EQ(summaryText(all), expected);

  // Every line has the header's 41 fields.
  std::istringstream lines(expected);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string field;
    int count = 0;
    while (fields >> field) ++count;
    EXPECT_EQ(count, 41) << line;
  }
}

TEST(Summary, JsonLines) {
  const std::string expected =
      R"({"table":1,"frequency_mhz":14.15,"theta_count":37,"phi_count":37,"records":1369,)"
      R"("gain":"TOTAL","peak_dbi":8.49,"peak_theta":90.00,"peak_phi":0.00,)"
      R"("front_to_back_db":14.80,"beamwidth_azimuth_deg":61.5,"beamwidth_elevation_deg":95.2)" +
      kLaterKeysNull +
      "}\n"
      R"({"table":2,"frequency_mhz":null,"theta_count":19,"phi_count":37,"records":703,)"
      R"("gain":"VERT.","peak_dbi":-3.02,"peak_theta":40.00,"peak_phi":50.00,)"
      R"("front_to_back_db":null,"beamwidth_azimuth_deg":null,"beamwidth_elevation_deg":34.1)" +
      kLaterKeysNull +
      "}\n"
      R"({"table":3,"frequency_mhz":0.1357,"theta_count":0,"phi_count":0,"records":0,)"
      R"("gain":"MAJOR","peak_dbi":null,"peak_theta":null,"peak_phi":null,)"
      R"("front_to_back_db":null,"beamwidth_azimuth_deg":null,"beamwidth_elevation_deg":null)" +
      kLaterKeysNull +
      "}\n"
      R"({"table":12,"frequency_mhz":2400.5,"theta_count":181,"phi_count":361,"records":65341,)"
      R"("gain":"MAJOR AXIS","peak_dbi":0.00,"peak_theta":-180.00,"peak_phi":0.00,)"
      R"("front_to_back_db":999.99,"beamwidth_azimuth_deg":360.0,"beamwidth_elevation_deg":0.0)" +
      kLaterKeysNull + "}\n";
  EXPECT_EQ(summaryJsonLines(entries()), expected);
}

// A small reader of one JSON line of this form: an object of keys and scalar values.
std::vector<std::pair<std::string, std::string>> jsonFields(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t i = 1;
  const auto string = [&]() {
    std::string text;
    EXPECT_EQ(line[i], '"');
    for (++i; line[i] != '"'; ++i) {
      if (line[i] == '\\') ++i;
      text += line[i];
    }
    ++i;
    return text;
  };
  while (i < line.size() && line[i] != '}') {
    const std::string key = string();
    EXPECT_EQ(line[i++], ':');
    std::string value;
    if (line[i] == '"') {
      value = "\"" + string();
    } else {
      while (line[i] != ',' && line[i] != '}') value += line[i++];
    }
    fields.push_back({key, value});
    if (line[i] == ',') ++i;
  }
  EXPECT_EQ(line.substr(i), "}");
  return fields;
}

TEST(Summary, JsonStringsAreEscapedAndControlsShown) {
  SummaryEntry entry = entryOf(7, 1.0f, 1, 1, 1, "a\"b\\c\x1b[1m\xc3\xb1", FiguresOfMerit{});
  const std::string line = summaryJsonLine(entry);
  EXPECT_NE(line.find(R"("gain":"a\"b\\c?[1m)"
                      "\xc3\xb1"
                      R"(")"),
            std::string::npos)
      << line;
  const auto fields = jsonFields(line);
  // The first twelve keys as they always were; the later ones follow.
  ASSERT_EQ(fields.size(), 42u);
  const char* keys[] = {"table",
                        "frequency_mhz",
                        "theta_count",
                        "phi_count",
                        "records",
                        "gain",
                        "peak_dbi",
                        "peak_theta",
                        "peak_phi",
                        "front_to_back_db",
                        "beamwidth_azimuth_deg",
                        "beamwidth_elevation_deg"};
  for (std::size_t k = 0; k < std::size(keys); ++k) EXPECT_EQ(fields[k].first, keys[k]);
  EXPECT_EQ(fields[5].second, "\"a\"b\\c?[1m\xc3\xb1");
  EXPECT_EQ(fields[1].second, "1");
  EXPECT_EQ(fields[6].second, "null");

  // In the text form the name is one field of printable ASCII; an empty one is "-".
  EXPECT_NE(summaryLine(entry).find(" a\"b\\c?[1m?"), std::string::npos) << summaryLine(entry);
  entry.gainColumn = "";
  std::istringstream fields5(summaryLine(entry));
  std::string field;
  for (int k = 0; k < 5; ++k) fields5 >> field;
  EXPECT_EQ(field, "-");
}

TEST(Summary, EntryOfAGrid) {
  const PatternGrid grid = testing::gridOf(testing::kTheta0To180, testing::kPhi0To355,
                                           testing::coneBeam(90, 350, 0.2, 3.25));
  const SummaryEntry entry = summaryEntryOf(4, 28.5f, grid, "HOR.");
  EXPECT_EQ(entry.table, 4);
  EXPECT_EQ(entry.frequencyMHz, 28.5f);
  EXPECT_EQ(entry.thetaCount, 37);
  EXPECT_EQ(entry.phiCount, 72);
  EXPECT_EQ(entry.records, 37 * 72);
  EXPECT_EQ(entry.gainColumn, "HOR.");
  EXPECT_EQ(entry.figures, figuresOf(grid));
  // The beam's -3 dB edges lie 15 degrees either side of the peak on the horizon, phi 350;
  // 90 degrees away it is 18 dB down; a cone has no side lobes.
  EXPECT_EQ(summaryLine(entry),
            "    4     28.5000     37x72     2664    HOR.      3.25       90.00    350.00     36.00"
            "    30.0    30.0      0.0   335.0     5.0   -15.0    15.0     18.00        -        -"
            "     -     -          -          -         -       -       -           -           -"
            "           -           -        -         -         -" +
                kAntennaAbsent);
  const SummaryEntry empty = summaryEntryOf(5, std::nullopt, PatternGrid({}, 37), "TOTAL");
  EXPECT_EQ(empty.thetaCount, 0);
  EXPECT_EQ(empty.phiCount, 0);
}

}  // namespace
}  // namespace radview
