/*
 * Throws ProgramEnd with the matching kind, so neither function returns.
 */
#include "runtime/program_end.h"

namespace radview {

void endProgram() {
  throw ProgramEnd{EndKind::Normal};
}
void breakProgram() {
  throw ProgramEnd{EndKind::Break};
}

}  // namespace radview
