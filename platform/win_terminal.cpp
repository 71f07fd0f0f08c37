#include "platform/win_terminal.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>

#include "console/escape_sequences.h"
#include "platform/sequence_screen.h"
#include "platform/win_console_keys.h"
#include "platform/win_console_output.h"

namespace radview {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
// How often a wait looks at a pipe, which cannot be waited on.
constexpr DWORD kPipeLook = 10;

bool valid(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return valid(handle) && GetConsoleMode(handle, &mode);
}

// Whether the program runs under wine, whose console keeps control sequences as text even with
// ENABLE_VIRTUAL_TERMINAL_PROCESSING set.
bool underWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A console screen buffer's cells, in the window's rows and columns.
class ConsoleCells final : public CellScreen {
 public:
  ConsoleCells(HANDLE screen, const CONSOLE_SCREEN_BUFFER_INFO& information)
      : screen_(screen),
        left_(information.srWindow.Left),
        top_(information.srWindow.Top),
        width_(information.srWindow.Right - information.srWindow.Left + 1),
        attributes_(information.wAttributes) {
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(screen, &cursor)) userCursorSize_ = cursor.dwSize;
  }

  void put(int row, int column, std::u16string_view text) override {
    DWORD written = 0;
    WriteConsoleOutputCharacterW(screen_, reinterpret_cast<const wchar_t*>(text.data()),
                                 static_cast<DWORD>(text.size()), at(row, column), &written);
  }
  void erase(int row, int first, int last) override {
    if (last < first) return;
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(last - first + 1);
    FillConsoleOutputCharacterW(screen_, L' ', count, at(row, first), &written);
    FillConsoleOutputAttribute(screen_, attributes_, count, at(row, first), &written);
  }
  void scrollUp(int top, int bottom) override {
    const SMALL_RECT region{static_cast<SHORT>(left_), static_cast<SHORT>(top_ + top - 1),
                            static_cast<SHORT>(left_ + width_ - 1),
                            static_cast<SHORT>(top_ + bottom - 1)};
    SMALL_RECT moved = region;
    moved.Top = static_cast<SHORT>(moved.Top + 1);
    CHAR_INFO blank{};
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = attributes_;
    ScrollConsoleScreenBufferW(screen_, &moved, &region, at(top, 1), &blank);
  }
  void placeCursor(int row, int column) override {
    SetConsoleCursorPosition(screen_, at(row, column));
  }
  void showCursor(bool visible) override {
    CONSOLE_CURSOR_INFO cursor{};
    if (!GetConsoleCursorInfo(screen_, &cursor)) return;
    cursor.bVisible = visible;
    SetConsoleCursorInfo(screen_, &cursor);
  }
  void shapeCursor(int shape) override {
    CONSOLE_CURSOR_INFO cursor{};
    if (!GetConsoleCursorInfo(screen_, &cursor)) return;
    cursor.dwSize = shape == 0 ? userCursorSize_ : shape <= 2 ? 100 : 25;
    SetConsoleCursorInfo(screen_, &cursor);
  }

 private:
  COORD at(int row, int column) const {
    return {static_cast<SHORT>(left_ + column - 1), static_cast<SHORT>(top_ + row - 1)};
  }

  HANDLE screen_;
  int left_, top_, width_;
  WORD attributes_;
  DWORD userCursorSize_ = 25;
};

}  // namespace

struct WinTerminal::State {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE screen = INVALID_HANDLE_VALUE;  // our own handle of the screen buffer, or invalid
  bool inputConsole = false;
  bool outputConsole = false;
  int columns = kDefaultColumns;
  int rows = kDefaultRows;

  bool raw = false;
  DWORD savedInputMode = 0;
  bool screenModeSet = false;
  DWORD savedScreenMode = 0;
  std::mutex writing;  // the console's handler gives the console back from a thread of its own

  std::unique_ptr<ConsoleOutput> screenOut;
  std::unique_ptr<ConsoleOutput> standardOut;
  // For a console that keeps control sequences as text: the screen's bytes carried out through
  // the console's calls, standard output's too when it is that console.
  std::unique_ptr<ConsoleCells> cells;
  std::unique_ptr<SequenceScreen> sequences;

  std::array<char, kScreenCleanupBytes> cleanup{};
  std::atomic<std::size_t> cleanupSize{0};

  // Console keys as bytes, and redirected input read ahead.
  ConsoleKeyBytes keys;
  std::deque<unsigned char> pending;
  bool exhausted = false;
  DWORD inputType = FILE_TYPE_UNKNOWN;

  bool querySize(int& columnsNow, int& rowsNow) const {
    CONSOLE_SCREEN_BUFFER_INFO information{};
    for (HANDLE handle : {screen, output}) {
      if (valid(handle) && GetConsoleScreenBufferInfo(handle, &information)) {
        columnsNow = information.srWindow.Right - information.srWindow.Left + 1;
        rowsNow = information.srWindow.Bottom - information.srWindow.Top + 1;
        if (columnsNow > 0 && rowsNow > 0) return true;
      }
    }
    return false;
  }

  void enterRawMode() {
    if (!inputConsole || !GetConsoleMode(input, &savedInputMode)) return;
    // Every key arrives as a record: no line editing, no echo, Ctrl-C as a key rather than a
    // signal. Mouse and window events stay as they were.
    const DWORD mode =
        savedInputMode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                             ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
    if (SetConsoleMode(input, mode)) raw = true;
  }

  void takeScreen() {
    if (!valid(screen) || !GetConsoleMode(screen, &savedScreenMode)) return;
    // The program's control sequences are carried out; LF still starts a new line at its left,
    // as a terminal's output processing does.
    const DWORD mode =
        savedScreenMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    if (SetConsoleMode(screen, mode)) screenModeSet = true;
    CONSOLE_SCREEN_BUFFER_INFO information{};
    if ((!screenModeSet || underWine()) && GetConsoleScreenBufferInfo(screen, &information)) {
      cells = std::make_unique<ConsoleCells>(screen, information);
      sequences = std::make_unique<SequenceScreen>(
          *cells, information.srWindow.Right - information.srWindow.Left + 1,
          information.srWindow.Bottom - information.srWindow.Top + 1);
    }
  }

  // Records waiting in the console, turned into bytes, without waiting.
  void readRecords() {
    DWORD waiting = 0;
    while (pending.empty() && GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
      std::array<INPUT_RECORD, 32> records{};
      DWORD count = 0;
      if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &count)) {
        return;
      }
      for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        const std::string bytes =
            keys.bytesOf({key.bKeyDown != FALSE, key.wRepeatCount, key.wVirtualKeyCode,
                          key.uChar.UnicodeChar, key.dwControlKeyState});
        pending.insert(pending.end(), bytes.begin(), bytes.end());
      }
    }
  }

  // Bytes of a file or a pipe, without waiting: a pipe only as far as it holds some.
  void readRedirected() {
    if (exhausted || !pending.empty()) return;
    DWORD available = 0;
    if (inputType == FILE_TYPE_PIPE) {
      if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) {
          exhausted = true;  // the writer has gone, and everything is read
          return;
        }
        // A pipe that cannot be looked into (wine's view of a POSIX pipe) is read as a file
        // is: a read waits for its bytes.
        inputType = FILE_TYPE_DISK;
      } else if (available == 0) {
        return;
      }
    }
    std::array<unsigned char, 4096> block{};
    const DWORD wanted =
        inputType == FILE_TYPE_PIPE ? std::min<DWORD>(available, block.size()) : block.size();
    DWORD count = 0;
    if (!ReadFile(input, block.data(), wanted, &count, nullptr) || count == 0) {
      exhausted = true;  // an unreadable input ends like an empty one
      return;
    }
    pending.insert(pending.end(), block.begin(), block.begin() + count);
  }

  // The bytes for the screen, with the cursor shown and hidden by the console's own call rather
  // than by DECTCEM in the text: wine's console, drawing on a terminal, breaks the lines it
  // draws after that sequence.
  void writeToScreen(std::string_view bytes) {
    if (sequences) {
      sequences->write(bytes);
      return;
    }
    static_assert(escape::kShowCursor.size() == escape::kHideCursor.size());
    while (!bytes.empty()) {
      const std::size_t show = bytes.find(escape::kShowCursor);
      const std::size_t hide = bytes.find(escape::kHideCursor);
      const std::size_t next = std::min(show, hide);
      screenOut->write(bytes.substr(0, next));
      if (next == std::string_view::npos) return;
      CONSOLE_CURSOR_INFO cursor{};
      if (GetConsoleCursorInfo(screen, &cursor)) {
        cursor.bVisible = next == show;
        SetConsoleCursorInfo(screen, &cursor);
      }
      bytes.remove_prefix(next + escape::kShowCursor.size());
    }
  }

  bool ready() {
    if (inputConsole) {
      readRecords();
    } else {
      readRedirected();
    }
    return !pending.empty() || (!inputConsole && exhausted);
  }
};

WinTerminal::WinTerminal() : WinTerminal(Handles{}) {}

WinTerminal::WinTerminal(const Handles& handles) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.input = handles.input != nullptr ? handles.input : GetStdHandle(STD_INPUT_HANDLE);
  s.output = handles.output != nullptr ? handles.output : GetStdHandle(STD_OUTPUT_HANDLE);
  s.inputConsole = isConsole(s.input);
  s.outputConsole = isConsole(s.output);
  s.inputType = valid(s.input) ? GetFileType(s.input) : FILE_TYPE_UNKNOWN;
  if (!valid(s.input)) s.exhausted = true;
  if (handles.openScreen) {
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (isConsole(screen)) {
      s.screen = screen;
    } else if (valid(screen)) {
      CloseHandle(screen);
    }
  }
  s.screenOut = std::make_unique<ConsoleOutput>(s.screen);
  s.standardOut = std::make_unique<ConsoleOutput>(s.output);
  int columns = 0;
  int rows = 0;
  if (s.querySize(columns, rows)) {
    s.columns = columns;
    s.rows = rows;
  }
  s.enterRawMode();
  s.takeScreen();
}

WinTerminal::~WinTerminal() {
  restore();
  if (valid(state_->screen)) CloseHandle(state_->screen);
}

bool WinTerminal::inputIsConsole() const {
  return state_->inputConsole;
}
bool WinTerminal::outputIsConsole() const {
  return state_->outputConsole;
}
bool WinTerminal::hasScreen() const {
  return valid(state_->screen);
}
int WinTerminal::columns() const {
  return state_->columns;
}
int WinTerminal::rows() const {
  return state_->rows;
}
unsigned char WinTerminal::eraseCharacter() const {
  return 8;
}
bool WinTerminal::inRawMode() const {
  return state_->raw;
}

void WinTerminal::writeScreen(std::string_view bytes) {
  State& s = *state_;
  if (!valid(s.screen)) return;
  const std::lock_guard<std::mutex> lock(s.writing);
  s.writeToScreen(bytes);
}

Terminal::WindowSize WinTerminal::windowSize() const {
  int columns = 0;
  int rows = 0;
  if (!state_->querySize(columns, rows)) return {state_->rows, state_->columns, 0, 0};
  return {rows, columns, 0, 0};
}

void WinTerminal::setScreenCleanup(std::string_view bytes) {
  State& s = *state_;
  s.cleanupSize.store(0);
  if (bytes.size() <= s.cleanup.size()) {
    std::copy(bytes.begin(), bytes.end(), s.cleanup.begin());
    s.cleanupSize.store(bytes.size());
  }
}

void WinTerminal::writeStandardOutput(std::string_view bytes) {
  State& s = *state_;
  const std::lock_guard<std::mutex> lock(s.writing);
  if (s.sequences && s.outputConsole) {
    s.sequences->write(bytes);
  } else {
    s.standardOut->write(bytes);
  }
}

int WinTerminal::readByte() {
  State& s = *state_;
  if (!s.ready()) return kNone;
  if (s.pending.empty()) return kExhausted;
  const unsigned char byte = s.pending.front();
  s.pending.pop_front();
  return byte;
}

void WinTerminal::waitForInput(std::chrono::milliseconds timeout) {
  State& s = *state_;
  if (s.ready()) return;
  const auto ms = std::clamp<long long>(timeout.count(), 0, 60'000);
  if (s.inputConsole) {
    WaitForSingleObject(s.input, static_cast<DWORD>(ms));
    return;
  }
  if (s.inputType != FILE_TYPE_PIPE) return;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
  while (!s.ready()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kPipeLook, deadline - now)));
  }
}

InputHandle WinTerminal::inputHandle() const {
  const State& s = *state_;
  if (!s.inputConsole || !s.pending.empty()) return kNoInputHandle;
  return reinterpret_cast<InputHandle>(s.input);
}

void WinTerminal::restore() noexcept {
  State& s = *state_;
  const std::size_t cleanup = s.cleanupSize.exchange(0);
  try {
    const std::lock_guard<std::mutex> lock(s.writing);
    if (cleanup > 0 && valid(s.screen)) s.writeToScreen({s.cleanup.data(), cleanup});
    if (s.screenModeSet || s.sequences) {
      s.writeToScreen(escape::kGiveBack);
      SetConsoleMode(s.screen, s.savedScreenMode);
      s.screenModeSet = false;
      s.sequences.reset();
    }
  } catch (...) {
    // The modes are given back all the same.
  }
  if (s.raw) {
    SetConsoleMode(s.input, s.savedInputMode);
    s.raw = false;
  }
}

}  // namespace radview
