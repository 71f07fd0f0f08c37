// --summary --compare: each table's differences from the first table measured (of the first
// listing, with several), as four more columns of the text and CSV forms and a "compare" object
// at the end of each JSON object:
//
//   d_peak_db   peak gain minus the first's, dB, 2 decimals          ("peak_db")
//   d_fb_db     front-to-back ratio minus the first's, dB, 2 decimals ("front_to_back_db")
//   d_bw_az     azimuth -3 dB beamwidth minus the first's, 1 decimal  ("beamwidth_azimuth_deg")
//   d_bw_el     elevation -3 dB beamwidth minus the first's           ("beamwidth_elevation_deg")
//
// A difference is absent ("-", empty, null) when either value is. A block without a table has
// none.
#pragma once

#include <string>

#include "cli/file_column.h"
#include "cli/summary.h"

namespace radview {

// Returns the header line's extra columns, starting with their separator.
std::string differencesHeader(RowForm form);
// Returns `lines` (each ending in "\n") with the entry's differences from `first` added.
std::string withDifferences(const std::string& lines, const SummaryEntry& entry,
                            const SummaryEntry& first, RowForm form);

}  // namespace radview
