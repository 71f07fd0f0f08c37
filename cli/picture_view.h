// What a picture of the command line shows: of a table, the spherical view from the side or
// from above, or a polar cut; of the whole listing, the sweep chart. Options and keys each work
// in some of them.
#pragma once

#include "cli/enum_set.h"

namespace radview {

// Antenna: the listing's antenna alone (--structure-only).
enum class PictureView { Side, Above, Cut, Chart, Antenna };

using PictureViews = EnumSet<PictureView>;

inline constexpr PictureViews kEveryView{PictureView::Side, PictureView::Above, PictureView::Cut,
                                         PictureView::Chart, PictureView::Antenna};
// The views of one table.
inline constexpr PictureViews kTableViews{PictureView::Side, PictureView::Above, PictureView::Cut};

}  // namespace radview
