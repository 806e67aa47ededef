// The interactive window: the device's screen in an X11 window, and the
// user's mouse and keyboard as the device's stylus and buttons.
//
// The window shows the composed screen at 1:1 (or zoomed by a whole factor)
// and redraws only what changed, each time the program's thread goes back to
// waiting. Between those moments it sleeps in poll() on the X connection, so
// an idle program costs no processor time. Input:
//   left button       the stylus: a click is a tap; held down past the
//                     hold time it is tap-and-hold (the shell's ring of dots);
//                     moved while down, a drag
//   right button      tap-and-hold at once
//   arrows, Enter     the d-pad and its action button
//   F1, F2            the left and right soft keys
//   F5                turns the screen
//   Escape, Tab, Backspace, letters, digits   the same keys of the device
// Closing the window closes the program as its user would (WM_CLOSE); the
// window stays while the program still runs (a question it asks, a program
// that only hides itself).
#pragma once

#include <memory>
#include <string>

namespace dev {

class Session;

struct WindowOptions {
  std::string display;  // the X display; empty for $DISPLAY
  int zoom = 1;         // device pixels are shown zoom x zoom
  std::string title = "Tolvane";
};

constexpr int kMaxZoom = 4;

class DeviceWindow {
 public:
  // Opens the display and shows the window. Returns null with the reason in
  // `error` when there is no display to be had (or no X11 in this build).
  static std::unique_ptr<DeviceWindow> Open(Session& session, const WindowOptions& options, std::string* error);
  ~DeviceWindow();
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  // The X window's id, for a test that drives the window from outside.
  unsigned long XWindowId() const;

  enum class End { ProgramExited, Stopped, DeviceEnded };
  // Shows the screen and hands input to the device until the program has
  // exited (or Stop is called); returns which. DeviceEnded: the window was
  // closed and the program could not be closed (EndReason says why).
  End Run();
  std::string EndReason() const;
  // From any thread: makes Run return soon.
  void Stop();

  struct Impl;

 private:
  explicit DeviceWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dev
