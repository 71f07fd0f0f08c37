#include "platform/win_terminal.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>

#include "console/escape_sequences.h"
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
        exhausted = true;  // the writer has gone, and everything is read
        return;
      }
      if (available == 0) return;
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
  s.screenOut->write(bytes);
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
  s.standardOut->write(bytes);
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
    if (cleanup > 0 && valid(s.screen)) s.screenOut->write({s.cleanup.data(), cleanup});
    if (s.screenModeSet) {
      s.screenOut->write(escape::kGiveBack);
      SetConsoleMode(s.screen, s.savedScreenMode);
      s.screenModeSet = false;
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
