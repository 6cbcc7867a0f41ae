#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "files/stop_signals.h"
#include "host/keys.h"
#include "host/screen_fit.h"
#include "host/sdl/x11_window.h"

namespace qm {

namespace {

// A poll with no input waiting sleeps until some comes; only a stop request
// (a signal, which does not wake the window system's wait) is looked for
// this often, in poll waits, timed pauses and waits for a key alike.
constexpr Uint32 kStopCheckMs = 100;
// While the right button is held, polls come at most this often: holding it
// over an arrow then scrolls about 25 rows a second.
constexpr Uint64 kRightHeldPollMs = 40;
constexpr size_t kKeyBufferKeys = 15;  // what a PC keyboard buffer holds
constexpr int kWheelBufferNotches = 15;
// A screen that has not polled for this long was busy: keys and wheel
// notches that came meanwhile are dropped rather than acted on late.
constexpr Uint64 kBusyMs = 100;
// How long a window manager that tells its decorations' sizes is given to
// frame the first window, and how often it is asked meanwhile.
constexpr Uint64 kBordersWaitMs = 500;
constexpr Uint32 kBordersPollMs = 5;

constexpr int16_t kResetX = kScreenWidthPx / 2;
constexpr int16_t kResetY = kScreenHeightPx / 2;

// The bell: a short square-wave beep in the pitch of a PC speaker.
constexpr int kBellRateHz = 22050;
constexpr int kBellPitchHz = 800;
constexpr int kBellMs = 150;
constexpr int16_t kBellAmplitude = 3000;

// The pointer, the desktop's cursor while the program shows it: X outline,
// o body, blank transparent; the hot spot is the top-left tip.
constexpr std::array<const char*, 17> kArrow = {
    "X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ", "XooooX     ",
    "XoooooX    ", "XooooooX   ", "XoooooooX  ", "XooooooooX ", "XoooooXXXXX", "XooXooX    ",
    "XoX XooX   ", "XX  XooX   ", "X    XooX  ", "     XooX  ", "      XX   ",
};

Uint32 ToXrgb(Rgb color) {
  return (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// A key that types a character of its own (a letter, a digit, a sign).
bool IsPrintableKey(SDL_Keycode key) {
  return (key & SDLK_SCANCODE_MASK) == 0 && key >= 32 && key < 127;
}

// The text a key without a text-input event leaves in the keyboard buffer:
// the control character for the classic keys, the key's name for the others
// (arrows, function keys). Empty for printable keys, whose text comes from
// the text-input event.
std::string NonTextKey(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return "\t";
    default:
      break;
  }
  if (IsPrintableKey(keysym.sym)) return {};
  return SDL_GetKeyName(keysym.sym);
}

// The name of a key that types no text, or is pressed with Ctrl or Alt.
// SDL names keys as the program does, but for Return and the keypad's Enter.
std::string NamedKey(const SDL_Keysym& keysym) {
  const std::string_view sdl_name =
      keysym.sym == SDLK_KP_ENTER ? "Enter" : SDL_GetKeyName(keysym.sym);
  const std::string base = ParseKeyName(sdl_name).value_or(std::string(sdl_name));
  const KeyModifiers modifiers{(keysym.mod & KMOD_CTRL) != 0, (keysym.mod & KMOD_ALT) != 0,
                               (keysym.mod & KMOD_SHIFT) != 0};
  return KeyName(modifiers, base);
}

// SDL falls back to video drivers that show nothing when no window system
// answers; unless one of them was asked for by name, that means no display.
bool IsInvisibleVideoDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

void StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // crisp pixels
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw NoDisplayError(reason);
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && driver != nullptr &&
      IsInvisibleVideoDriver(driver)) {
    SDL_Quit();
    throw NoDisplayError("no window system found");
  }
}

// The arrow as a colour cursor, each of its pixels `scale` x `scale`
// drawable pixels, so it keeps the size of the desktop's own cursors. Null
// when the cursor cannot be made; the desktop's default then shows.
SDL_Cursor* CreateArrowCursor(int scale) {
  const int width = static_cast<int>(std::strlen(kArrow[0])) * scale;
  const int height = static_cast<int>(kArrow.size()) * scale;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  const int pitch_px = surface->pitch / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char shape = kArrow[y / scale][x / scale];
      pixels[y * pitch_px + x] = shape == 'X' ? 0xFF000000 : shape == 'o' ? 0xFFFFFFFF : 0;
    }
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
  SDL_FreeSurface(surface);
  return cursor;
}

class SdlHost final : public Host {
 public:
  // The signals are caught from the start: once the window shows, a stop
  // request always ends the program through its clean-up.
  SdlHost() {
    CatchStopSignals();
    StartVideo();
    OpenWindow();
    SDL_ShowCursor(SDL_DISABLE);
    cursor_ = CreateArrowCursor(std::max(1, static_cast<int>(std::lround(PixelsPerUnit()))));
    if (cursor_ != nullptr) SDL_SetCursor(cursor_);
    SDL_StartTextInput();
  }

  ~SdlHost() override { ReleaseSdl(); }

  PointerPoll Poll(const Display& display, bool pointer_visible) override {
    if (SDL_GetTicks64() - last_poll_ms_ >= kBusyMs) DropInputWhileBusy();
    Present(display);
    ShowCursor(pointer_visible);
    if (InputWaiting()) {
      DrainEvents();
    } else {
      WaitForInput();
    }
    PaceRightButton(display);
    if (QuitPending()) throw QuitRequest{};
    return TakePoll();
  }

  void PauseSeconds(const Display& display, int seconds) override {
    WaitForKeyPress(display, SDL_GetTicks64() + static_cast<Uint64>(std::max(seconds, 0)) * 1000);
  }

  void WaitForKey(const Display& display) override { WaitForKeyPress(display, UINT64_MAX); }

  void SetPointerVisible(bool visible) override { ShowCursor(visible); }

  // Xlib converts a title through the C library's character set, and the
  // program runs in the "C" locale, where anything beyond ASCII is lost: the
  // title is set under a UTF-8 locale, for that call only.
  void SetTitle(const std::string& title) override {
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, locale.c_str());
  }

  // The window serves the clipboard while it runs, as the desktop asks.
  void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

  void SoundBell() override {
    if (!OpenAudio()) return;
    // A bell rung while the last one still sounds is not stacked up.
    if (SDL_GetQueuedAudioSize(audio_) > 0) return;
    SDL_QueueAudio(audio_, bell_.data(), static_cast<Uint32>(bell_.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(audio_, 0);
  }

  void ResetPointer() override {
    x_px_ = kResetX;
    y_px_ = kResetY;
    left_presses_ = 0;
  }

  // The desktop's own pointer speed applies; the ratio is only kept.
  void SetPointerRatio(int horizontal, int vertical) override {
    ratio_h_ = horizontal;
    ratio_v_ = vertical;
  }

 private:
  // The window, its renderer (accelerated when there is one) and the texture
  // the display is copied into. Throws NoDisplayError.
  void OpenWindow() {
    window_ = SDL_CreateWindow("Quillmark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kScreenWidthPx, kScreenHeightPx,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr && OpenGlWouldBeSoftware(window_) &&
        SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
      // SDL's own renderer, drawing straight into the window.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_ != nullptr && renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (window_ != nullptr && renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidthPx, kScreenHeightPx);
    }
    if (texture_ == nullptr) {
      const std::string reason = SDL_GetError();
      ReleaseSdl();
      throw NoDisplayError(reason);
    }
    SDL_SetWindowMinimumSize(window_, kScreenWidthPx / 2, kScreenHeightPx / 2);
    FitFirstWindow({});
    SDL_ShowWindow(window_);
    // The decorations are known once the window manager has framed the
    // shown window; with its title bar the window may need a smaller scale.
    const WindowBorders borders = AwaitBorders();
    if (borders != WindowBorders{}) FitFirstWindow(borders);
  }

  // The sizes of the decorations of the window just shown: a window manager
  // that tells them does so within moments of framing it, when SDL has read
  // its answer from the window system. Zero without decorations.
  WindowBorders AwaitBorders() const {
    const Uint64 deadline_ms =
        SDL_GetTicks64() + (WindowManagerTellsFrameSizes(window_) ? kBordersWaitMs : 0);
    for (;;) {
      SDL_PumpEvents();
      WindowBorders borders;
      if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                                   &borders.right) == 0 &&
          borders != WindowBorders{}) {
        return borders;
      }
      if (SDL_GetTicks64() >= deadline_ms) return {};
      SDL_Delay(kBordersPollMs);
    }
  }

  // Drawable pixels per unit of the window system (above 1 on a high-density
  // desktop).
  double PixelsPerUnit() const {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    return static_cast<double>(out_w) / std::max(win_w, 1);
  }

  // Sizes the window so that with decorations of the given sizes it fits the
  // usable area of its display (the desktop less its panels), and centres it
  // there, decorations included.
  void FitFirstWindow(const WindowBorders& borders) {
    const int display_index = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable{0, 0, kScreenWidthPx, kScreenHeightPx};
    SDL_GetDisplayUsableBounds(display_index, &usable);
    const WindowSize size = FirstWindowSize(usable.w, usable.h, borders.left + borders.right,
                                            borders.top + borders.bottom, PixelsPerUnit());
    const int x = CentredWindowStart(usable.x, usable.w, size.width, borders.left, borders.right);
    const int y = CentredWindowStart(usable.y, usable.h, size.height, borders.top, borders.bottom);
    int width = 0, height = 0, old_x = 0, old_y = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetWindowPosition(window_, &old_x, &old_y);
    if (WindowSize{width, height} != size) SDL_SetWindowSize(window_, size.width, size.height);
    if (old_x != x || old_y != y) SDL_SetWindowPosition(window_, x, y);
  }

  void ReleaseSdl() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    audio_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  bool QuitPending() const { return quit_ || StopRequested(); }

  // Input the program has not taken yet; a right button held scrolls on
  // every poll.
  bool InputWaiting() const {
    return !keys_.empty() || wheel_notches_ != 0 || left_presses_ != 0 || (buttons_ & 2) != 0;
  }

  // Sleeps until the next event (or a stop request): an idle window does not
  // wake, and the display, which changes only after a poll, is not compared
  // again.
  void WaitForInput() {
    while (!QuitPending() && !WaitForEvents(kStopCheckMs)) {
    }
  }

  // The results screen scrolls one step on every poll while the right button
  // is held; such polls come at a pace a person can follow. A click or a quit
  // ends the wait at once.
  void PaceRightButton(const Display& display) {
    const Uint64 earliest_ms = last_poll_ms_ + kRightHeldPollMs;
    while ((buttons_ & 2) != 0 && left_presses_ == 0 && !QuitPending()) {
      const Uint64 now_ms = SDL_GetTicks64();
      if (now_ms >= earliest_ms) break;
      WaitForEvents(static_cast<Uint32>(earliest_ms - now_ms));
      Present(display);
    }
  }

  // The pointer's state and the oldest waiting key; the press count starts
  // again from 0.
  PointerPoll TakePoll() {
    PointerPoll poll;
    poll.x_px = x_px_;
    poll.y_px = y_px_;
    poll.buttons = buttons_;
    poll.left_presses = left_presses_;
    left_presses_ = 0;
    if (!keys_.empty()) {
      poll.key = AsciiUpper(keys_.front().text);
      poll.key_name = std::move(keys_.front().name);
      keys_.pop_front();
    }
    if (wheel_notches_ != 0) {
      poll.wheel = wheel_notches_ > 0 ? 1 : -1;
      wheel_notches_ -= poll.wheel;
    }
    last_poll_ms_ = SDL_GetTicks64();
    return poll;
  }

  // Presents, then waits until `deadline_ms` or a key press, ending early on
  // a quit. The key that ends the wait, and keys typed before it, are used up.
  void WaitForKeyPress(const Display& display, Uint64 deadline_ms) {
    Present(display);
    DropInputWhileBusy();
    const unsigned presses_before = key_presses_;
    while (key_presses_ == presses_before && !QuitPending()) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline_ms) break;
      WaitForEvents(static_cast<Uint32>(std::min<Uint64>(deadline_ms - now, kStopCheckMs)));
      if (window_dirty_) Present(display);
    }
    DropInputWhileBusy();  // the key that ended the wait, and its text
  }

  // Handles the waiting events, dropping the keys and wheel notches among
  // them and those still buffered: they came while the program was busy.
  void DropInputWhileBusy() {
    DrainEvents();
    keys_.clear();
    wheel_notches_ = 0;
  }

  // Handles every waiting event; true when there was one.
  bool DrainEvents() {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      HandleEvent(event);
      any = true;
    }
    return any;
  }

  // Handles every waiting event; when there is none, waits up to
  // `timeout_ms` for one. True when there was one.
  bool WaitForEvents(Uint32 timeout_ms) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms))) return false;
    HandleEvent(event);
    DrainEvents();
    return true;
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        window_dirty_ = true;  // exposed, resized, shown...
        break;
      case SDL_MOUSEMOTION:
        MovePointer(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MovePointer(event.button.x, event.button.y);
        const int16_t bit = ButtonBit(event.button.button);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          buttons_ = static_cast<int16_t>(buttons_ | bit);
          if (bit == 1 && left_presses_ < INT16_MAX) ++left_presses_;
        } else {
          buttons_ = static_cast<int16_t>(buttons_ & ~bit);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        TurnWheel(event.wheel);
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
      case SDL_TEXTINPUT:
        HandleText(event.text.text);
        break;
      default:
        break;
    }
  }

  static int16_t ButtonBit(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT:
        return 1;
      case SDL_BUTTON_RIGHT:
        return 2;
      case SDL_BUTTON_MIDDLE:
        return 4;
      default:
        return 0;
    }
  }

  // F11 and Alt+Enter belong to the window; every other key but a modifier
  // goes into the keyboard buffer.
  void HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& keysym = key.keysym;
    const bool alt_enter = keysym.sym == SDLK_RETURN && (keysym.mod & KMOD_ALT) != 0;
    if (keysym.sym == SDLK_F11 || alt_enter) {
      if (key.repeat == 0) ToggleFullScreen();
      return;
    }
    if (IsModifierKey(keysym.sym)) return;
    ++key_presses_;
    // A key that types a character is named by that character, which the
    // text event brings (it depends on the keyboard layout). With Ctrl or
    // Alt held the key is a command: named by the key, whatever it types.
    const bool command = (keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
    text_is_command_ = command;
    if (!command && (IsPrintableKey(keysym.sym) || keysym.sym == SDLK_SPACE)) return;
    std::string text = NonTextKey(keysym);
    std::string name = NamedKey(keysym);
    if (text.empty()) text = name;
    QueueKey({std::move(text), std::move(name)});
  }

  // The text a key typed; the text of a command key is not a key of its own.
  void HandleText(const char* text) {
    if (text_is_command_) return;
    const std::string_view typed = text;
    const std::optional<std::string> name = ParseKeyName(typed.size() == 1 ? typed : "");
    QueueKey({std::string(typed), name.value_or(std::string(typed))});
  }

  // SDL counts notches away from the user as positive; the program the
  // other way round, as the rows of a list run.
  void TurnWheel(const SDL_MouseWheelEvent& wheel) {
    const int notches = -wheel.y;
    wheel_notches_ =
        std::clamp(wheel_notches_ + notches, -kWheelBufferNotches, kWheelBufferNotches);
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_dirty_ = true;
  }

  struct Key {
    std::string text, name;
  };
  void QueueKey(Key key) {
    if (keys_.size() < kKeyBufferKeys) keys_.push_back(std::move(key));
  }

  // Where the screen lies in the window's drawing area.
  ScreenPlace Place() const {
    int out_w = kScreenWidthPx, out_h = kScreenHeightPx;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    return FitScreen(out_w, out_h);
  }

  // Window coordinates (which differ from the drawing area's on a high-density
  // display) to the screen pixel under them.
  void MovePointer(int window_x, int window_y) {
    int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const double out_x = window_x * static_cast<double>(out_w) / std::max(win_w, 1);
    const double out_y = window_y * static_cast<double>(out_h) / std::max(win_h, 1);
    const ScreenPixel pixel = ScreenPixelAt(Place(), out_x, out_y);
    x_px_ = static_cast<int16_t>(pixel.x_px);
    y_px_ = static_cast<int16_t>(pixel.y_px);
  }

  // Shows the display unless the window already shows exactly that. The
  // pointer is the desktop's cursor, so moving it costs no frame.
  void Present(const Display& display) {
    if (IsShown(display)) return;
    RememberShown(display);
    std::array<Uint32, 16> colors;
    for (uint8_t i = 0; i < 16; ++i) colors[i] = ToXrgb(ShownColor(display, i));
    for (size_t i = 0; i < display.pixels.size(); ++i) rgb_[i] = colors[display.pixels[i] & 15];

    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), kScreenWidthPx * sizeof(Uint32));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars around the screen
    SDL_RenderClear(renderer_);
    const ScreenPlace place = Place();
    const SDL_Rect rect{place.x_px, place.y_px, place.width_px, place.height_px};
    SDL_RenderCopy(renderer_, texture_, nullptr, &rect);
    SDL_RenderPresent(renderer_);
  }

  bool IsShown(const Display& display) const {
    return !window_dirty_ && shown_valid_ && display.pixels == shown_.pixels &&
           display.color0_value == shown_.color0_value && display.text_mode == shown_.text_mode;
  }

  void RememberShown(const Display& display) {
    shown_.pixels = display.pixels;
    shown_.color0_value = display.color0_value;
    shown_.text_mode = display.text_mode;
    shown_valid_ = true;
    window_dirty_ = false;
  }

  // The desktop shows the cursor over the window while the program's pointer
  // is visible.
  void ShowCursor(bool visible) {
    if (visible == cursor_shown_) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    cursor_shown_ = visible;
  }

  // Opens the sound device on the first bell; without one the bell is
  // silent, and it is not tried again.
  bool OpenAudio() {
    if (!audio_tried_) {
      audio_tried_ = true;
      audio_ = OpenBellDevice();
      if (audio_ != 0) bell_ = BellSamples();
    }
    return audio_ != 0;
  }

  // 0 when there is no sound device; SDL converts to whatever it has.
  static SDL_AudioDeviceID OpenBellDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kBellRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }

  static std::vector<int16_t> BellSamples() {
    const size_t half_period = kBellRateHz / kBellPitchHz / 2;
    std::vector<int16_t> samples(kBellRateHz * kBellMs / 1000);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = (i / half_period) % 2 == 0 ? kBellAmplitude : -kBellAmplitude;
    }
    return samples;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  bool cursor_shown_ = false;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_tried_ = false;
  std::vector<int16_t> bell_;

  std::array<Uint32, kScreenWidthPx * kScreenHeightPx> rgb_{};
  Display shown_;  // what the window shows, to skip presenting it again
  bool shown_valid_ = false, window_dirty_ = true;

  int16_t x_px_ = kResetX, y_px_ = kResetY;
  int16_t buttons_ = 0, left_presses_ = 0;
  std::deque<Key> keys_;
  unsigned key_presses_ = 0;
  bool text_is_command_ = false;  // the last key down was pressed with Ctrl or Alt
  int wheel_notches_ = 0;         // waiting notches, positive towards the user
  bool quit_ = false;
  Uint64 last_poll_ms_ = 0;
  int ratio_h_ = 8, ratio_v_ = 16;
};

}  // namespace

}  // namespace qm

extern "C" qm::Host* QmCreateWindowHost() { return new qm::SdlHost(); }
