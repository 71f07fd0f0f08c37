// The keys and mouse gestures of the command line's window and terminal view, one row per
// action: the keys that do it, the views it works in, and the words --help and the status line
// say of it. The view's key dispatch, the help's key paragraph and the status line read this
// table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "cli/messages.h"
#include "cli/picture_view.h"
#include "raster/key_press.h"

namespace radview {

enum class ViewAction {
  Turn,       // the side view's azimuth, by the arrows' step
  StepCut,    // a cut's angle, by one grid step
  Tilt,       // the side view's viewpoint, up or down
  Home,       // back to azimuth 0 on the horizon
  Drag,       // the side view turned and tilted with the left button
  Wheel,      // the arrows' step
  Mesh,       // the parallels on or off
  Depth,      // the depth cue on or off
  Structure,  // the antenna inside the spherical views on or off
  Save,       // the picture as a new PNG file
  Table,      // the previous or the next table
  Interrupt,  // the end by SIGINT
  Suspend,    // the stop until the shell continues the program
  Keys,       // the keys' words on the status line, in place of what is shown
};

// A key as the table holds it: a plain key's character, or an extended key's scan code.
struct ActionKey {
  bool extended = false;
  unsigned char code = 0;

  bool matches(const KeyPress& key) const {
    return extended
               ? key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code
               : key.size() == 1 && static_cast<unsigned char>(key[0]) == code;
  }
};

struct ViewActionSpec {
  ViewAction action;
  // The key that does it, and the key that does it the other way (Right after Left, Page Down
  // after Page Up); neither for a mouse gesture.
  std::optional<ActionKey> key;
  std::optional<ActionKey> reverseKey;
  PictureViews views;
  Translated help;    // in the key paragraph of --help
  Translated status;  // on the status line; empty for none
};

// Every action, in the order the help and the status line name them.
std::span<const ViewActionSpec> viewActionTable();

// What a key does in a view: the action's row, and whether it is the row's reverse key. None for
// a key without an action there.
struct KeyAction {
  const ViewActionSpec* spec = nullptr;
  bool reverse = false;
};
std::optional<KeyAction> actionOfKey(const KeyPress& key, PictureView view);

// Whether a mouse gesture, or any action, works in the view.
bool worksIn(ViewAction action, PictureView view);

// The steps of the left and right arrows in the side view that the wheel chooses among, in
// degrees, smallest first.
inline constexpr float kArrowSteps[] = {1, 5, 15};

// What the help and the status line say of the keys that have no action.
inline constexpr Translated kOtherKeysHelp{"any other key ends", "cualquier otra tecla termina"};
inline constexpr Translated kOtherKeysStatus{"other keys end", "otra: fin"};

}  // namespace radview
