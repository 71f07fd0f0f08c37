/*
 * Keeps a person-facing text for each Message value in English and Spanish, and turns one into
 * finished words. The texts sit in one constant table whose row number is the enum value, so a
 * lookup is a plain index; compile-time checks tie the rows to the enum. wordsOf picks the row and
 * the language, say passes that text on with its arguments to have the places filled, and listOf
 * borrows one entry, the word for "or", to join a list. Nothing here changes at run time: the
 * language comes in with each call.
 */
#include "cli/messages.h"

#include <array>
#include <cstddef>

#include "runtime/filled_text.h"
#include "viewer/plot_frame.h"

namespace radview {

namespace {

// One row of the table: a message's id beside its two texts. Both texts of a row have to use the
// same {k} for the same argument, since a caller passes one argument list whatever the language.
// Filling only substitutes, it does not inflect, so a sentence that changes with a count has a
// second row for one, as NoSuchTableOfOne ("{1} pattern table") has beside NoSuchTable ("{1}
// pattern tables"). A row added here needs its enumerator at the same place in Message, or the
// build stops at the check below the table.
struct MessageRow {
  // The id is there for the compile-time check, which compares it with the row's index. The lookup
  // in wordsOf does not read it, so a wrong id cannot be noticed at run time, only when building.
  Message message;
  // Views, not owned strings. They can be kept in a constexpr table because they point to
  // characters that last as long as the program: string literals here, and for the Spanish frame
  // captions the words of kDialogueFrameWords, taken from there so that they are written in one
  // place only.
  Translated words;
};

// In the order of the enum, which the check below holds the table to.
constexpr MessageRow kMessages[] = {
    // --- Usage errors ------------------------------------------------------------------------
    {Message::NoListing, {"no LISTING given", "falta el LISTING"}},
    {Message::DoNotGoTogether, {"{0} and {1} do not go together", "{0} y {1} no van juntas"}},
    {Message::DoesNotGoWith, {"{0} does not go with {1}", "{0} no va con {1}"}},
    {Message::UnknownOption, {"unknown option '{0}'", "opción desconocida '{0}'"}},
    {Message::AmbiguousOption, {"ambiguous option '{0}': {1}", "opción ambigua '{0}': {1}"}},
    {Message::TakesNoValue, {"{0} takes no value", "{0} no lleva valor"}},
    {Message::NeedsAValue, {"{0} needs a value", "{0} necesita un valor"}},
    {Message::NeedsAWholeNumber,
     {"{0} needs a whole number, not '{1}'", "{0} necesita un número entero, no '{1}'"}},
    {Message::NeedsACount,
     {"{0} needs a count of at least 1, not '{1}'",
      "{0} necesita una cantidad de al menos 1, no '{1}'"}},
    {Message::OutOfRangeUpTo,
     {"{0} '{1}' is out of range (1 to {2})", "{0} '{1}' está fuera de rango (1 a {2})"}},
    {Message::OutOfRange, {"{0} '{1}' is out of range", "{0} '{1}' está fuera de rango"}},
    {Message::NeedsDegrees,
     {"{0} needs a number of degrees, not '{1}'", "{0} necesita un número de grados, no '{1}'"}},
    {Message::NeedsDegreesAfterEquals,
     {"{0} needs a number of degrees after '=', not '{1}'",
      "{0} necesita un número de grados tras '=', no '{1}'"}},
    {Message::WritesFiles,
     {"{0} writes {1} files, not '{2}'", "{0} escribe archivos {1}, no '{2}'"}},
    {Message::TakesFromTo,
     {"{0} takes {1} to {2}, not '{3}'", "{0} admite de {1} a {2}, no '{3}'"}},
    {Message::TakesWords, {"{0} takes {1}, not '{2}'", "{0} admite {1}, no '{2}'"}},
    {Message::NeedsOhms,
     {"{0} needs a positive number of ohms, not '{1}'",
      "{0} necesita un número positivo de ohmios, no '{1}'"}},
    {Message::TakesSeries,
     {"{0} takes a list of {1}, separated by commas, not '{2}'",
      "{0} admite una lista de {1}, separados por comas, no '{2}'"}},
    {Message::CsvNeeds,
     {"--csv needs --list, --summary, --chart or --cut",
      "--csv necesita --list, --summary, --chart o --cut"}},
    {Message::Or, {" or ", " o "}},
    {Message::ThePictureOnScreen, {"the picture on screen", "la imagen en pantalla"}},
    {Message::TryHelp,
     {"Try 'radview --help' for more information.",
      "Pruebe 'radview --help' para más información."}},
    {Message::GraphicsVariable,
     {"RADVIEW_GRAPHICS names no way to show pictures (window, terminal, kitty or sixel)",
      "RADVIEW_GRAPHICS no nombra ninguna forma de mostrar imágenes (window, terminal, kitty o "
      "sixel)"}},
    {Message::TooManyListings,
     {"at most {0} LISTINGs on one command line", "a lo sumo {0} LISTING en una línea de órdenes"}},
    {Message::RangeNeedsLinear,
     {"--range goes with --rings linear only", "--range va solo con --rings linear"}},
    {Message::OnePatternOnly,
     {"{0} takes one pattern, not several", "{0} admite un diagrama, no varios"}},
    {Message::TakesTableList,
     {"{0} takes a table number or a list of them (1,3 or 2-5 or all), not '{1}'",
      "{0} admite un número de tabla o una lista de ellos (1,3 o 2-5 o all), no '{1}'"}},
    {Message::TakesGainList,
     {"{0} takes total, vertical, horizontal or a list of them separated by commas, or co,cross; "
      "not '{1}'",
      "{0} admite total, vertical, horizontal o una lista de ellas separadas por comas, o "
      "co,cross; no '{1}'"}},
    {Message::NeedsDecibels,
     {"{0} needs a number of decibels, not '{1}'",
      "{0} necesita un número de decibelios, no '{1}'"}},
    {Message::NeedsPositiveDecibels,
     {"{0} needs a positive number of decibels, not '{1}'",
      "{0} necesita un número positivo de decibelios, no '{1}'"}},
    // --- Failures and warnings ---------------------------------------------------------------
    {Message::PathSays, {"{0}: {1}", "{0}: {1}"}},
    {Message::WriteError, {"write error: {0}", "error de escritura: {0}"}},
    {Message::AtLine, {"line {0}: {1}", "línea {0}: {1}"}},
    {Message::NoPatternTable,
     {"no radiation pattern table", "ninguna tabla de diagrama de radiación"}},
    {Message::NoSuchTableOfOne,
     {"no table {0}: the listing has {1} pattern table",
      "no hay tabla {0}: el listado tiene {1} tabla de diagrama"}},
    {Message::NoSuchTable,
     {"no table {0}: the listing has {1} pattern tables",
      "no hay tabla {0}: el listado tiene {1} tablas de diagrama"}},
    {Message::TableHasNoRecords, {"table {0} has no records", "la tabla {0} no tiene registros"}},
    {Message::NotWholeGroupsOfOne,
     {"table {0}: its {1} records are not whole phi groups of {2} theta value; {3} as they are",
      "tabla {0}: sus {1} registros no forman grupos de phi enteros de {2} valor de theta; {3} "
      "tal como están"}},
    {Message::NotWholeGroups,
     {"table {0}: its {1} records are not whole phi groups of {2} theta values; {3} as they are",
      "tabla {0}: sus {1} registros no forman grupos de phi enteros de {2} valores de theta; {3} "
      "tal como están"}},
    {Message::TooManyPatterns,
     {"{0} patterns on one picture: at most {1}", "{0} diagramas en una imagen: a lo sumo {1}"}},
    {Message::EvenlySpacedTables,
     {"{0} tables: {1} evenly spaced of them are drawn, the tables {2}",
      "{0} tablas: se dibujan {1} repartidas por igual, las tablas {2}"}},
    {Message::Drawn, {"drawn", "se dibujan"}},
    {Message::Listed, {"listed", "se listan"}},
    {Message::Measured, {"measured", "se miden"}},
    {Message::IsTheListing,
     {"{0}: is the listing being read", "{0}: es el listado que se está leyendo"}},
    {Message::NoLineInSideView,
     {"table {0} has a single theta row, of which the side view draws no line: use --cut "
      "azimuth",
      "la tabla {0} tiene una sola fila de theta, de la que la vista de costado no dibuja "
      "ninguna línea: use --cut azimuth"}},
    {Message::NoLineFromAbove,
     {"table {0} has a single phi group, of which the view from above draws no line: use --cut "
      "elevation",
      "la tabla {0} tiene un solo grupo de phi, del que la vista desde arriba no dibuja ninguna "
      "línea: use --cut elevation"}},
    {Message::NoLineOfOneRecord,
     {"table {0} has a single record, a direction rather than a curve, and no picture draws a "
      "line of it: use --summary",
      "la tabla {0} tiene un solo registro, una dirección y no una curva, y ninguna imagen "
      "dibuja una línea de él: use --summary"}},
    {Message::NoLineInAzimuthCut,
     {"table {0}: its azimuth cut holds no two neighbouring points and draws no line: use --cut "
      "elevation",
      "tabla {0}: su corte azimutal no tiene dos puntos vecinos y no dibuja ninguna línea: use "
      "--cut elevation"}},
    {Message::NoLineInElevationCut,
     {"table {0}: its elevation cut holds no two neighbouring points and draws no line: use "
      "--cut azimuth",
      "tabla {0}: su corte de elevación no tiene dos puntos vecinos y no dibuja ninguna línea: "
      "use --cut azimuth"}},
    {Message::ChartNeedsTwoFrequencies,
     {"the chart needs two frequencies or more; the listing has {0}",
      "el gráfico necesita dos frecuencias o más; el listado tiene {0}"}},
    {Message::NoFrequency, {"none", "ninguna"}},
    {Message::OneFrequency, {"one", "una"}},
    {Message::OutOfMemory, {"out of memory", "memoria agotada"}},
    {Message::NoWindow, {"no window system", "no hay sistema de ventanas"}},
    {Message::NoTerminalPictures,
     {"the terminal shows no pictures (kitty graphics or sixel)",
      "la terminal no muestra imágenes (gráficos de kitty o sixel)"}},
    {Message::NoWindowNorTerminalPictures,
     {"no window system and the terminal shows no pictures (kitty graphics or sixel)",
      "no hay sistema de ventanas y la terminal no muestra imágenes (gráficos de kitty o "
      "sixel)"}},
    // --- The status line ---------------------------------------------------------------------
    {Message::StatusTable, {"table {0}/{1}", "tabla {0}/{1}"}},
    {Message::StatusCutAt, {"cut at {0}", "corte en {0}"}},
    {Message::StatusViewPoint, {"azimuth {0}  theta {1}", "azimut {0}  theta {1}"}},
    {Message::StatusStep, {"step {0}", "paso {0}"}},
    {Message::StatusFromAbove, {"from above", "desde arriba"}},
    {Message::ChartViewName, {"chart", "gráfico"}},
    {Message::StatusNoLine,
     {"table {0} draws no line in this view: use {1}",
      "la tabla {0} no dibuja ninguna línea en esta vista: use {1}"}},
    {Message::StatusKeys, {"? keys", "? teclas"}},
    {Message::StatusPatterns, {"{0} patterns", "{0} diagramas"}},
    {Message::Saved, {"saved {0}", "guardado {0}"}},
    {Message::CannotSave, {"cannot save {0}: {1}", "no se puede guardar {0}: {1}"}},
    // --- The pictures: printable ASCII, the dialogue's words in Spanish -------------------------
    {Message::FrameTitle, {"NEC2 POST-PROCESSOR - ", kDialogueFrameWords.title}},
    {Message::FrameHorizontal, {"Horizontal Spherical Projection", kDialogueFrameWords.horizontal}},
    {Message::FrameVertical, {"Vertical Spherical Projection", kDialogueFrameWords.vertical}},
    {Message::FrameRelativeTo, {"Pattern relative to:", kDialogueFrameWords.relativeTo}},
    {Message::FrameViewPoint, {"Viewpoint: theta=", kDialogueFrameWords.viewPoint}},
    {Message::FrameFrequency, {"Frequency:", kDialogueFrameWords.frequency}},
    // The notes: at most 32 characters for the gain's, 26 and 23 for the others.
    {Message::NoteGain, {"Gain {0}: peak {1} dBi", "Ganancia {0}: max {1} dBi"}},
    {Message::NoteMeridians, {"1 in {0} meridians", "1 de cada {0} meridianos"}},
    {Message::NoteParallels, {"1 in {0} parallels", "1 de cada {0} paralelos"}},
    {Message::CutAzimuthTitle,
     {"NEC2 POST-PROCESSOR - Azimuth Cut", "POST-PROCESADOR DE NEC2 - Corte Azimutal"}},
    {Message::CutElevationTitle,
     {"NEC2 POST-PROCESSOR - Elevation Cut", "POST-PROCESADOR DE NEC2 - Corte de Elevacion"}},
    {Message::CutFile, {"File: {0}", "Archivo: {0}"}},
    {Message::CutFrequency, {"Frequency: {0}", "Frecuencia: {0}"}},
    {Message::CutGain, {"Gain: {0}", "Ganancia: {0}"}},
    {Message::CutAtTheta, {"Cut at theta={0}", "Corte en theta={0}"}},
    {Message::CutAtPhi, {"Cut at phi={0}", "Corte en phi={0}"}},
    {Message::CutNearest, {"(the nearest to {0})", "(el mas cercano a {0})"}},
    {Message::CutRelativeTo, {"Pattern relative to: {0} dBi", "Diagrama relativo a: {0} dBi"}},
    {Message::CutPeakAt, {"Peak at theta={0} phi={1}", "Maximo en theta={0} phi={1}"}},
    // The cut's own figures: the heading and the ratio at most 23 characters, the maximum 31
    // and the beamwidth 37.
    {Message::CutHeading, {"In this cut:", "En este corte:"}},
    {Message::CutFrontToBack, {"F/B {0}", "F/B {0}"}},
    {Message::CutMaximum, {"peak {0} dBi at {1}={2}", "max {0} dBi en {1}={2}"}},
    {Message::CutNoSignal, {"no signal at all", "ninguna senal"}},
    {Message::CutBeamwidth, {"-3 dB width {0}", "ancho -3 dB {0}"}},
    {Message::CutDegrees, {"{0} degrees", "{0} grados"}},
    // --- The sweep chart: printable ASCII -------------------------------------------------------
    {Message::ChartTitle, {"SWEEP CHART", "BARRIDO DE FRECUENCIA"}},
    {Message::ChartGain, {"Gain: {0}", "Ganancia: {0}"}},
    {Message::ChartZ0, {"Z0 = {0} ohm", "Z0 = {0} ohm"}},
    {Message::ChartDecibels, {"dB", "dB"}},
    {Message::ChartSwr, {"SWR", "ROE"}},
    {Message::ChartOhms, {"ohm", "ohm"}},
    {Message::ChartFrequency, {"frequency (MHz)", "frecuencia (MHz)"}},
    {Message::ChartGainSeries, {"gain dBi", "ganancia dBi"}},
    {Message::ChartFrontToBackSeries, {"F/B dB", "F/B dB"}},
    {Message::ChartFrontToRearSeries, {"F/R dB", "F/R dB"}},
    {Message::ChartSwrSeries, {"SWR", "ROE"}},
    {Message::ChartResistanceSeries, {"R ohm", "R ohm"}},
    {Message::ChartReactanceSeries, {"X ohm", "X ohm"}},
    {Message::ChartRange,
     {"SWR <= {0}: {1} to {2} MHz ({3} MHz)", "ROE <= {0}: {1} a {2} MHz ({3} MHz)"}},
    {Message::ChartRangeAtEdge,
     {"SWR <= {0}: {1} to {2} MHz (at least {3} MHz)",
      "ROE <= {0}: {1} a {2} MHz (al menos {3} MHz)"}},
    {Message::ChartNoRange, {"SWR > {0} throughout", "ROE > {0} en todo el barrido"}},
    {Message::ChartMore, {"... and {0} more", "... y {0} mas"}},
    // The antenna: a warning and a failure, then the pictures' words (printable ASCII; the
    // legend's title at most 9 characters, the views' names 38, the lengths 78).
    {Message::NoStructure,
     {"the listing has no antenna structure (no SEGMENTATION DATA): the pattern is drawn alone",
      "el listado no tiene la estructura de la antena (no hay SEGMENTATION DATA): se dibuja solo "
      "el diagrama"}},
    {Message::NoStructureToDraw,
     {"the listing has no antenna structure (no SEGMENTATION DATA) to draw",
      "el listado no tiene la estructura de la antena (no hay SEGMENTATION DATA) que dibujar"}},
    {Message::AntennaInSphericalViews,
     {"table {0} holds a single cut and is drawn as that cut: the antenna is drawn in the "
      "spherical views only (use {1})",
      "la tabla {0} tiene un solo corte y se dibuja como ese corte: la antena se dibuja solo en "
      "las vistas esféricas (use {1})"}},
    {Message::CurrentLegend, {"Current", "Corriente"}},
    {Message::AntennaTitle, {"NEC2 POST-PROCESSOR - Antenna", "POST-PROCESADOR DE NEC2 - Antena"}},
    {Message::AntennaFromAbove,
     {"From above (+X right, +Y up)", "Desde arriba (+X der., +Y arr.)"}},
    {Message::AntennaFromFront,
     {"From the front (from +X, +Y right)", "De frente (desde +X, +Y der.)"}},
    {Message::AntennaFromSide,
     {"From the side (from -Y, +X right)", "De costado (desde -Y, +X der.)"}},
    {Message::AntennaFreeView,
     {"Viewpoint: theta={0} phi={1}", "Punto de vista: theta={0} phi={1}"}},
    {Message::AntennaLengths,
     {"Length along X {0} m, Y {1} m, Z {2} m", "Largo en X {0} m, en Y {1} m, en Z {2} m"}},
    // --- The captions of a comparison: printable ASCII --------------------------------------
    {Message::AtFirstPeak, {"(the first pattern's peak)", "(el maximo del primero)"}},
    {Message::OuterRing, {"Outer ring: {0} dBi ({1})", "Anillo exterior: {0} dBi ({1})"}},
    {Message::BeyondOuterRing, {"above it: beyond the outer ring", "por encima: fuera del anillo"}},
    {Message::Discrimination, {"Cross-pol. discr.: {0} dB", "Discrim. cruzada: {0} dB"}},
    // --- --help --------------------------------------------------------------------------------
    {Message::HelpHead,
     {R"(Usage: radview                      the dialogue: three questions, then the picture
       radview [OPTIONS] LISTING    straight to the picture of the NEC2 listing LISTING
       radview [OPTIONS] LISTING LISTING ...
                                    their patterns on one picture, or their tables listed

Draws the radiation pattern table of a NEC2 output listing as a wireframe, seen from the
side (turned with the left and right arrow keys) or from above.

Options:
)",
      R"(Uso: radview                        el diálogo: tres preguntas, luego la imagen
     radview [OPCIONES] LISTING     directo a la imagen del listado de NEC2 LISTING
     radview [OPCIONES] LISTING LISTING ...
                                    sus diagramas en una imagen, o sus tablas listadas

Dibuja la tabla de diagrama de radiación de un listado de salida de NEC2 como una malla de
alambre, vista de costado (girada con las flechas izquierda y derecha) o desde arriba.

Opciones:
)"}},
    {Message::HelpKeysLead,
     {"In the window (and in the terminal picture): ",
      "En la ventana (y en la imagen en la terminal): "}},
    {Message::HelpTail,
     {R"(Environment: RADVIEW_GRAPHICS=window|terminal|kitty|sixel chooses where the picture goes when
neither --window nor --terminal is given (kitty or sixel: that protocol, without asking).

Long options may be shortened to any prefix that names only one of them (--summ). An option's
value is the next argument, whatever it looks like; a value that may be left out follows '='
(--chart=swr,r,x). An option that does nothing for what is asked (--azimuth with --list or
--horizontal, say) is a usage error.

Exit status: 0 done, 1 a failure (file, table, output, listing), 2 a usage error; 128 + n
after the signal n (130 for Ctrl-C).
)",
      R"(Entorno: RADVIEW_GRAPHICS=window|terminal|kitty|sixel elige dónde va la imagen cuando no se
da --window ni --terminal (kitty o sixel: ese protocolo, sin preguntar a la terminal).

Las opciones largas pueden abreviarse con cualquier prefijo que nombre solo una de ellas
(--summ). El valor de una opción es el argumento siguiente, sea como sea; un valor que
puede omitirse va tras '=' (--chart=swr,r,x). Una opción que no hace nada para lo pedido
(--azimuth con --list o --horizontal, por ejemplo) es un error de uso.

Estado de salida: 0 hecho, 1 un fallo (archivo, tabla, salida, listado), 2 un error de uso;
128 + n tras la señal n (130 para Ctrl-C).
)"}},
};

// Walks the table and compares each row's id, as a number, with its index: row 0 must be
// NoListing, row 1 DoNotGoTogether, row 2 DoesNotGoWith. Being constexpr it can run inside the
// static_assert, so it costs nothing at run time. It looks at ids only; whether a text is filled
// in or its places agree between the languages is left to whoever edits the row.
constexpr bool inEnumOrder() {
  // The bound is the number of rows, not of enumerators, so rows missing from the end go unnoticed
  // here; the size comparison in the assertion covers that case.
  for (std::size_t k = 0; k < std::size(kMessages); ++k) {
    // The first row out of place settles it. With rows 1 and 2 exchanged, k = 1 meets
    // DoesNotGoWith, whose value is 2, and the answer is false. A row left out in the middle or
    // written twice shifts those after it and is caught in the same way.
    if (static_cast<std::size_t>(kMessages[k].message) != k) return false;
  }
  // Reached when the ids run 0, 1, 2 and so on without a gap or a repeat up to the last row.
  return true;
}
// Two conditions, since neither is enough alone: the order check accepts a table that stops early,
// and the count accepts rows that are exchanged. Together they let wordsOf index without a search
// or a bounds test. The count is taken from HelpTail, so HelpTail must stay the last enumerator: a
// message declared after it and given no row would pass the assertion and be looked up beyond the
// table's end. New messages therefore go before it, in the enum and in the table alike.
static_assert(inEnumOrder() &&
              std::size(kMessages) == static_cast<std::size_t>(Message::HelpTail) + 1);

}  // namespace

// Decides by the first two letters alone, so a territory or an encoding after them makes no
// difference: "es_ES.UTF-8" is Spanish just as "es" is.
Language languageOfCode(std::string_view code) {
  // The comparison is case-sensitive and does no trimming. An empty code, "C" and "ES" all give
  // English, which is thus the fallback for whatever is not recognised; there is no failure to
  // report.
  return code.starts_with("es") ? Language::Spanish : Language::English;
}

// Indexes the table with the enum value and lets Translated choose the language. The view returned
// refers to the table's constant text, so a caller may keep it for as long as it likes and need
// not copy it. Places such as {0} are still in the text; use say for a message that has them.
std::string_view wordsOf(Message message, Language language) {
  // There is no range test: the index is good for every enumerator because of the assertion above,
  // and a Message made by casting some other number would read outside the table.
  return kMessages[static_cast<std::size_t>(message)].words.in(language);
}

// Looks the text up with wordsOf and has filledText put the arguments into it, so the position of
// an argument in the list is the number of its place. With the arguments "2" and "5", StatusTable
// gives "table 2/5" in English and "tabla 2/5" in Spanish. Numbers have to arrive as text already,
// since the arguments are string views.
std::string say(Language language, Message message,
                std::initializer_list<std::string_view> arguments) {
  // The arguments are only borrowed while this call runs. The result is a string of its own, so
  // callers may pass temporaries such as std::to_string(n) directly in the argument list.
  return filledText(wordsOf(message, language), arguments);
}

// Joins the words in one pass, choosing before each word but the first which separator goes in
// front of it. Three words give "a, b or c": nothing before a, a comma before b, and the word for
// "or" before c. The words themselves are copied as they are, in the order given, with no
// translation and no removal of repeats; only the last separator depends on the language.
std::string listOf(Language language, std::span<const std::string> words) {
  // Stays empty when there are no words, so an empty list gives an empty string and not an error.
  std::string text;
  // Counts by index, because the choice of separator needs to know both whether a word is the
  // first and whether it is the last.
  for (std::size_t k = 0; k < words.size(); ++k) {
    // The separator belongs to the word that follows it, so none is left over at the end. k + 1 ==
    // words.size() marks the last word: of two words, k = 1 is already the last and gives "a or b"
    // without a comma. A single word never gets here past k > 0. The entry for Message::Or carries
    // its own spaces, " or " and " o ", so none are added.
    if (k > 0) text += k + 1 == words.size() ? wordsOf(Message::Or, language) : ", ";
    // Appended after its separator; turning the two steps round would put the separators one word
    // too late.
    text += words[k];
  }
  return text;
}

}  // namespace radview
