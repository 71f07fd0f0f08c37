/*
 * Passes input through the probe while it listens: what the probe hands back queues in kept_,
 * which readByte empties before anything newer. ask starts the probe, and later reads and waits
 * keep feeding it until it stops listening; from then on bytes come straight from the wrapped
 * terminal.
 */
#include "console/graphics_query_terminal.h"

#include <algorithm>
#include <string>

#include "console/clock.h"

namespace radview {
namespace {

using std::chrono::milliseconds;

// Rounds up, so that 0.4 ms left waits 1 ms instead of spinning on zero; a deadline already past
// gives 0.
milliseconds until(Clock::TimePoint deadline, Clock::TimePoint now) {
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(deadline - now));
}

}  // namespace

GraphicsQueryTerminal::GraphicsQueryTerminal(Terminal& terminal, Clock& clock)
    : terminal_(terminal), clock_(clock) {}

TerminalGraphics GraphicsQueryTerminal::ask() {
  if (probe_) return probe_->replies();
  if (!canAsk()) return {};
  terminal_.writeScreen(TerminalGraphicsProbe::query());
  probe_.emplace(clock_.now());
  for (;;) {
    readIntoProbe();
    if (probe_->complete()) break;
    // Not complete: the reply wait's end is the next deadline.
    terminal_.waitForInput(until(*probe_->deadline(), clock_.now()));
  }
  return probe_->replies();
}

// Needs probe_ to be set.
void GraphicsQueryTerminal::readIntoProbe() {
  std::string bytes;
  for (int byte = terminal_.readByte(); byte >= 0; byte = terminal_.readByte()) {
    bytes += static_cast<char>(byte);
  }
  const Clock::TimePoint now = clock_.now();
  if (bytes.empty()) {
    // An empty read still reports the time, so a deadline can pass without new input.
    probe_->expired(now);
  } else {
    probe_->feed(bytes, now);
  }
  for (const char c : probe_->takeInput()) kept_.push_back(static_cast<unsigned char>(c));
}

int GraphicsQueryTerminal::readByte() {
  // Noted before reading, because the read itself may end the listening; this call then returns
  // kNone if nothing was kept.
  const bool throughProbe = listening();
  if (throughProbe) readIntoProbe();
  if (!kept_.empty()) {
    const unsigned char byte = kept_.front();
    kept_.pop_front();
    return byte;
  }
  // Once the probe has stopped, it has passed on everything it read.
  return throughProbe ? kNone : terminal_.readByte();
}

void GraphicsQueryTerminal::waitForInput(milliseconds timeout) {
  if (!kept_.empty()) return;
  if (listening()) {
    if (const std::optional<Clock::TimePoint> deadline = probe_->deadline()) {
      timeout = std::min(timeout, until(*deadline, clock_.now()));
    }
  }
  terminal_.waitForInput(timeout);
}

void GraphicsQueryTerminal::restore() noexcept {
  try {
    while (listening()) {
      readIntoProbe();
      const std::optional<Clock::TimePoint> deadline = probe_->deadline();
      // The read may have ended the listening, and without a deadline nothing would bound the
      // wait.
      if (!listening() || !deadline) break;
      terminal_.waitForInput(until(*deadline, clock_.now()));
    }
  } catch (...) {
    // The terminal is restored all the same.
  }
  terminal_.restore();
}

InputHandle GraphicsQueryTerminal::inputHandle() const {
  if (!kept_.empty() || listening()) return kNoInputHandle;
  return terminal_.inputHandle();
}

}  // namespace radview
