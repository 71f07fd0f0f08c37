// What a picture of the command line shows of a table: the spherical view from the side or
// from above, or a polar cut. Options and keys each work in some of them.
#pragma once

#include "cli/enum_set.h"

namespace radview {

enum class PictureView { Side, Above, Cut };

using PictureViews = EnumSet<PictureView>;

inline constexpr PictureViews kEveryView{PictureView::Side, PictureView::Above, PictureView::Cut};

}  // namespace radview
