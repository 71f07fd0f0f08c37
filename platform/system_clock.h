// The machine's steady clock.
#pragma once

#include "services/clock.h"

namespace radview {

Clock& systemClock();

}  // namespace radview
