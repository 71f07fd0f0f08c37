/*
 * Drives a WinTerminal over anonymous pipes, so its handling of redirected input and output runs
 * without a console. Each test plays the far side on the same thread: it sends bytes into the
 * input pipe, or drains the output pipe after the terminal has written.
 */
#include "platform/win_terminal.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace radview {
namespace {

// A pipe in the place of standard input and output, as when radview's input is redirected.
struct Pipes {
  HANDLE inputRead = nullptr, inputWrite = nullptr, outputRead = nullptr, outputWrite = nullptr;
  Pipes() {
    CreatePipe(&inputRead, &inputWrite, nullptr, 0);
    // Nothing reads while the terminal writes, so the 65536-byte buffer must hold a test's whole
    // output or the write would block.
    CreatePipe(&outputRead, &outputWrite, nullptr, 1 << 16);
  }
  ~Pipes() {
    for (HANDLE handle : {inputRead, inputWrite, outputRead, outputWrite}) {
      if (handle != nullptr) CloseHandle(handle);
    }
  }
  void send(const std::string& bytes) {
    DWORD written = 0;
    WriteFile(inputWrite, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  std::string received() {
    DWORD available = 0;
    // ReadFile on an empty pipe would block while the write end is open, so the byte count is
    // peeked first; an empty pipe gives "".
    PeekNamedPipe(outputRead, nullptr, 0, nullptr, &available, nullptr);
    std::string bytes(available, '\0');
    DWORD read = 0;
    if (available > 0) ReadFile(outputRead, bytes.data(), available, &read, nullptr);
    bytes.resize(read);
    return bytes;
  }
};

TEST(WinTerminal, RedirectedInputNeverWaitsAndEnds) {
  Pipes pipes;
  WinTerminal terminal({pipes.inputRead, pipes.outputWrite, false});
  EXPECT_FALSE(terminal.inputIsConsole());
  EXPECT_FALSE(terminal.outputIsConsole());
  EXPECT_FALSE(terminal.hasScreen());
  EXPECT_FALSE(terminal.inRawMode());
  EXPECT_EQ(terminal.inputHandle(), kNoInputHandle) << "a pipe is no handle to wait on";
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);

  pipes.send("ab");
  terminal.waitForInput(std::chrono::seconds(5));
  EXPECT_EQ(terminal.readByte(), 'a');
  EXPECT_EQ(terminal.readByte(), 'b');
  EXPECT_EQ(terminal.readByte(), Terminal::kNone);

  const auto start = std::chrono::steady_clock::now();
  terminal.waitForInput(std::chrono::milliseconds(100));
  // The 10 ms of slack allows for a timer that wakes slightly early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));

  CloseHandle(pipes.inputWrite);
  // Cleared so that the destructor does not close the handle a second time.
  pipes.inputWrite = nullptr;
  EXPECT_EQ(terminal.readByte(), Terminal::kExhausted);
  EXPECT_EQ(terminal.readByte(), Terminal::kExhausted);
}

TEST(WinTerminal, StandardOutputGetsTheBytesAsTheyAre) {
  Pipes pipes;
  WinTerminal terminal({pipes.inputRead, pipes.outputWrite, false});
  terminal.writeStandardOutput("\r\n*Break*\r\nñ\n");
  EXPECT_EQ(pipes.received(), "\r\n*Break*\r\nñ\n");
  terminal.writeScreen("nothing without a screen");
  terminal.restore();
  // The earlier received() drained the pipe, so this covers only writeScreen() and restore().
  EXPECT_EQ(pipes.received(), "");
  EXPECT_EQ(terminal.eraseCharacter(), 8);
}

}  // namespace
}  // namespace radview
