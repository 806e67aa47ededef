// The program on a real screen: an X server of its own (Xvfb), the device's
// window on it, and real input events sent through the server (XTest), as a
// user's mouse and keyboard would send them. What the program did is read
// through automation; what the window shows is read back from the server and
// compared with the device's own screen.
//
// XTest rather than XSendEvent: XTest events go through the server's input
// path (pointer position, the window under it, key codes, focus) exactly as a
// real mouse's do and arrive without the "sent" mark, so the window's own
// hit-testing and key mapping are what is tested.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "device/automation.h"
#include "device/display_x11.h"
#include "dialog_helpers.h"
#include "program_fixture.h"
#include "shell/shell.h"
#include "shell/tolvane.h"
#include "windows.h"

#if TLV_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

using namespace std::chrono_literals;

#if TLV_HAVE_XTEST

// An Xvfb of the test's own on a display number it picks itself (-displayfd),
// ended with the test.
class XServer {
 public:
  bool Start(std::string* why) {
    std::string xvfb;
    if (const char* path = std::getenv("PATH")) {
      std::string all = path;
      for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) {
          xvfb = candidate;
          break;
        }
        start = end + 1;
      }
    }
    if (xvfb.empty()) {
      *why = "Xvfb is not installed (tools/deps.sh installs the xvfb package)";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      *why = "no pipe for Xvfb";
      return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // The server ends with the test even when the test dies without its
      // destructors, and holds no descriptor of the test's but its pipe.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      for (int other = 3; other < 1024; ++other) {
        if (other != fds[1]) close(other);
      }
      std::string fd = std::to_string(fds[1]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto giveUp = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < giveUp && poll(&p, 1, 500) >= 0) {
      char c;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      *why = "Xvfb did not start";
      return false;
    }
    name_ = ":" + number;
    return true;
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Waits (in real time) until `done` holds; false after the bound.
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds bound = 10s) {
  auto giveUp = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// An X error while grabbing: the window may change its size between the
// question and the grab (a turn of the screen); the grab is then tried again
// instead of the default handler ending the test program.
bool grabFailed = false;
int NoteGrabError(Display*, XErrorEvent*) {
  grabFailed = true;
  return 0;
}

// The window's picture as the X server holds it, 0x00RRGGBB; empty when the
// window changed under the grab.
dev::gdi::Surface Grab(Display* d, Window w) {
  dev::gdi::Surface s;
  XSync(d, False);
  grabFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteGrabError);
  XWindowAttributes a{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(d, w, &a))
    image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                      ZPixmap);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (grabFailed && image) {
    XDestroyImage(image);
    image = nullptr;
  }
  if (!image) return s;
  s.Resize(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) s.pixels[static_cast<size_t>(y) * a.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  XDestroyImage(image);
  return s;
}

// The device screen scaled by `zoom`, as the window must show it.
dev::gdi::Surface Zoomed(const dev::gdi::Surface& screen, int zoom) {
  dev::gdi::Surface s;
  s.Resize(screen.width * zoom, screen.height * zoom);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels[static_cast<size_t>(y) * s.width + x] = screen.At(x / zoom, y / zoom);
  return s;
}

class WindowOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.Start(&why)) GTEST_SKIP() << "no X server for the window test: " << why;
    display_ = XOpenDisplay(server_.name().c_str());
    ASSERT_TRUE(display_) << "cannot open " << server_.name();
  }
  void TearDown() override {
    if (window_) window_->Stop();
    if (loop_.joinable()) loop_.join();
    window_.reset();
    if (display_) XCloseDisplay(display_);
  }

  // Boots the program on a small device and shows it in the window.
  void Show(int zoom, const char* commandLine = "") {
    dev::Profile profile = tlvtest::SmallDevice();
    for (const char* name : {"alpha.exe", "bravo.exe", "charlie.exe", "delta.exe"})
      tlvtest::AddProcess(profile, tlvtest::Program(name, {1000}));
    dev::SessionOptions options;
    options.profile = &profile;
    options.clock = dev::ClockMode::RealTime;
    session_ = std::make_unique<dev::Session>(options);
    session_->Start(tlvtest::Tolvane(), commandLine);
    session_->WaitIdle();
    dev::WindowOptions w;
    w.display = server_.name();
    w.zoom = zoom;
    std::string error;
    window_ = dev::DeviceWindow::Open(*session_, w, &error);
    ASSERT_TRUE(window_) << error;
    xwindow_ = window_->XWindowId();
    loop_ = std::thread([this] { end_ = window_->Run(); });
    ASSERT_TRUE(Eventually([&] {
      XWindowAttributes a{};
      return XGetWindowAttributes(display_, xwindow_, &a) && a.map_state == IsViewable;
    }));
  }

  // Runs the memory cleanup from the main window; true once its result
  // dialog is open.
  bool OpenCleanupResult() {
    HWND main = session_->MainWindow();
    tlvtest::WithDevice([&] {
      PostMessageW(main, WM_COMMAND, IDM_COMPACT_ALL, 0);
      dev::Wake();
    });
    return Eventually([&] { return tlvtest::OpenDialog() != nullptr; });
  }

  // True once the window shows exactly the device's screen.
  bool ShowsTheScreen(int zoom) {
    return Eventually([&] { return Grab(display_, xwindow_).pixels == Zoomed(session_->Screen(), zoom).pixels; });
  }

  void MovePointer(int x, int y, int zoom) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(display_, xwindow_, DefaultRootWindow(display_), x * zoom + zoom / 2, y * zoom + zoom / 2,
                          &rx, &ry, &child);
    XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
  }

  void Click(unsigned button, POINT at, int zoom) {
    MovePointer(at.x, at.y, zoom);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
  }

  void Press(KeySym key) {
    KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

  // The close button of a window manager's frame: WM_DELETE_WINDOW.
  void CloseWindow() {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwindow_;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    XSendEvent(display_, xwindow_, False, NoEventMask, &e);
    XSync(display_, False);
  }

  int SelectedRow() {
    std::vector<dev::RowView> rows = session_->MainListRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].selected) return static_cast<int>(i);
    return -1;
  }

  POINT RowCentre(int row) {
    RECT r = tlvtest::RowRect(session_->MainList(), row);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  XServer server_;
  Display* display_ = nullptr;
  std::unique_ptr<dev::Session> session_;
  std::unique_ptr<dev::DeviceWindow> window_;
  unsigned long xwindow_ = 0;
  std::thread loop_;
  dev::DeviceWindow::End end_ = dev::DeviceWindow::End::Stopped;
};

TEST_F(WindowOnXServer, ClicksAndKeysDriveTheProgramAndTheWindowShowsTheScreen) {
  Show(1);
  // No window manager runs on the test's server: the window takes the
  // keyboard focus itself when it is shown.
  EXPECT_TRUE(Eventually([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == xwindow_;
  }));
  ASSERT_TRUE(ShowsTheScreen(1)) << "the window's first picture is not the device's screen";

  Click(Button1, RowCentre(2), 1);
  EXPECT_TRUE(Eventually([&] { return SelectedRow() == 2; })) << "a click on row 2 is a tap on it";
  EXPECT_TRUE(ShowsTheScreen(1)) << "after the tap";

  Press(XK_Down);
  EXPECT_TRUE(Eventually([&] { return SelectedRow() == 3; })) << "Down is the d-pad's down";
  EXPECT_TRUE(ShowsTheScreen(1)) << "after the key";

  // F5 turns the screen; the window takes the new shape.
  Press(XK_F5);
  EXPECT_TRUE(Eventually([&] { return session_->ScreenWidth() == 320; }));
  EXPECT_TRUE(ShowsTheScreen(1)) << "after turning";
}

// F1 and F2 tap the soft keys: the menu band is tapped in the middle of its
// left and right halves, whatever the program has put on it.
TEST_F(WindowOnXServer, F1AndF2TapTheSoftKeys) {
  Show(1);
  static std::vector<POINT> taps;
  static WNDPROC original = nullptr;
  taps.clear();
  HWND band = nullptr;
  tlvtest::WithDevice([&] {
    band = dev::shell::MenuBand();
    original = reinterpret_cast<WNDPROC>(GetWindowLongW(band, GWL_WNDPROC));
    SetWindowLongW(band, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_LBUTTONDOWN) {
                       POINT p{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
                       ClientToScreen(w, &p);
                       taps.push_back(p);
                     }
                     return CallWindowProcW(original, w, m, wp, lp);
                   }));
  });
  ASSERT_TRUE(band);
  auto count = [&] {
    size_t n = 0;
    tlvtest::WithDevice([&] { n = taps.size(); });
    return n;
  };
  // The left key opens its menu, which takes the input until it closes.
  Press(XK_F1);
  ASSERT_TRUE(Eventually([&] { return session_->MenuOpen(); })) << count() << " taps on the menu band";
  Press(XK_Escape);
  ASSERT_TRUE(Eventually([&] { return !session_->MenuOpen(); }));
  Press(XK_F2);
  ASSERT_TRUE(Eventually([&] { return count() == 2; })) << count() << " taps on the menu band";
  POINT left = session_->SoftKeyPoint(0), right = session_->SoftKeyPoint(1);
  tlvtest::WithDevice([&] {
    EXPECT_EQ(taps[0].x, left.x);
    EXPECT_EQ(taps[0].y, left.y);
    EXPECT_EQ(taps[1].x, right.x);
    EXPECT_EQ(taps[1].y, right.y);
    EXPECT_LT(taps[0].x, taps[1].x);
  });
  Press(XK_Escape);
  EXPECT_TRUE(Eventually([&] { return !session_->MenuOpen(); }));
}

TEST_F(WindowOnXServer, ARightClickIsTapAndHoldAndReachesTheListsOwnerAsAContextMenuGesture) {
  Show(2);
  ASSERT_TRUE(ShowsTheScreen(2)) << "the window at 2:1";
  // The main window's procedure is wrapped to see the list's notifications.
  static std::vector<NMRGINFO> gestures;
  static WNDPROC original = nullptr;
  gestures.clear();
  HWND main = session_->MainWindow();
  tlvtest::WithDevice([&] {
    original = reinterpret_cast<WNDPROC>(GetWindowLongW(main, GWL_WNDPROC));
    SetWindowLongW(main, GWL_WNDPROC,
                   reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                     if (m == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == GN_CONTEXTMENU) {
                       gestures.push_back(*reinterpret_cast<const NMRGINFO*>(lp));
                     }
                     return CallWindowProcW(original, w, m, wp, lp);
                   }));
  });
  POINT at = RowCentre(1);
  Click(Button3, at, 2);
  ASSERT_TRUE(Eventually([&] {
    bool seen = false;
    tlvtest::WithDevice([&] { seen = !gestures.empty(); });
    return seen;
  })) << "no GN_CONTEXTMENU after a right click";
  tlvtest::WithDevice([&] {
    EXPECT_EQ(gestures[0].hdr.idFrom, 91u);
    EXPECT_EQ(gestures[0].dwItemSpec, 1u);
    EXPECT_EQ(gestures[0].ptAction.x, at.x);
    EXPECT_EQ(gestures[0].ptAction.y, at.y);
  });
  EXPECT_TRUE(ShowsTheScreen(2)) << "after the hold, the ring of dots gone";
}

TEST_F(WindowOnXServer, ClosingTheWindowClosesTheProgramAndItsSettingsAreSaved) {
  Show(1);
  EXPECT_FALSE(session_->RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "SettingsVersion"));
  CloseWindow();
  loop_.join();
  EXPECT_EQ(end_, dev::DeviceWindow::End::ProgramExited);
  EXPECT_EQ(session_->ExitCode(), 0);
  EXPECT_EQ(session_->RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "SettingsVersion"), 1u);
}

// Closing the window over an open dialog closes the dialog, then the program,
// as its user would.
TEST_F(WindowOnXServer, ClosingTheWindowOverADialogClosesTheDialogThenTheProgram) {
  Show(1);
  ASSERT_TRUE(OpenCleanupResult());
  CloseWindow();
  loop_.join();
  EXPECT_EQ(end_, dev::DeviceWindow::End::ProgramExited);
  EXPECT_EQ(session_->ExitCode(), 0);
}

// The cleanup without a main window: closing the window closes its result,
// and the run ends with the cleanup's own code.
TEST_F(WindowOnXServer, ClosingTheWindowOfACleanupRunClosesItsResult) {
  Show(1, "-free");
  ASSERT_TRUE(Eventually([&] { return tlvtest::OpenDialog() != nullptr; }));
  CloseWindow();
  loop_.join();
  EXPECT_EQ(end_, dev::DeviceWindow::End::ProgramExited);
  EXPECT_EQ(session_->ExitCode(), 1);
}

// A dialog no one can reach (hidden) cannot be closed: the device is ended
// and the window says why.
TEST_F(WindowOnXServer, ClosingTheWindowOverAHiddenDialogEndsTheDevice) {
  Show(1);
  ASSERT_TRUE(OpenCleanupResult());
  HWND dialog = tlvtest::OpenDialog();
  tlvtest::WithDevice([&] { ShowWindow(dialog, SW_HIDE); });
  CloseWindow();
  loop_.join();
  EXPECT_EQ(end_, dev::DeviceWindow::End::DeviceEnded);
  EXPECT_EQ(window_->EndReason(), "its dialog \"Информация...\" is hidden");
  EXPECT_FALSE(session_->Exited());
}

#else

TEST(WindowOnXServer, NeedsXTest) { GTEST_SKIP() << "this build has no XTest library (libxtst-dev)"; }

#endif

}  // namespace
