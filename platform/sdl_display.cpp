#include "platform/sdl_display.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "platform/window_display.h"
#include "platform/window_input_wait.h"
#include "runtime/printable_text.h"

namespace radview {
namespace {

constexpr int kWidth = Picture::kWidth;
constexpr int kHeight = Picture::kHeight;

std::uint32_t argb(Rgb colour) {
  return 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) |
         std::uint32_t{colour.b};
}

// SDL keeps some state (hints, the event queue) beyond its subsystems; it goes when no part of the
// program uses SDL any more.
void quitIfUnused() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// SDL's drivers that render into memory only.
bool isMemoryOnlyDriver(std::string_view name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL tries Wayland even without a Wayland display, and libwayland then prints a complaint onto
// the dialogue's terminal; it also falls back on drivers that render into memory only. Unless the
// user names drivers (SDL_VIDEODRIVER), only those that can show a window on the current display
// are tried, in SDL's order.
void chooseVideoDrivers() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;
  const bool wayland = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (isMemoryOnlyDriver(name)) continue;
    if (name == "wayland" && !wayland) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Should SDL still end up on a memory-only driver, that counts as no window, unless the user
// asked for it (SDL_VIDEODRIVER), as tests do.
bool showsOnAScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (!isMemoryOnlyDriver(driver)) return true;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted != nullptr && SDL_strcasestr(wanted, driver) != nullptr;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib ends the process (exit code 1, the terminal left raw) on any protocol error, such as the
// one that follows when the window is destroyed from outside, and when the connection to the X
// server breaks. Both mean that the window is gone, which the program takes as a close. SDL
// loads Xlib itself, so its functions are looked up rather than linked.
namespace x11 {

using XDisplay = ::Display;  // not the program's own Display

using ErrorHandler = int (*)(XDisplay*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using IoErrorHandler = int (*)(XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using ExitHandler = void (*)(XDisplay*, void*);
using SetExitHandler = void (*)(XDisplay*, ExitHandler, void*);
using Sync = int (*)(XDisplay*, Bool);

XDisplay* display = nullptr;
Window watched = 0;
bool gone = false;    // the window, or the whole connection
bool broken = false;  // the connection: from now on every call into Xlib is a hazard
Sync sync = nullptr;

int onError(XDisplay*, XErrorEvent* error) {
  if (error->resourceid == watched) gone = true;
  return 0;
}

int onConnectionLost(XDisplay*) {
  gone = true;
  broken = true;
  return 0;
}

void onExit(XDisplay*, void*) {}

template <typename Function>
Function lookUp(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

void guard(SDL_Window* window) {
  gone = false;
  watched = 0;
  display = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;
  if (auto setErrorHandler = lookUp<SetErrorHandler>(library, "XSetErrorHandler")) {
    setErrorHandler(onError);
  }
  // Since libX11 1.7 the end of a broken connection can be stopped; older ones still end the
  // process.
  auto setExitHandler = lookUp<SetExitHandler>(library, "XSetIOErrorExitHandler");
  auto setIoErrorHandler = lookUp<SetIoErrorHandler>(library, "XSetIOErrorHandler");
  if (setExitHandler != nullptr && setIoErrorHandler != nullptr) {
    setIoErrorHandler(onConnectionLost);
    setExitHandler(info.info.x11.display, onExit, nullptr);
  }
  sync = lookUp<Sync>(library, "XSync");
  display = info.info.x11.display;
  watched = info.info.x11.window;
  dlclose(library);  // SDL keeps it loaded
}

// Installs the error handler before SDL starts its video: SDL keeps the handler it finds then
// and puts it back when the video ends, right before it closes its connections, and errors of
// requests still in flight (SDL's own requests on the window it has just destroyed) would
// otherwise reach Xlib's default handler there, which ends the process.
void installBeforeVideo() {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
  if (library == nullptr) return;
  if (auto setErrorHandler = lookUp<SetErrorHandler>(library, "XSetErrorHandler")) {
    setErrorHandler(onError);
  }
  // Left loaded, so that the handler set in it is still there when SDL loads the library.
}

// Returns the descriptor of the connection that the window's events come in on; -1 when the
// window is not on X11.
int connectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

// The window system's own events: the destruction of the window from outside.
void watch(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11 || watched == 0) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == watched) gone = true;
}

// Returns the window's title as the window managers read it. SDL converts a title to the C
// library's locale before it sets either property; in the "C" locale a character beyond ASCII fails
// that conversion, which leaves _NET_WM_NAME (the UTF-8 name that managers show) as it was, WM_NAME
// in mojibake, and the converted text unfreed. So SDL is given the title in ASCII (every
// character beyond it as '-'), which is also WM_NAME's, and _NET_WM_NAME is set here to the
// UTF-8 text.
std::string asciiTitle(const std::string& utf8) {
  return asciiText(utf8, '-');
}

void setTitle(SDL_Window* window, const std::string& utf8) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;
  using InternAtom = Atom (*)(XDisplay*, const char*, Bool);
  using ChangeProperty =
      int (*)(XDisplay*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(XDisplay*);
  auto internAtom = lookUp<InternAtom>(library, "XInternAtom");
  auto changeProperty = lookUp<ChangeProperty>(library, "XChangeProperty");
  auto flush = lookUp<Flush>(library, "XFlush");
  if (internAtom != nullptr && changeProperty != nullptr && flush != nullptr) {
    XDisplay* const connection = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    const Atom utf8String = internAtom(connection, "UTF8_STRING", False);
    const Atom netName = internAtom(connection, "_NET_WM_NAME", False);
    changeProperty(connection, xwindow, netName, utf8String, 8, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(utf8.data()),
                   static_cast<int>(utf8.size()));
    flush(connection);
  }
  dlclose(library);
}

// Collects the errors that destroying a lost window brings, before SDL hands error handling back
// to Xlib's default.
void settle() {
  if (sync != nullptr && display != nullptr) sync(display, False);
  display = nullptr;
  watched = 0;
}

}  // namespace x11
#endif

// True when the connection to the window system broke: nothing of SDL's video can be used or
// even taken down any more.
bool connectionBroken() {
#if defined(SDL_VIDEO_DRIVER_X11)
  return x11::broken;
#else
  return false;
#endif
}

// True when the window system took the window away.
bool windowLost() {
#if defined(SDL_VIDEO_DRIVER_X11)
  return x11::gone;
#else
  return false;
#endif
}

}  // namespace

PictureFrame fitPicture(int drawableWidth, int drawableHeight) {
  const int scale = std::max(1, std::min(drawableWidth / kWidth, drawableHeight / kHeight));
  return {scale, (drawableWidth - kWidth * scale) / 2, (drawableHeight - kHeight * scale) / 2};
}

std::unique_ptr<Display> makeWindowDisplay() {
  return std::make_unique<SdlDisplay>();
}

SdlDisplay::~SdlDisplay() {
  close();
}

void SdlDisplay::setTitle(std::string_view title) {
  title_ = title;
  if (window_ == nullptr) return;
  SDL_SetWindowTitle(window_, titleForSdl().c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::setTitle(window_, title_);
#endif
}

std::string SdlDisplay::titleForSdl() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") return x11::asciiTitle(title_);
#endif
  return title_;
}

bool SdlDisplay::open() {
  if (isOpen()) return true;
  if (connectionBroken()) return false;  // SDL still holds the dead connection
  // The program answers Ctrl-C and the terminal's signals itself; SDL would turn them into a
  // quit event. SDL_Quit forgets hints, so they are set anew on every opening.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef _WIN32
  // The program has its own main, not SDL's.
  SDL_SetMainReady();
#endif
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // SDL's software renderer, into the window through the window system's own images rather
  // than OpenGL: no graphics driver is loaded, so none writes its shader cache into the user's
  // cache folder (Mesa's keeps about 200 kB there), and the window opens sooner (under Xvfb in
  // a third of the time). SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the
  // environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  chooseVideoDrivers();
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::installBeforeVideo();
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    quitIfUnused();
    return false;
  }
  videoStarted_ = true;
  if (!showsOnAScreen()) {
    close();
    return false;
  }

  window_ =
      SDL_CreateWindow(titleForSdl().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       kWidth, kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr || !createTexture()) {
    close();
    return false;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::guard(window_);  // an OpenGL renderer makes a window of its own: watch that one
  x11::setTitle(window_, title_);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  connection_ = x11::connectionOf(window_);
#endif
  SDL_SetWindowMinimumSize(window_, kWidth, kHeight);
  SDL_StartTextInput();
  shown_.reset();
  redrawWanted_ = false;
  keys_ = SdlKeyMapper{};
  waiting_.clear();
  lossReported_ = false;
  draw();  // black until the first picture, rather than whatever the window system leaves
  return true;
}

bool SdlDisplay::createTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kWidth, kHeight);
  return texture_ != nullptr;
}

void SdlDisplay::close() {
  if (connectionBroken()) {
    // Taking the window down would talk to a server that is gone (and Xlib ends the process
    // then); its memory goes with the process, which is ending anyway.
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
  }
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
#if defined(SDL_VIDEO_DRIVER_X11)
    x11::settle();
#endif
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  connection_ = -1;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    quitIfUnused();
    videoStarted_ = false;
  }
  shown_.reset();
  waiting_.clear();
}

void SdlDisplay::present(const Picture& picture) {
  if (!isOpen()) return;
  shown_ = picture;
  draw();
}

void SdlDisplay::draw() {
  redrawWanted_ = false;
  if (renderer_ == nullptr || windowLost()) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      const std::uint8_t* source = shown_->data();
      for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < kWidth; ++x) row[x] = argb(kPalette[*source++ & 15]);
      }
      SDL_UnlockTexture(texture_);
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const PictureFrame frame = fitPicture(width, height);
    const SDL_Rect target{frame.left, frame.top, kWidth * frame.scale, kHeight * frame.scale};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

std::optional<WindowEvent> SdlDisplay::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return WindowEvent{WindowEvent::Kind::Close, {}};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return WindowEvent{WindowEvent::Kind::Close, {}};
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          redrawWanted_ = true;
          break;
        default:
          break;
      }
      return std::nullopt;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures.
      createTexture();
      redrawWanted_ = true;
      return std::nullopt;
    case SDL_RENDER_TARGETS_RESET:
      redrawWanted_ = true;
      return std::nullopt;
    case SDL_SYSWMEVENT:
#if defined(SDL_VIDEO_DRIVER_X11)
      if (event.syswm.msg != nullptr) x11::watch(*event.syswm.msg);
#endif
      return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!pointerWanted_ || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return pointerAt(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Action::Press
                                                         : PointerEvent::Action::Release,
                       event.button.x, event.button.y);
    case SDL_MOUSEMOTION:
      if (!pointerWanted_ || (event.motion.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
      return pointerAt(PointerEvent::Action::Drag, event.motion.x, event.motion.y);
    case SDL_MOUSEWHEEL: {
      if (!pointerWanted_ || event.wheel.y == 0) return std::nullopt;
      const int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return pointerAt(PointerEvent::Action::Wheel, 0, 0, notches);
    }
    case SDL_KEYDOWN:
      return keys_.keyDown(event.key.keysym.sym, event.key.keysym.scancode, event.key.keysym.mod);
    case SDL_TEXTINPUT: {
      auto keys = keys_.textInput(event.text.text);
      if (keys.empty()) return std::nullopt;
      waiting_.insert(waiting_.end(), keys.begin() + 1, keys.end());
      return keys.front();
    }
    default:
      return std::nullopt;
  }
}

WindowEvent SdlDisplay::pointerAt(PointerEvent::Action action, int x, int y, int wheel) const {
  // Window points to drawable pixels (they differ on high-density screens), then to the
  // picture's pixels through the scale and the black border.
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (windowWidth <= 0 || windowHeight <= 0 || width <= 0 || height <= 0) {
    windowWidth = width = kWidth;
    windowHeight = height = kHeight;
  }
  const PictureFrame frame = fitPicture(width, height);
  auto toPicture = [&](int point, int drawable, int window, int offset) {
    const long long pixel = static_cast<long long>(point) * drawable / window - offset;
    // Rounded down, also left of and above the picture.
    return static_cast<int>(pixel >= 0 ? pixel / frame.scale
                                       : -((-pixel + frame.scale - 1) / frame.scale));
  };
  PointerEvent pointer{action, toPicture(x, width, windowWidth, frame.left),
                       toPicture(y, height, windowHeight, frame.top), wheel};
  return WindowEvent(pointer);
}

std::optional<WindowEvent> SdlDisplay::pollEvent() {
  if (!isOpen()) return std::nullopt;
  if (windowLost()) {
    // Once, like a close from the user: a caller that empties the queue must get to the end.
    if (lossReported_) return std::nullopt;
    lossReported_ = true;
    return WindowEvent{WindowEvent::Kind::Close, {}};
  }
  std::optional<WindowEvent> result;
  if (!waiting_.empty()) {
    result = waiting_.front();
    waiting_.pop_front();
  }
  SDL_Event event;
  while (!result && SDL_PollEvent(&event) != 0) result = handle(event);
  if (redrawWanted_ && isOpen()) draw();
  return result;
}

void SdlDisplay::waitForEvent(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  if (!isOpen() || (windowLost() && lossReported_)) {
    std::this_thread::sleep_for(timeout);
    return;
  }
  const auto deadline = Clock::now() + timeout;
  while (waiting_.empty() && !windowLost()) {
    // Rounded up: a wait cut short to 0 ms would turn the caller's loop into a busy one.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // Leaves the event queued when it comes. SDL counts whole milliseconds and may wake a little
    // early, so the deadline is checked again.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(left, 1 << 30))) == 0) {
      continue;
    }
    SDL_Event event;
    // Expose, resize and keys that make nothing are dealt with here and the wait goes on.
    while (waiting_.empty() && SDL_PollEvent(&event) != 0) {
      if (auto result = handle(event)) waiting_.push_front(*result);
    }
    if (redrawWanted_) draw();
  }
}

bool SdlDisplay::waitForEventOrInput(InputHandle input, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  if (!isOpen() || !canWaitTogether(connection_) || (windowLost() && lossReported_)) {
    return false;
  }
  const auto deadline = Clock::now() + timeout;
  bool connectionTrouble = false;
  for (;;) {
    // A lost window is a Close still to be returned, and a broken connection must not be touched.
    if (!waiting_.empty() || windowLost()) return true;
    // SDL and Xlib read ahead from the connection, and poll cannot see what they have buffered,
    // so that is drained first. Pumping also flushes Xlib's pending requests, whose replies could
    // otherwise never arrive.
    SDL_PumpEvents();
    SDL_Event event;
    while (waiting_.empty() && !windowLost() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      // Expose, resize and keys that make nothing are dealt with here and the wait goes on.
      if (auto result = handle(event)) waiting_.push_front(*result);
    }
    if (!waiting_.empty() || windowLost()) return true;
    // A connection that Xlib does not take as lost after its error would keep the poll from
    // ever sleeping.
    if (connectionTrouble) return false;
    if (redrawWanted_) {
      draw();
      continue;  // drawing waits for the server's answers, which may bring events along
    }
    // Rounded up: a wait cut short to 0 ms would turn the caller's loop into a busy one.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return true;
    const JointWait waited = waitForWindowOrInput(
        connection_, input, static_cast<int>(std::min<long long>(left, 1 << 30)));
    // A signal that does not end the program ends the wait, for the caller to look again.
    if (waited.interrupted) return true;
    if (waited.failed) return false;
    // An input at its end, or a terminal hung up, would be ready at once, again and again.
    if (waited.inputTrouble) return false;
    if (waited.inputReady) return true;
    connectionTrouble = waited.windowTrouble;
  }
}

std::uint64_t SdlDisplay::nativeWindowId() const {
  if (window_ == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<std::uint64_t>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace radview
