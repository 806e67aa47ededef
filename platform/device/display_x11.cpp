#include "device/display_x11.h"

#include "device/automation.h"

#if TLV_HAVE_X11
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "base/core.h"
#include "device/damage.h"
#include "shell/shell.h"
#include "user/user.h"
#include "windows.h"

// Last: Xlib's macros (None, Expose, KeyPress, ...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace dev {

#if TLV_HAVE_X11

namespace {

using Clock = std::chrono::steady_clock;

// What a key of the host keyboard does on the device.
struct KeyAction {
  enum Kind { kIgnored, kDeviceKey, kSoftKey, kRotate } kind = kIgnored;
  unsigned value = 0;  // the virtual key, or the soft key's index
};

KeyAction ActionOfKeysym(KeySym sym) {
  switch (sym) {
    case XK_F1: return {KeyAction::kSoftKey, 0};
    case XK_F2: return {KeyAction::kSoftKey, 1};
    case XK_F5: return {KeyAction::kRotate, 0};
    case XK_Left: case XK_KP_Left: return {KeyAction::kDeviceKey, VK_LEFT};
    case XK_Right: case XK_KP_Right: return {KeyAction::kDeviceKey, VK_RIGHT};
    case XK_Up: case XK_KP_Up: return {KeyAction::kDeviceKey, VK_UP};
    case XK_Down: case XK_KP_Down: return {KeyAction::kDeviceKey, VK_DOWN};
    case XK_Return: case XK_KP_Enter: return {KeyAction::kDeviceKey, VK_RETURN};
    case XK_Escape: return {KeyAction::kDeviceKey, VK_ESCAPE};
    case XK_Tab: return {KeyAction::kDeviceKey, VK_TAB};
    case XK_BackSpace: return {KeyAction::kDeviceKey, VK_BACK};
    case XK_Delete: return {KeyAction::kDeviceKey, VK_DELETE};
    case XK_Home: return {KeyAction::kDeviceKey, VK_HOME};
    case XK_End: return {KeyAction::kDeviceKey, VK_END};
    case XK_Prior: return {KeyAction::kDeviceKey, VK_PRIOR};
    case XK_Next: return {KeyAction::kDeviceKey, VK_NEXT};
    case XK_space: return {KeyAction::kDeviceKey, VK_SPACE};
    default: break;
  }
  if (sym >= XK_a && sym <= XK_z) return {KeyAction::kDeviceKey, static_cast<unsigned>('A' + (sym - XK_a))};
  if (sym >= XK_A && sym <= XK_Z) return {KeyAction::kDeviceKey, static_cast<unsigned>('A' + (sym - XK_A))};
  if (sym >= XK_0 && sym <= XK_9) return {KeyAction::kDeviceKey, static_cast<unsigned>('0' + (sym - XK_0))};
  return {};
}

// The position of a mask's lowest set bit and its width, for packing pixels.
struct Channel {
  int shift = 0, bits = 0;
  explicit Channel(unsigned long mask) {
    if (!mask) return;
    while (!(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    while (mask & 1) {
      mask >>= 1;
      ++bits;
    }
  }
  unsigned long Pack(uint32_t value8) const {
    unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return v << shift;
  }
};

}  // namespace

struct DeviceWindow::Impl {
  Session& session;
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  Atom protocols = 0, deleteWindow = 0;
  Channel red{0}, green{0}, blue{0};
  bool plainPixels = false;  // the visual's pixels are 0x00RRGGBB as the device's are

  int zoom = 1;
  std::string title;
  XImage* image = nullptr;  // the window's picture, zoomed
  gdi::Surface shown;       // the device screen the window shows now
  int wakeRead = -1, wakeWrite = -1;
  std::atomic<bool> stop{false};
  bool stylusDown = false;
  std::optional<Clock::time_point> holdRelease;  // a right click's hold ends then
  // Closing the window: the window last asked to close, and until when the
  // program may take to end after it.
  bool closing = false;
  HWND asked = nullptr;
  Clock::time_point closeDeadline{};
  std::string endReason;

  explicit Impl(Session& s) : session(s) {}

  ~Impl() {
    {
      DeviceLock lock;
      SetWaitListener(nullptr);
    }
    if (image) XDestroyImage(image);  // frees the pixel buffer too
    if (gc) XFreeGC(display, gc);
    if (window) XDestroyWindow(display, window);
    if (display) XCloseDisplay(display);
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
  }

  void Wakeup() {
    char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost by dropping this one.
    [[maybe_unused]] ssize_t n = write(wakeWrite, &byte, 1);
  }

  // Sizes the window and its picture to the device screen.
  bool Fit(int width, int height, std::string* error) {
    int w = width * zoom, h = height * zoom;
    if (image) XDestroyImage(image);
    image = nullptr;
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(w) * h, 4));
    if (data) image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                                   static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (!image) {
      std::free(data);
      if (error) *error = "cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " picture for the window";
      return false;
    }
    plainPixels = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && visual->red_mask == 0xFF0000 &&
                  visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = w;
    hints.min_height = hints.max_height = h;
    XSetWMNormalHints(display, window, &hints);
    XResizeWindow(display, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    return true;
  }

  // Copies one rectangle of the device screen into the picture and onto the window.
  void Put(const gdi::Surface& screen, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      const uint32_t* src = screen.pixels.data() + static_cast<size_t>(y) * screen.width;
      for (int dy = 0; dy < zoom; ++dy) {
        int iy = y * zoom + dy;
        char* line = image->data + static_cast<size_t>(iy) * image->bytes_per_line;
        for (int x = r.left; x < r.right; ++x) {
          uint32_t p = src[x];
          for (int dx = 0; dx < zoom; ++dx) {
            int ix = x * zoom + dx;
            if (plainPixels) {
              reinterpret_cast<uint32_t*>(line)[ix] = p;
            } else {
              XPutPixel(image, ix, iy, red.Pack((p >> 16) & 0xFF) | green.Pack((p >> 8) & 0xFF) | blue.Pack(p & 0xFF));
            }
          }
        }
      }
    }
    XPutImage(display, window, gc, image, r.left * zoom, r.top * zoom, r.left * zoom, r.top * zoom,
              static_cast<unsigned>((r.right - r.left) * zoom), static_cast<unsigned>((r.bottom - r.top) * zoom));
  }

  // Composes the device screen and puts what changed since the last time.
  void Redraw() {
    gdi::Surface now = session.Screen();
    if (now.width != shown.width || now.height != shown.height) {
      if (!Fit(now.width, now.height, nullptr)) return;
      shown = gdi::Surface{};
    }
    for (const RECT& r : ScreenDamage(shown, now)) Put(now, r);
    shown = std::move(now);
  }

  // Puts part of the picture again, as the X server asks after it lost it.
  void Repaint(const XExposeEvent& e) {
    if (!image) return;
    int x = std::clamp(e.x, 0, image->width), y = std::clamp(e.y, 0, image->height);
    int w = std::min(e.width, image->width - x), h = std::min(e.height, image->height - y);
    if (w > 0 && h > 0)
      XPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  }

  POINT DevicePoint(int x, int y) const {
    return POINT{std::clamp(x / zoom, 0, std::max(0, shown.width - 1)),
                 std::clamp(y / zoom, 0, std::max(0, shown.height - 1))};
  }

  void StylusDown(POINT p) {
    DeviceLock lock;
    if (user::PointerIsDown()) return;
    user::InjectHold(p.x, p.y);
    Wake();
  }

  // The stylus moves while down: only the last place of a burst of motion is
  // passed on, so a fast drag does not queue hundreds of moves.
  void StylusMove(POINT p) {
    DeviceLock lock;
    if (!user::PointerIsDown() || user::PointerUpPending()) return;
    user::InjectMove(p.x, p.y);
    Wake();
  }

  void StylusUp() {
    DeviceLock lock;
    if (user::PointerIsDown() && !user::PointerUpPending()) user::ReleasePointer();
    Wake();
  }

  // The end of a right click's hold: once the program has reacted to the
  // held stylus (a context menu open, say), the stylus comes up.
  void EndHold() {
    holdRelease.reset();
    DeviceLock lock;
    WaitForIdle(lock.get(), nullptr, 2000);
    if (user::PointerIsDown() && !user::PointerUpPending()) user::ReleasePointer();
    Wake();
  }

  void Key(KeySym sym) {
    KeyAction action = ActionOfKeysym(sym);
    switch (action.kind) {
      case KeyAction::kIgnored:
        return;
      case KeyAction::kSoftKey: {
        POINT p = session.SoftKeyPoint(static_cast<int>(action.value));
        DeviceLock lock;
        user::InjectTap(p.x, p.y);
        Wake();
        return;
      }
      case KeyAction::kRotate: {
        DeviceLock lock;
        user::Rotate();
        Wake();
        return;
      }
      case KeyAction::kDeviceKey: {
        DeviceLock lock;
        user::InjectKey(action.value);
        Wake();
        return;
      }
    }
  }

  // The user closes the window: the program is asked to close, as its user
  // closing it would: its open dialog first, then its main window. A
  // question it asks waits for its answer. When there is nothing the user
  // could close, or the program has not ended a while after being asked,
  // the device is ended instead. Returns false then.
  static constexpr std::chrono::milliseconds kCloseGrace{2000};
  bool StepClose() {
    if (session.Exited()) return true;
    if (session.OpenMessageBox()) {
      closeDeadline = Clock::now() + kCloseGrace;
      return true;
    }
    std::string why;
    HWND target = session.CloseTarget(&why);
    if (!target) {
      endReason = why;
      return false;
    }
    if (target != asked) {
      asked = target;
      closeDeadline = Clock::now() + kCloseGrace;
      DeviceLock lock;
      PostMessageW(target, WM_CLOSE, 0, 0);
      Wake();
      return true;
    }
    if (Clock::now() < closeDeadline) return true;
    endReason = "it did not end after WM_CLOSE";
    return false;
  }

  void CloseRequested() {
    closing = true;
    asked = nullptr;
  }

  // A window manager announces itself on the root window. Without one no one
  // gives the window the keyboard focus, and keys would reach it only while
  // the pointer is over it: the window takes the focus when it is shown.
  bool WindowManagerRuns() {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                 &format, &count, &after, &data);
    if (data) XFree(data);
    return got == Success && type != None && count > 0;
  }

  void Handle(XEvent& e) {
    switch (e.type) {
      case MapNotify:
        if (!WindowManagerRuns()) XSetInputFocus(display, window, RevertToParent, CurrentTime);
        break;
      case Expose:
        Repaint(e.xexpose);
        break;
      case ButtonPress:
        if (e.xbutton.button == Button1 && !holdRelease) {
          stylusDown = true;
          StylusDown(DevicePoint(e.xbutton.x, e.xbutton.y));
        } else if (e.xbutton.button == Button3 && !stylusDown && !holdRelease) {
          StylusDown(DevicePoint(e.xbutton.x, e.xbutton.y));
          holdRelease = Clock::now() + std::chrono::milliseconds(shell::kHoldTimeMs + 20);
        }
        break;
      case ButtonRelease:
        if (e.xbutton.button == Button1 && stylusDown) {
          stylusDown = false;
          StylusUp();
        }
        break;
      case MotionNotify:
        if (stylusDown) {
          while (XCheckTypedWindowEvent(display, window, MotionNotify, &e)) {
          }
          StylusMove(DevicePoint(e.xmotion.x, e.xmotion.y));
        }
        break;
      case KeyPress:
        Key(XLookupKeysym(&e.xkey, 0));
        break;
      case ClientMessage:
        if (e.xclient.message_type == protocols && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow)
          CloseRequested();
        break;
      default:
        break;
    }
  }

  End Run() {
    Redraw();
    XMapRaised(display, window);
    XFlush(display);
    const int xfd = ConnectionNumber(display);
    for (;;) {
      while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        Handle(e);
      }
      if (stop) return End::Stopped;
      if (session.Exited()) {
        Redraw();
        XFlush(display);
        return End::ProgramExited;
      }
      if (closing && !StepClose()) return End::DeviceEnded;
      int timeout = closing ? 50 : -1;
      if (holdRelease) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*holdRelease - Clock::now()).count();
        timeout = std::min(timeout < 0 ? INT32_MAX : timeout, static_cast<int>(std::max<long long>(0, left)));
      }
      pollfd fds[2] = {{xfd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
      int n = poll(fds, 2, timeout);
      if (n < 0 && errno != EINTR) return End::Stopped;
      if (fds[1].revents & POLLIN) {
        char buffer[64];
        while (read(wakeRead, buffer, sizeof(buffer)) > 0) {
        }
        Redraw();
      }
      if (holdRelease && Clock::now() >= *holdRelease) EndHold();
      XFlush(display);
    }
  }
};

std::unique_ptr<DeviceWindow> DeviceWindow::Open(Session& session, const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<DeviceWindow>();
  };
  if (options.zoom < 1 || options.zoom > kMaxZoom) return fail("the zoom must be 1 to " + std::to_string(kMaxZoom));
  const char* name = options.display.empty() ? std::getenv("DISPLAY") : options.display.c_str();
  if (!name || !*name) return fail("no display (DISPLAY is not set)");
  auto impl = std::make_unique<Impl>(session);
  impl->zoom = options.zoom;
  impl->title = options.title;
  impl->display = XOpenDisplay(name);
  if (!impl->display) return fail(std::string("cannot open the display \"") + name + "\"");
  Display* d = impl->display;
  int screen = DefaultScreen(d);
  XVisualInfo found{};
  if (!XMatchVisualInfo(d, screen, 24, TrueColor, &found) && !XMatchVisualInfo(d, screen, 32, TrueColor, &found))
    return fail(std::string("the display \"") + name + "\" has no 24-bit true-colour visual");
  impl->visual = found.visual;
  impl->depth = found.depth;
  impl->red = Channel(found.red_mask);
  impl->green = Channel(found.green_mask);
  impl->blue = Channel(found.blue_mask);

  Window root = RootWindow(d, screen);
  XSetWindowAttributes attributes{};
  // No background: the server never clears the window, so nothing flickers;
  // every exposed part is put again from the picture.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.colormap = XCreateColormap(d, root, impl->visual, AllocNone);
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask | StructureNotifyMask;
  int w = std::max(1, session.ScreenWidth()) * options.zoom, h = std::max(1, session.ScreenHeight()) * options.zoom;
  impl->window = XCreateWindow(d, root, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, impl->depth,
                               InputOutput, impl->visual, CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
                               &attributes);
  if (!impl->window) return fail("cannot create the window");
  XStoreName(d, impl->window, options.title.c_str());
  XClassHint classHint{const_cast<char*>("tolvane"), const_cast<char*>("Tolvane")};
  XSetClassHint(d, impl->window, &classHint);
  impl->protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  impl->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, impl->window, &impl->deleteWindow, 1);
  impl->gc = XCreateGC(d, impl->window, 0, nullptr);

  int fds[2];
  if (pipe(fds) != 0) return fail("cannot make the window's wake-up pipe");
  impl->wakeRead = fds[0];
  impl->wakeWrite = fds[1];
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  {
    DeviceLock lock;
    Impl* raw = impl.get();
    SetWaitListener([raw] { raw->Wakeup(); });
  }
  return std::unique_ptr<DeviceWindow>(new DeviceWindow(std::move(impl)));
}

DeviceWindow::DeviceWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DeviceWindow::~DeviceWindow() = default;
unsigned long DeviceWindow::XWindowId() const { return impl_->window; }
DeviceWindow::End DeviceWindow::Run() { return impl_->Run(); }
std::string DeviceWindow::EndReason() const { return impl_->endReason; }

void DeviceWindow::Stop() {
  impl_->stop = true;
  impl_->Wakeup();
}

#else  // no X11 in this build

struct DeviceWindow::Impl {};

std::unique_ptr<DeviceWindow> DeviceWindow::Open(Session&, const WindowOptions&, std::string* error) {
  if (error) *error = "this build has no X11 (install libx11-dev and build again)";
  return nullptr;
}
DeviceWindow::DeviceWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DeviceWindow::~DeviceWindow() = default;
unsigned long DeviceWindow::XWindowId() const { return 0; }
DeviceWindow::End DeviceWindow::Run() { return End::Stopped; }
std::string DeviceWindow::EndReason() const { return {}; }
void DeviceWindow::Stop() {}

#endif

}  // namespace dev
