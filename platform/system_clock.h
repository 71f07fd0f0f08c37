// The machine's steady clock.
#pragma once

#include "console/clock.h"

namespace radview {

Clock& systemClock();

}  // namespace radview
