// The picture for terminals that speak kitty's graphics protocol (kitty, WezTerm, Konsole,
// ghostty and others): PNG bytes sent in APC sequences and shown at the cursor.
//
//   ESC _ G a=T,f=100,i=<id>,p=1,q=2,C=1,z=0,m=1 ; <base64>  ESC \    the first chunk
//   ESC _ G m=1,q=2 ; <base64> ESC \                                    the chunks between
//   ESC _ G m=0,q=2 ; <base64> ESC \                                    the last chunk
//
// a=T transmits and shows the image at once; f=100: the data is a PNG, whose own size is the
// image's, shown one image pixel to one screen pixel (so the PNG carries the enlargement,
// and the picture's pixels stay exact); C=1 leaves the cursor where it is; z=0 puts the image
// over the text cells it covers (kitty 0.26 goes on drawing text the screen no longer holds
// beside an image under the text, at z=-1), and the status line, below the picture, stays
// readable; q=2 keeps the terminal from answering, so that nothing reaches
// the keyboard input. Only the first chunk carries the keys that describe the image; the others
// carry m, and q again, which the protocol allows, for terminals that take q from the chunk
// that ends the transmission. A single chunk carries m=0 with the first chunk's keys. Every
// chunk's base64 is at most 4096 bytes, and all but the last a multiple of 4, as the protocol
// asks.
//
// A redraw replaces the last picture without a gap: data sent for an image id that exists
// replaces that image, and a placement with the same image and placement ids (i, p=1) replaces
// the old placement, in one step once the last chunk has come; deleting the old image first
// would show the empty screen for a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace radview {

// The most base64 bytes in one chunk.
inline constexpr std::size_t kKittyChunkBytes = 4096;

// Returns standard base64 (RFC 4648, the alphabet A–Z a–z 0–9 + /, with "=" padding).
std::string encodeBase64(std::string_view bytes);

// Returns the sequences that show the PNG at the cursor as image `imageId` (1 or more),
// placement 1.
std::string encodeKitty(std::string_view png, std::uint32_t imageId);

// Returns the sequence that takes image `imageId` off the screen and frees its data in the
// terminal (a=d, d=I).
std::string deleteKittyImage(std::uint32_t imageId);

}  // namespace radview
