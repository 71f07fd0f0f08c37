/*
 * Finds the action for a key in a given view by walking one constant table, whose rows also hold
 * the words shown to the user. The first row that has both the view and the key wins, so two rows
 * may share a key only if their view sets do not overlap, as Turn and StepCut do with Left and
 * Right. Results point into the table itself, which lives as long as the program.
 */
#include "cli/view_actions.h"

#include <iterator>

#include "viewer/view_step.h"

namespace radview {

namespace {

// Matches a two-character key press: a zero, then this scan code.
constexpr ActionKey extended(unsigned char scanCode) {
  return {true, scanCode};
}
// Matches a press of exactly this one character, so the case counts: 'm' does not answer to 'M'.
constexpr ActionKey plain(unsigned char character) {
  return {false, character};
}

// The words below name the arrows' step and the wheel's choices.
static_assert(kViewStep == 5 && kArrowSteps[0] == 1 && kArrowSteps[1] == 5 &&
              kArrowSteps[2] == 15 && std::size(kArrowSteps) == 3);

constexpr PictureViews kSide{PictureView::Side};
// The side view and the antenna alone, whose free view turns as the side view does.
constexpr PictureViews kTurning{PictureView::Side, PictureView::Antenna};
// The antenna alone is left out, so w finds no row there.
constexpr PictureViews kSpherical{PictureView::Side, PictureView::Above};
constexpr PictureViews kSaved{PictureView::Side, PictureView::Above, PictureView::Cut,
                              PictureView::Chart, PictureView::Antenna};
// The chart is missing here though it is in kSaved: Page Up and Page Down have no action in it,
// while s does.
constexpr PictureViews kPaged{PictureView::Side, PictureView::Above, PictureView::Cut,
                              PictureView::Antenna};

// Which key comes first in a row sets the direction: Left is Turn's key but StepCut's reverse key,
// so swapping a pair reverses the movement. Tilt has no status words because Turn's four arrows
// already cover Up and Down.
constexpr ViewActionSpec kViewActions[] = {
    {ViewAction::Turn,
     extended(scan::kLeft),
     extended(scan::kRight),
     kTurning,
     {"Left/Right turn the side view 5 degrees",
      "Izquierda/Derecha giran la vista de costado 5 grados"},
     // The arrows as glyphs, so that the side view's keys fit 80 columns with w's.
     {"\u2190\u2192\u2191\u2193 turn", "\u2190\u2192\u2191\u2193 giro"}},
    {ViewAction::StepCut,
     extended(scan::kRight),
     extended(scan::kLeft),
     {PictureView::Cut},
     {"in a cut they step its angle by one grid step",
      "en un corte mueven su ángulo un paso de la grilla"},
     {"\u2190/\u2192 step", "\u2190/\u2192 paso"}},
    {ViewAction::Tilt,
     extended(scan::kUp),
     extended(scan::kDown),
     kTurning,
     {"Up/Down tilt the viewpoint 5 degrees", "Arriba/Abajo inclinan el punto de vista 5 grados"},
     {}},
    {ViewAction::Home,
     extended(scan::kHome),
     std::nullopt,
     kTurning,
     {"Home goes back to azimuth 0 on the horizon", "Inicio vuelve al azimut 0 en el horizonte"},
     {}},
    {ViewAction::Drag,
     std::nullopt,
     std::nullopt,
     kTurning,
     {"a drag with the left button turns and tilts the side view",
      "arrastrar con el botón izquierdo gira e inclina la vista de costado"},
     {}},
    {ViewAction::Wheel,
     std::nullopt,
     std::nullopt,
     kTurning,
     {"the wheel sets the arrows' step (1, 5 or 15 degrees)",
      "la rueda fija el paso de las flechas (1, 5 o 15 grados)"},
     {}},
    {ViewAction::Mesh,
     plain('m'),
     std::nullopt,
     kSide,
     {"m shows the parallels as a mesh", "m muestra los paralelos como una malla"},
     {"m mesh", "m malla"}},
    {ViewAction::Depth,
     plain('d'),
     std::nullopt,
     kSide,
     {"d switches the depth cue", "d pone o quita la profundidad"},
     {"d depth", "d relieve"}},
    {ViewAction::Structure,
     plain('w'),
     std::nullopt,
     kSpherical,
     {"w shows or hides the antenna inside the pattern",
      "w muestra u oculta la antena dentro del diagrama"},
     {"w antenna", "w antena"}},
    {ViewAction::Save,
     plain('s'),
     std::nullopt,
     kSaved,
     {"s saves the picture as a new file NAME-AZ-THETA.png (NAME-tT-AZ-THETA.png for table T of "
      "several, NAME-az-THETA.png or NAME-el-PHI.png for a cut, NAME-chart.png for the chart; "
      "-1, -2, ... added when the name is taken)",
      "s guarda la imagen como un archivo nuevo NAME-AZ-THETA.png (NAME-tT-AZ-THETA.png para la "
      "tabla T de varias, NAME-az-THETA.png o NAME-el-PHI.png para un corte, NAME-chart.png "
      "para el gráfico; con -1, -2, ... cuando el nombre ya existe)"},
     {"s save", "s guarda"}},
    {ViewAction::Table,
     extended(scan::kPageUp),
     extended(scan::kPageDown),
     kPaged,
     {"Page Up/Page Down show the previous or next table",
      "RePág/AvPág muestran la tabla anterior o la siguiente"},
     {"PgUp/PgDn table", "RePág/AvPág tabla"}},
    {ViewAction::Interrupt,
     plain(ascii::ctrl('C')),
     std::nullopt,
     kEveryView,
     {"Ctrl-C ends as SIGINT does", "Ctrl-C termina como lo hace SIGINT"},
     {}},
    {ViewAction::Suspend,
     plain(ascii::ctrl('Z')),
     std::nullopt,
     kEveryView,
     {"Ctrl-Z stops until the shell's fg", "Ctrl-Z detiene hasta el fg del shell"},
     {}},
    {ViewAction::Keys,
     plain('?'),
     std::nullopt,
     kEveryView,
     {"? shows these keys' words on the status line (which otherwise ends in \"? keys\")",
      "? muestra las palabras de estas teclas en la línea de estado (que si no termina en \"? "
      "teclas\")"},
     {}},
};

}  // namespace

std::span<const ViewActionSpec> viewActionTable() {
  return kViewActions;
}

// Page Down in a cut passes over the rows before Table, fails against Page Up there, matches the
// reverse key and gives Table's row with reverse true.
std::optional<KeyAction> actionOfKey(const KeyPress& key, PictureView view) {
  for (const ViewActionSpec& spec : kViewActions) {
    // The view is tested before the keys: Right in a cut would otherwise stop at Turn's reverse
    // key and never reach StepCut.
    if (!spec.views.has(view)) continue;
    // Rows for mouse gestures hold no key, so each optional is tested before it is read.
    if (spec.key && spec.key->matches(key)) return KeyAction{&spec, false};
    if (spec.reverseKey && spec.reverseKey->matches(key)) return KeyAction{&spec, true};
  }
  // Also the result for a key that has an action only in other views, such as m in a cut.
  return std::nullopt;
}

// The first row with the action decides alone, so an action's views must all stand in a single
// row.
bool worksIn(ViewAction action, PictureView view) {
  for (const ViewActionSpec& spec : kViewActions) {
    if (spec.action == action) return spec.views.has(view);
  }
  return false;
}

}  // namespace radview
