// The picture as a DEC sixel image, for terminals that draw sixels (xterm -ti vt340, mlterm,
// foot, WezTerm, mintty, tmux 3.4 and others).
//
// The sequence, in order:
//   ESC P 9 ; 0 q          DCS: 1:1 pixels (P1 = 9, for terminals that skip the raster
//                          attributes' aspect), P2 = 0: the image is opaque
//   " 1 ; 1 ; W ; H        raster attributes: square pixels, W × H = 640k × 480k
//   # c ; 2 ; r ; g ; b    the 16 colour registers 0…15, one per palette colour, in percent
//                          (value × 100 / 255 rounded to the nearest whole percent: 85 → 33,
//                          170 → 67, 255 → 100; 33 % and 67 % come back as 84 and 171, the
//                          nearest of the four levels 0, 85, 170, 255 in every case)
//   then 80k bands of 6 pixel rows, each:
//     # 0 ! W ~            every pixel of the band black first, so that the picture replaces
//                          whatever was there, whatever P2 means to the terminal
//     $ # c <sixels>       for each other colour present in the band, in increasing order:
//                          back to the band's left edge, its pixels; runs of 4 or more equal
//                          sixels as ! n s; the run of empty sixels at a row's right end left
//                          out
//     -                    between bands (not after the last one)
//   ESC \                  ST
//
// What the sequence expects of the terminal: the cursor on the cell where the picture's top
// left corner goes (the caller puts it home before every picture, so that each replaces the
// last); sixel scrolling on (DECSDM reset, the terminals' default), with room below the
// picture for the cursor's text line, so that the screen does not scroll (pictureScale() leaves
// a text row free); 16 colour registers (every terminal that draws sixels has them). The
// registers are defined afresh by every picture, so private or shared registers both do.
#pragma once

#include <string>

#include "raster/picture.h"

namespace radview {

// Returns the whole picture as a sixel sequence, each pixel a `scale` × `scale` square (scale
// 1 … kMaxPictureScale; a scale outside that range is clamped to it).
std::string encodeSixel(const Picture& picture, int scale);

}  // namespace radview
