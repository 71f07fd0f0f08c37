// The real window under X11 (Xvfb in CI): what it shows is read back from the X server and
// compared pixel for pixel with the picture; keys and the close request are sent from outside
// with xdotool and an X client message, as a user's would come.
#include "platform/sdl_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "raster/key_press.h"
#include "tests/support/picture_png.h"
#include "tests/support/pipe.h"

// Under LeakSanitizer: the system's D-Bus library, which SDL uses from the window's start, keeps
// some memory of its own to the end of the process.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace radview {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::Pipe;

bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

bool haveTool(const std::string& command) {
  return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, count);
    pclose(pipe);
  }
  return text;
}

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// A screenshot of one window, in 8-bit RGB.
struct Shot {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The window as the X server has it, through xwd and ImageMagick (by full path: another
// `convert` may come first on the PATH).
std::optional<Shot> readWindow(std::uint64_t id) {
  const std::string ppm =
      output("xwd -silent -id " + std::to_string(id) + " | /usr/bin/convert xwd:- -depth 8 ppm:-");
  // The header: P6, width, height, maximum, with # comments between, then one blank.
  std::size_t offset = 0;
  std::vector<std::string> fields;
  while (fields.size() < 4 && offset < ppm.size()) {
    if (ppm[offset] == '#') {
      offset = ppm.find('\n', offset);
      if (offset == std::string::npos) return std::nullopt;
    } else if (std::isspace(static_cast<unsigned char>(ppm[offset]))) {
      ++offset;
    } else {
      const std::size_t end = ppm.find_first_of(" \t\r\n#", offset);
      if (end == std::string::npos) return std::nullopt;
      fields.push_back(ppm.substr(offset, end - offset));
      offset = end;
    }
  }
  ++offset;
  if (fields.size() < 4 || fields[0] != "P6" || fields[3] != "255") return std::nullopt;
  const int width = std::atoi(fields[1].c_str()), height = std::atoi(fields[2].c_str());
  if (width <= 0 || height <= 0) return std::nullopt;
  Shot shot{width, height, {}};
  if (ppm.size() < offset + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  shot.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (std::size_t i = offset; i + 2 < ppm.size(); i += 3) {
    shot.pixels.push_back({static_cast<std::uint8_t>(ppm[i]), static_cast<std::uint8_t>(ppm[i + 1]),
                           static_cast<std::uint8_t>(ppm[i + 2])});
  }
  return shot;
}

// Empty when the window shows the picture as it should at its size: the whole factor that
// fits, centred, black around it; otherwise what differs.
std::string differences(const Shot& shot, const Picture& picture) {
  const PictureFrame frame = fitPicture(shot.width, shot.height);
  std::ostringstream report;
  long wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const int px = x - frame.left, py = y - frame.top;
      const bool inside = px >= 0 && py >= 0 && px < Picture::kWidth * frame.scale &&
                          py < Picture::kHeight * frame.scale;
      const Rgb want = inside ? kPalette[picture.at(px / frame.scale, py / frame.scale)] : Rgb{};
      const Rgb got = shot.at(x, y);
      if (got == want) continue;
      if (++wrong <= 5) {
        report << " (" << x << "," << y << ") is " << int{got.r} << "/" << int{got.g} << "/"
               << int{got.b} << " not " << int{want.r} << "/" << int{want.g} << "/" << int{want.b}
               << ";";
      }
    }
  }
  if (wrong == 0) return {};
  return std::to_string(wrong) + " of " + std::to_string(shot.width * shot.height) +
         " pixels differ in a " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
         " window at scale " + std::to_string(frame.scale) + ":" + report.str();
}

// All 16 colours in bands, one-pixel stripes and a one-pixel checkerboard (which any smoothing
// or an uneven scale would smear), and single pixels in the corners.
Picture testPicture() {
  Picture picture;
  for (int y = 0; y < Picture::kHeight; ++y) {
    for (int x = 0; x < Picture::kWidth; ++x) {
      std::uint8_t colour;
      if (y < 160) {
        colour = static_cast<std::uint8_t>(x / 40);
      } else if (y < 320) {
        colour = (y % 2 == 0) ? 15 : static_cast<std::uint8_t>(1 + x / 80);
      } else {
        colour = ((x + y) % 2 == 0) ? 0 : static_cast<std::uint8_t>((x / 40 + y / 40) % 16);
      }
      picture.set(x, y, colour);
    }
  }
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      picture.set(x, y, 0);
      picture.set(639 - x, y, 0);
      picture.set(x, 479 - y, 0);
      picture.set(639 - x, 479 - y, 0);
    }
  }
  picture.set(0, 0, 15);
  picture.set(639, 0, 12);
  picture.set(0, 479, 10);
  picture.set(639, 479, 9);
  return picture;
}

// Mesa's OpenGL under Xvfb keeps memory to the end of the process, in code that LeakSanitizer
// cannot unwind; SDL's own software renderer (with no OpenGL behind the window) is checked then.
void useRendererLeakSanitizerCanCheck() {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
#endif
#endif
}

// An X server of the test's own, so that windows of tests running side by side never cover
// each other (a covered window reads back with the other's pixels).
class PrivateXServer {
 public:
  PrivateXServer() {
    if (!haveTool("Xvfb")) return;
    // Xvfb picks a free display and writes its number to fd 3 once it takes connections; it
    // does not reset (and refuse connections for a moment) when its last client leaves. A
    // watchman stops it should this process end without the destructor: it looks for this
    // process in /proc, where a dead one not yet reaped shows as a zombie (Z), as a death
    // test's child does while its parent waits for the pipe that the server holds too.
    const std::string started = output(
        "Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>&1 >/dev/null 2>&1 &\n"
        "server=$!; echo $server\n"
        "(while state=$(cut -d' ' -f3 /proc/$PPID/stat) && [ \"$state\" != Z ]; do sleep 1; "
        "done; kill $server) >/dev/null 2>&1 &\n");
    std::istringstream lines(started);
    std::string number;
    lines >> pid_ >> number;
    if (pid_ <= 0) return;
    if (number.empty()) {
      stop();
      return;
    }
    const char* previous = std::getenv("DISPLAY");
    previous_ = previous != nullptr ? previous : "";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    running_ = true;
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() {
    if (running_) setenv("DISPLAY", previous_.c_str(), 1);
    stop();
  }
  bool running() const { return running_; }
  // Stops the server, as when it goes down under a client's feet.
  void stop() {
    if (pid_ > 0) run("kill " + std::to_string(pid_));
    pid_ = 0;
  }

 private:
  long pid_ = 0;
  bool running_ = false;
  std::string previous_;
};

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY is unset)";
    for (const char* tool : {"xwd", "/usr/bin/convert", "xdotool"}) {
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is missing";
    }
    server_.emplace();
    useRendererLeakSanitizerCanCheck();
    ASSERT_TRUE(display_.open());
    id_ = display_.nativeWindowId();
    ASSERT_NE(id_, 0u) << "not an X11 window";
    place();
  }
  // Where the largest size tried fits on the screen; on a shared display, clear of other
  // programs' windows, which X puts at the top left.
  void place() {
    if (server_->running()) {
      SDL_SetWindowPosition(display_.sdlWindow(), 0, 0);
    } else {
      SDL_SetWindowPosition(display_.sdlWindow(), 320, 40);
    }
  }
  void TearDown() override {
    display_.close();
    server_.reset();
  }

  std::optional<PrivateXServer> server_;

  // Lets the window answer its events for a while, collecting what it hands out.
  std::vector<WindowEvent> pump(std::chrono::milliseconds duration) {
    std::vector<WindowEvent> events;
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
      display_.waitForEvent(20ms);
      while (auto event = display_.pollEvent()) events.push_back(*event);
    }
    return events;
  }

  // Waits until the window shows `picture` or a few seconds pass; the last difference otherwise.
  std::string waitToShow(const Picture& picture, int width, int height) {
    std::string last = "no screenshot";
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
      pump(50ms);
      const auto shot = readWindow(id_);
      if (!shot) continue;
      if (shot->width != width || shot->height != height) {
        last =
            "the window is " + std::to_string(shot->width) + " x " + std::to_string(shot->height);
        continue;
      }
      last = differences(*shot, picture);
      if (last.empty()) return {};
    }
    testing::writePicturePng(picture, testing::failurePicturePath("window_expected.png"));
    return last;
  }

  void resizeFromOutside(int width, int height) {
    ASSERT_TRUE(run("xdotool windowsize " + std::to_string(id_) + " " + std::to_string(width) +
                    " " + std::to_string(height)));
  }

  // Keys sent to the window, and what the program gets from them; a final z marks the end.
  std::vector<WindowEvent> keysFor(const std::string& xdotoolKeys) {
    EXPECT_TRUE(run("xdotool key --window " + std::to_string(id_) + " " + xdotoolKeys + " z"));
    std::vector<WindowEvent> events;
    const auto end = Clock::now() + 5s;
    while (Clock::now() < end) {
      display_.waitForEvent(50ms);
      while (auto event = display_.pollEvent()) {
        if (event->kind == WindowEvent::Kind::Key && event->key == "z") return events;
        events.push_back(*event);
      }
    }
    ADD_FAILURE() << "the closing z never came";
    return events;
  }

  SdlDisplay display_;
  std::uint64_t id_ = 0;
};

TEST_F(SdlDisplayTest, OpensBlackWithA640By480ClientArea) {
  EXPECT_TRUE(display_.isOpen());
  EXPECT_EQ(waitToShow(Picture{}, 640, 480), "");
  EXPECT_EQ(output("xdotool getwindowname " + std::to_string(id_)), "radview\n");
}

TEST_F(SdlDisplayTest, ShowsThePicturePixelForPixelAtScaleOne) {
  const Picture picture = testPicture();
  display_.present(picture);
  EXPECT_EQ(waitToShow(picture, 640, 480), "");
}

TEST_F(SdlDisplayTest, ScalesByWholeFactorsAndLetterboxesWhenResized) {
  const Picture picture = testPicture();
  display_.present(picture);
  ASSERT_EQ(waitToShow(picture, 640, 480), "");

  struct Size {
    int width, height;
  };
  // Scale 2 exactly, scale 1 with black bands, scale 2 with bands on two sides, back to 1.
  for (const Size size : {Size{1280, 960}, Size{1000, 700}, Size{1279, 1000}, Size{640, 480}}) {
    resizeFromOutside(size.width, size.height);
    EXPECT_EQ(waitToShow(picture, size.width, size.height), "")
        << "at " << size.width << " x " << size.height;
  }
}

TEST_F(SdlDisplayTest, RepaintsTheKeptPictureWhenExposed) {
  Picture picture = testPicture();
  display_.present(picture);
  ASSERT_EQ(waitToShow(picture, 640, 480), "");
  const Picture presented = picture;
  picture.fill(4);  // the window keeps its own copy

  // Unmapping loses the window's contents (Xvfb keeps no backing store); mapping exposes it.
  ASSERT_TRUE(run("xdotool windowunmap --sync " + std::to_string(id_)));
  ASSERT_TRUE(run("xdotool windowmap --sync " + std::to_string(id_)));
  EXPECT_EQ(waitToShow(presented, 640, 480), "");
}

TEST_F(SdlDisplayTest, KeysFromTheWindowArriveAsPcKeys) {
  const Picture picture = testPicture();
  display_.present(picture);
  pump(100ms);

  struct Row {
    const char* keys;  // in xdotool's names
    std::vector<KeyPress> expected;
  };
  const std::vector<Row> rows = {
      {"Left", {extendedKey(75)}},
      {"Right Up Down", {extendedKey(77), extendedKey(72), extendedKey(80)}},
      {"a shift+a", {"a", "A"}},
      {"Return Escape BackSpace Tab", {plainKey(13), plainKey(27), plainKey(8), plainKey(9)}},
      {"ctrl+c ctrl+t", {plainKey(3), plainKey(20)}},
      {"shift+Tab", {extendedKey(15)}},
      {"F1 F10 F12 shift+F1 alt+F4",
       {extendedKey(59), extendedKey(68), extendedKey(134), extendedKey(84), extendedKey(107)}},
      {"alt+x alt+1", {extendedKey(45), extendedKey(120)}},
      {"Home End Prior Next Insert Delete",
       {extendedKey(71), extendedKey(79), extendedKey(73), extendedKey(81), extendedKey(82),
        extendedKey(83)}},
      {"ctrl+Left ctrl+Home", {extendedKey(115), extendedKey(119)}},
      {"KP_Home KP_Left", {extendedKey(71), extendedKey(75)}},
      // Discarded: no key at all, and nothing left over for later.
      {"ctrl+Up alt+Left KP_Begin", {}},
      {"1 equal", {"1", "="}},
  };
  for (const auto& row : rows) {
    std::vector<KeyPress> got;
    for (const auto& event : keysFor(row.keys)) {
      got.push_back(event.kind == WindowEvent::Kind::Key ? event.key : "<not a key>");
    }
    EXPECT_EQ(got, row.expected) << "keys " << row.keys;
  }
}

// The mouse's events from outside, as a user's hand gives them, and what the program gets: the
// picture's own pixels through the scale and the border, only while they are asked for.
TEST_F(SdlDisplayTest, TheMouseComesInThePicturesPixelsOnlyWhenAskedFor) {
  const std::string id = std::to_string(id_);
  auto pointersFor = [&](const std::string& actions) {
    std::vector<PointerEvent> pointers;
    keysFor("");  // what came before
    EXPECT_TRUE(run("xdotool " + actions));
    for (const WindowEvent& event : keysFor("")) {
      if (event.kind == WindowEvent::Kind::Pointer) pointers.push_back(event.pointer);
    }
    return pointers;
  };
  const std::string drag = "mousemove --window " + id + " 100 50 mousedown 1 mousemove --window " +
                           id + " 110 60 mousemove --window " + id +
                           " 120 60 mouseup 1 mousemove --window " + id +
                           " 300 300 click 4 click 5";
  EXPECT_TRUE(pointersFor(drag).empty()) << "not asked for";

  display_.reportPointer(true);
  using Action = PointerEvent::Action;
  const std::vector<PointerEvent> expected = {
      {Action::Press, 100, 50, 0},   {Action::Drag, 110, 60, 0}, {Action::Drag, 120, 60, 0},
      {Action::Release, 120, 60, 0}, {Action::Wheel, 0, 0, 1},   {Action::Wheel, 0, 0, -1},
  };
  EXPECT_EQ(pointersFor(drag), expected);

  // At scale 2 with a band of 20 pixels above and below, window pixel (201, 121) is the
  // picture's (100, 50).
  resizeFromOutside(1280, 1000);
  pump(300ms);
  const std::vector<PointerEvent> scaled =
      pointersFor("mousemove --window " + id + " 201 121 mousedown 1 mousemove --window " + id +
                  " 0 0 mouseup 1");
  const std::vector<PointerEvent> expectedScaled = {
      {Action::Press, 100, 50, 0}, {Action::Drag, 0, -10, 0}, {Action::Release, 0, -10, 0}};
  EXPECT_EQ(scaled, expectedScaled);

  display_.reportPointer(false);
  EXPECT_TRUE(pointersFor(drag).empty()) << "no longer asked for";
}

TEST_F(SdlDisplayTest, CtrlPauseIsABreak) {
  const auto events = keysFor("ctrl+Pause");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, WindowEvent::Kind::Break);
}

TEST_F(SdlDisplayTest, ClosingTheWindowGivesClose) {
  const std::string script =
      std::string(RADVIEW_SOURCE_DIR) + "/tests/platform/window/close_window.py";
  if (!haveTool("python3")) GTEST_SKIP() << "python3 is missing";
  pump(100ms);
  ASSERT_TRUE(run("python3 " + script + " " + std::to_string(id_)));
  bool closed = false;
  const auto end = Clock::now() + 5s;
  while (!closed && Clock::now() < end) {
    display_.waitForEvent(50ms);
    while (auto event = display_.pollEvent()) closed |= event->kind == WindowEvent::Kind::Close;
  }
  EXPECT_TRUE(closed);
}

TEST_F(SdlDisplayTest, WaitForEventReturnsWhenAKeyComesAndKeepsIt) {
  pump(100ms);
  ASSERT_TRUE(run("xdotool key --window " + std::to_string(id_) + " q"));
  const auto start = Clock::now();
  std::optional<WindowEvent> event;
  while (!event && Clock::now() - start < 5s) {
    display_.waitForEvent(10s);
    event = display_.pollEvent();
  }
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->key, "q");
  EXPECT_LT(Clock::now() - start, 5s);
}

// Xlib would end the whole process on the errors that follow, leaving the terminal raw.
TEST_F(SdlDisplayTest, AWindowDestroyedFromOutsideGivesCloseOnce) {
  pump(100ms);
  ASSERT_TRUE(run("xdotool windowclose " + std::to_string(id_)));
  std::vector<WindowEvent> events;
  const auto end = Clock::now() + 5s;
  while (events.empty() && Clock::now() < end) {
    display_.waitForEvent(20ms);
    while (auto event = display_.pollEvent()) events.push_back(*event);
  }
  display_.present(testPicture());  // harmless now
  for (const auto& event : pump(200ms)) events.push_back(event);
  ASSERT_EQ(events.size(), 1u) << "a caller that empties the queue must get to its end";
  EXPECT_EQ(events[0].kind, WindowEvent::Kind::Close);

  display_.close();
  ASSERT_TRUE(display_.open()) << "the connection is still good";
  id_ = display_.nativeWindowId();
  place();
  EXPECT_EQ(waitToShow(Picture{}, 640, 480), "");
}

// Runs in a child process: the broken connection stays with the process. The waits are those
// of a key wait: on the window alone, or on the window and an input together while that can be.
void loseTheServer(PrivateXServer& server, SdlDisplay& display, bool withInput) {
  Pipe input;
  server.stop();
  int closes = 0;
  const auto end = Clock::now() + 2s;
  while (Clock::now() < end) {
    if (!withInput || !display.waitForEventOrInput(input.read, 500ms)) display.waitForEvent(20ms);
    while (auto event = display.pollEvent()) closes += event->kind == WindowEvent::Kind::Close;
  }
  if (closes != 1) {
    std::fprintf(stderr, "%d closes\n", closes);
    std::exit(1);
  }
  display.present(testPicture());
  display.close();
  if (display.open()) {
    std::fprintf(stderr, "opened again on a dead connection\n");
    std::exit(2);
  }
  std::exit(0);
}

TEST_F(SdlDisplayTest, AServerThatGoesAwayGivesCloseAndAQuietEnd) {
  if (!server_->running()) GTEST_SKIP() << "needs an X server of its own to stop";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  pump(100ms);
  EXPECT_EXIT(loseTheServer(*server_, display_, false), ::testing::ExitedWithCode(0), "");
}

TEST_F(SdlDisplayTest, AServerThatGoesAwayDuringAWaitWithAnInputGivesCloseAndAQuietEnd) {
  if (!server_->running()) GTEST_SKIP() << "needs an X server of its own to stop";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  pump(100ms);
  EXPECT_EXIT(loseTheServer(*server_, display_, true), ::testing::ExitedWithCode(0), "");
}

// An early return would turn the caller's wait for a key into a busy loop.
TEST_F(SdlDisplayTest, WaitForEventSleepsTheWholeTimeoutWhenNothingComes) {
  pump(200ms);
  for (const auto timeout : {1ms, 5ms, 30ms}) {
    const auto start = Clock::now();
    display_.waitForEvent(timeout);
    EXPECT_GE(Clock::now() - start, timeout) << timeout.count() << " ms";
  }
  display_.close();
  const auto start = Clock::now();
  display_.waitForEvent(5ms);
  EXPECT_GE(Clock::now() - start, 5ms) << "without a window";
}

// Each of these comes while the wait sleeps, and ends it at once; the event is kept for the
// poll that follows. The window is destroyed last, and after its Close the wait declines.
TEST_F(SdlDisplayTest, AWaitWithAnInputEndsForEachWindowEventAndKeepsIt) {
  const std::string id = std::to_string(id_);
  const std::string closeScript =
      "python3 " + std::string(RADVIEW_SOURCE_DIR) + "/tests/platform/window/close_window.py " + id;
  struct Row {
    std::string action;
    WindowEvent::Kind kind;
    KeyPress key;
  };
  std::vector<Row> rows = {
      {"xdotool key --window " + id + " q", WindowEvent::Kind::Key, "q"},
      {"xdotool key --window " + id + " Left", WindowEvent::Kind::Key, extendedKey(scan::kLeft)},
      {"xdotool key --window " + id + " ctrl+Pause", WindowEvent::Kind::Break, {}},
  };
  if (haveTool("python3")) rows.push_back({closeScript, WindowEvent::Kind::Close, {}});
  rows.push_back({"xdotool windowclose " + id, WindowEvent::Kind::Close, {}});
  Pipe input;
  pump(100ms);
  for (const Row& row : rows) {
    ASSERT_TRUE(run("(sleep 0.2; " + row.action + ") >/dev/null 2>&1 &"));
    const auto start = Clock::now();
    std::optional<WindowEvent> event;
    // Window events that give the program nothing (focus, key releases) do not end the wait.
    while (!event && Clock::now() - start < 5s) {
      EXPECT_TRUE(display_.waitForEventOrInput(input.read, 10s)) << row.action;
      event = display_.pollEvent();
    }
    EXPECT_LT(Clock::now() - start, 5s) << row.action;
    ASSERT_TRUE(event.has_value()) << row.action;
    EXPECT_EQ(event->kind, row.kind) << row.action;
    EXPECT_EQ(event->key, row.key) << row.action;
    while (display_.pollEvent()) {
      // The close button also asks SDL to quit, which is one more Close.
    }
  }
  const auto start = Clock::now();
  EXPECT_FALSE(display_.waitForEventOrInput(input.read, 10s)) << "after the lost window's Close";
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(SdlDisplayTest, AWaitWithAnInputEndsWhenTheInputHasABytePromptly) {
  pump(100ms);
  Pipe input;
  ASSERT_EQ(::write(input.write, "x", 1), 1);
  auto start = Clock::now();
  EXPECT_TRUE(display_.waitForEventOrInput(input.read, 10s)) << "a byte already there";
  EXPECT_LT(Clock::now() - start, 1s);
  char byte;
  ASSERT_EQ(::read(input.read, &byte, 1), 1);

  std::thread typist([&] {
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(::write(input.write, "y", 1), 1);
  });
  start = Clock::now();
  EXPECT_TRUE(display_.waitForEventOrInput(input.read, 10s)) << "a byte that comes later";
  const auto waited = Clock::now() - start;
  typist.join();
  EXPECT_GE(waited, 150ms);
  EXPECT_LT(waited, 5s);
  EXPECT_FALSE(display_.pollEvent().has_value());
}

// An early return would turn the caller's wait for a key into a busy loop.
TEST_F(SdlDisplayTest, AWaitWithAnInputSleepsTheWholeTimeoutWhenNothingComes) {
  pump(200ms);
  Pipe input;
  for (const auto timeout : {1ms, 30ms, 300ms}) {
    const auto start = Clock::now();
    EXPECT_TRUE(display_.waitForEventOrInput(input.read, timeout));
    EXPECT_GE(Clock::now() - start, timeout) << timeout.count() << " ms";
  }
  display_.close();
  EXPECT_FALSE(display_.waitForEventOrInput(input.read, 10s)) << "without a window";
}

// The input's end (or a terminal hung up) polls ready for ever: no wait can be built on it.
TEST_F(SdlDisplayTest, AWaitWithAnInputThatHasEndedDeclines) {
  pump(100ms);
  Pipe input;
  input.closeWrite();
  const auto start = Clock::now();
  EXPECT_FALSE(display_.waitForEventOrInput(input.read, 10s));
  EXPECT_LT(Clock::now() - start, 1s);
}

// Expose and resize are answered inside the wait, which goes on: they are no key.
TEST_F(SdlDisplayTest, AWaitWithAnInputRepaintsWhenExposedAndSleepsOn) {
  const Picture picture = testPicture();
  display_.present(picture);
  ASSERT_EQ(waitToShow(picture, 640, 480), "");
  ASSERT_TRUE(run("xdotool windowunmap --sync " + std::to_string(id_)));
  ASSERT_TRUE(run("xdotool windowmap --sync " + std::to_string(id_)));
  Pipe input;
  const auto start = Clock::now();
  EXPECT_TRUE(display_.waitForEventOrInput(input.read, 500ms));
  EXPECT_GE(Clock::now() - start, 500ms);
  // Read back without letting the window answer anything more.
  std::string last = "no screenshot";
  for (int attempt = 0; attempt < 3 && !last.empty(); ++attempt) {
    if (const auto shot = readWindow(id_)) last = differences(*shot, picture);
  }
  EXPECT_EQ(last, "");
}

TEST_F(SdlDisplayTest, ClosesTwiceAndOpensAgain) {
  display_.close();
  EXPECT_FALSE(display_.isOpen());
  display_.close();
  EXPECT_FALSE(display_.pollEvent().has_value());
  display_.present(testPicture());  // ignored without a window
  ASSERT_TRUE(display_.open());
  id_ = display_.nativeWindowId();
  place();
  EXPECT_EQ(waitToShow(Picture{}, 640, 480), "");
}

// The names the window manager reads: _NET_WM_NAME in UTF-8, WM_NAME in ASCII.
TEST_F(SdlDisplayTest, TheTitleIsTheOneSetBeforeOrAfterOpening) {
  if (!haveTool("xprop")) GTEST_SKIP() << "xprop is missing";
  const auto names = [&] {
    return output("xprop -id " + std::to_string(display_.nativeWindowId()) +
                  " _NET_WM_NAME WM_NAME 2>/dev/null");
  };
  EXPECT_EQ(names(), "_NET_WM_NAME(UTF8_STRING) = \"radview\"\nWM_NAME(STRING) = \"radview\"\n");
  display_.setTitle("radview \u2014 yagi5.out \u2014 2/3, 14.100 MHz");
  EXPECT_EQ(names(),
            "_NET_WM_NAME(UTF8_STRING) = \"radview \u2014 yagi5.out \u2014 2/3, 14.100 MHz\"\n"
            "WM_NAME(STRING) = \"radview - yagi5.out - 2/3, 14.100 MHz\"\n");
  display_.close();
  display_.setTitle("radview \u2014 dipole.out");
  ASSERT_TRUE(display_.open());
  EXPECT_EQ(names(),
            "_NET_WM_NAME(UTF8_STRING) = \"radview \u2014 dipole.out\"\n"
            "WM_NAME(STRING) = \"radview - dipole.out\"\n");
}

// Runs in a child process of its own, without a display: the first attempt must fail cleanly,
// with nothing of SDL left running, and a later one, with the display back, must work.
void openWithoutDisplay() {
  const char* saved = std::getenv("DISPLAY");
  const std::string display = saved != nullptr ? saved : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("XDG_RUNTIME_DIR");  // where libwayland would complain about it
  useRendererLeakSanitizerCanCheck();
  SdlDisplay window;
  if (window.open()) {
    std::fprintf(stderr, "opened without a display, on %s\n", SDL_GetCurrentVideoDriver());
    std::exit(1);
  }
  if (window.isOpen() || SDL_WasInit(SDL_INIT_EVERYTHING) != 0) {
    std::fprintf(stderr, "left SDL half open\n");
    std::exit(2);
  }
  window.close();
  if (window.open()) std::exit(3);
  if (!display.empty()) {
    setenv("DISPLAY", display.c_str(), 1);
    if (!window.open() || !window.isOpen()) {
      std::fprintf(stderr, "could not open once the display was back\n");
      std::exit(4);
    }
    window.close();
  }
  std::exit(0);
}

TEST(SdlDisplayWithoutDisplayTest, OpenFailsCleanlyAndCanBeTriedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Silent, too (the pattern matches only an empty output): the terminal shows the dialogue.
  EXPECT_EXIT(openWithoutDisplay(), ::testing::ExitedWithCode(0), "^$");
}

// Runs in a child process of its own: a video driver without a connection to wait on.
void waitWithAnInputOnTheDummyDriver() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlDisplay window;
  if (!window.open()) {
    std::fprintf(stderr, "no window on the dummy driver\n");
    std::exit(1);
  }
  Pipe input;
  if (window.waitForEventOrInput(input.read, 10ms)) std::exit(2);
  window.close();
  std::exit(0);
}

TEST(SdlDisplayWithoutX11Test, AWaitWithAnInputDeclinesWithoutTheWindowSystemsDescriptor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(waitWithAnInputOnTheDummyDriver(), ::testing::ExitedWithCode(0), "");
}

TEST(SdlDisplayFrameTest, LargestWholeScaleCentred) {
  struct Row {
    int width, height;
    PictureFrame expected;
  };
  const Row rows[] = {
      {640, 480, {1, 0, 0}},
      {1280, 960, {2, 0, 0}},
      {1000, 700, {1, 180, 110}},
      {1279, 959, {1, 319, 239}},
      {1920, 1080, {2, 320, 60}},
      {2560, 1440, {3, 320, 0}},
      {1920, 481, {1, 640, 0}},
      {3840, 2160, {4, 640, 120}},
      // Smaller than the picture (a window manager may not honour the minimum size): cut evenly.
      {600, 400, {1, -20, -40}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fitPicture(row.width, row.height), row.expected) << row.width << " x " << row.height;
  }
}

}  // namespace
}  // namespace radview
