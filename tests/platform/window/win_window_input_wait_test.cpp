#include "platform/window_input_wait.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

namespace radview {
namespace {

using Clock = std::chrono::steady_clock;

// The console's input handle is waited on as any waitable handle is: an event stands in for it.
TEST(WinWindowInputWait, EndsForTheInputForAMessageOrAtTheTimeout) {
  ASSERT_TRUE(canWaitTogether(-1)) << "the thread's queue is always there";
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  const auto input = reinterpret_cast<InputHandle>(event);

  auto start = Clock::now();
  JointWait waited = waitForWindowOrInput(-1, input, 100);
  EXPECT_FALSE(waited.inputReady);
  EXPECT_FALSE(waited.failed);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(90)) << "the whole timeout";

  SetEvent(event);
  start = Clock::now();
  waited = waitForWindowOrInput(-1, input, 10'000);
  EXPECT_TRUE(waited.inputReady);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  ResetEvent(event);

  // A message in the thread's queue, as the window's events come, ends it too.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
  PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
  start = Clock::now();
  waited = waitForWindowOrInput(-1, input, 10'000);
  EXPECT_FALSE(waited.inputReady);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }

  // Without input only the queue is watched.
  waited = waitForWindowOrInput(-1, kNoInputHandle, 10);
  EXPECT_FALSE(waited.failed);
  CloseHandle(event);
  // A handle that is no longer valid would fail every wait: the caller waits some other way.
  waited = waitForWindowOrInput(-1, input, 10);
  EXPECT_TRUE(waited.inputTrouble);
}

}  // namespace
}  // namespace radview
