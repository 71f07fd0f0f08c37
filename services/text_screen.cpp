#include "services/text_screen.h"

namespace radview {

void TextScreen::clear() {}

}  // namespace radview
