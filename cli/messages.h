// The command line's words in the user's language: every text it shows or writes for a person
// (captions, the status line, --help, the messages on standard error) in English and in
// Spanish, one row per message. What scripts read (the headings and keys of --list,
// --summary and --json, the listing's own column names) is not here: it has one form in every
// language. Numbers are written by the caller, always with a decimal point.
//
// A message's text may hold the places {0} … {9}, which say() fills with its arguments, so
// that each language puts them where its sentence needs them.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace radview {

enum class Language { English, Spanish };

// Spanish for a language code that starts with "es" ("es", "es_AR"), English for any other.
Language languageOfCode(std::string_view code);

// A text in both languages.
struct Translated {
  std::string_view english;
  std::string_view spanish;

  constexpr std::string_view in(Language language) const {
    return language == Language::Spanish ? spanish : english;
  }
};

enum class Message {
  // Usage errors: {0} is the option as typed.
  NoListing,
  DoNotGoTogether,
  DoesNotGoWith,
  UnknownOption,
  AmbiguousOption,
  TakesNoValue,
  NeedsAValue,
  NeedsAWholeNumber,
  NeedsACount,
  OutOfRangeUpTo,
  OutOfRange,
  NeedsDegrees,
  NeedsDegreesAfterEquals,
  WritesFiles,
  TakesFromTo,
  TakesWords,
  NeedsOhms,
  TakesSeries,
  CsvNeeds,
  Or,
  ThePictureOnScreen,
  TryHelp,
  GraphicsVariable,
  TooManyListings,
  RangeNeedsLinear,
  OnePatternOnly,
  TakesTableList,
  TakesGainList,
  NeedsDecibels,
  NeedsPositiveDecibels,
  // Failures and warnings of a run.
  PathSays,
  WriteError,
  AtLine,
  NoPatternTable,
  NoSuchTableOfOne,
  NoSuchTable,
  TableHasNoRecords,
  NotWholeGroupsOfOne,
  NotWholeGroups,
  TooManyPatterns,
  EvenlySpacedTables,
  Drawn,
  Listed,
  Measured,
  IsTheListing,
  NoLineInSideView,
  NoLineFromAbove,
  NoLineOfOneRecord,
  NoLineInAzimuthCut,
  NoLineInElevationCut,
  ChartNeedsTwoFrequencies,
  NoFrequency,
  OneFrequency,
  OutOfMemory,
  NoWindow,
  NoTerminalPictures,
  NoWindowNorTerminalPictures,
  // The status line.
  StatusTable,
  StatusCutAt,
  StatusViewPoint,
  StatusStep,
  StatusFromAbove,
  ChartViewName,
  StatusNoLine,
  StatusKeys,
  StatusPatterns,
  Saved,
  CannotSave,
  // The spherical views' frame and notes.
  FrameTitle,
  FrameHorizontal,
  FrameVertical,
  FrameRelativeTo,
  FrameViewPoint,
  FrameFrequency,
  NoteGain,
  NoteMeridians,
  NoteParallels,
  // A cut's captions.
  CutAzimuthTitle,
  CutElevationTitle,
  CutFile,
  CutFrequency,
  CutGain,
  CutAtTheta,
  CutAtPhi,
  CutNearest,
  CutRelativeTo,
  CutPeakAt,
  CutHeading,
  CutFrontToBack,
  CutMaximum,
  CutNoSignal,
  CutBeamwidth,
  CutDegrees,
  // The sweep chart.
  ChartTitle,
  ChartGain,
  ChartZ0,
  ChartDecibels,
  ChartSwr,
  ChartOhms,
  ChartFrequency,
  ChartGainSeries,
  ChartFrontToBackSeries,
  ChartFrontToRearSeries,
  ChartSwrSeries,
  ChartResistanceSeries,
  ChartReactanceSeries,
  ChartRange,
  ChartRangeAtEdge,
  ChartNoRange,
  ChartMore,
  // The antenna.
  NoStructure,
  NoStructureToDraw,
  AntennaInSphericalViews,
  CurrentLegend,
  AntennaTitle,
  AntennaFromAbove,
  AntennaFromFront,
  AntennaFromSide,
  AntennaFreeView,
  AntennaLengths,
  // The captions of a comparison.
  AtFirstPeak,
  OuterRing,
  BeyondOuterRing,
  Discrimination,
  // --help.
  HelpHead,
  HelpKeysLead,
  HelpTail,
};

// Returns the message's text, its places unfilled.
std::string_view wordsOf(Message message, Language language);

// Returns the message's text with {k} replaced by arguments[k].
std::string say(Language language, Message message,
                std::initializer_list<std::string_view> arguments = {});

// Returns `words` joined as a list: "a", "a or b", "a, b or c" (in Spanish with "o").
std::string listOf(Language language, std::span<const std::string> words);

}  // namespace radview
