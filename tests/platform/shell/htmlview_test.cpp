// The HTML viewer of htmlview.dll as a program uses it: the library and its
// entry point, the page's text in pieces, the code page, painting, word wrap
// for the window's width and scrolling by drag, d-pad and scroll bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "htmlctrl.h"
#include "kernel/kernel.h"
#include "shell/shell.h"
#include "shell_program.h"

namespace dev {
namespace {

using shelltest::MainWindowOf;
using shelltest::OnUi;
using shelltest::PadOf;
using shelltest::ShellProgramMain;

using InitProc = BOOL(WINAPI*)(HINSTANCE);

// A page long enough to scroll on a 240 x 320 screen, in windows-1251.
std::string LongPage() {
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
      "<title>\xD1\xEF\xF0\xE0\xE2\xEA\xE0</title></head><body bgcolor=\"#FFFFE0\">"
      "<h1>\xD1\xEF\xF0\xE0\xE2\xEA\xE0</h1>";
  for (int i = 0; i < 30; ++i) page += "<p>Paragraph " + std::to_string(i) + " has words enough to wrap twice.</p>";
  page += "<p><font color=\"#FF0000\">WARNING LAST</font></p></body></html>";
  return page;
}

class HtmlViewTest : public ::testing::Test {
 protected:
  void StartProgram(const char* profile = "screen 240 x 320\ndpi 96\n") {
    session = std::make_unique<Session>(profile);
    session->Start(ShellProgramMain);
    S().WaitIdle();
    main = MainWindowOf(S());
    pad = PadOf(S());
  }

  // Loads the library, initialises it and creates a viewer over the pad (the
  // main window's client area) with `page` in two pieces.
  HWND MakeViewer(const std::string& page) {
    HWND view = nullptr;
    OnUi(S(), [&] {
      HMODULE lib = LoadLibraryW(u"htmlview.dll");
      ASSERT_NE(lib, nullptr);
      auto init = reinterpret_cast<InitProc>(reinterpret_cast<void (*)()>(GetProcAddressW(lib, u"InitHTMLControl")));
      ASSERT_NE(init, nullptr);
      EXPECT_TRUE(init(nullptr));
      RECT rc;
      GetClientRect(pad, &rc);
      view = CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, rc.right, rc.bottom, pad, nullptr,
                             nullptr, nullptr);
      ASSERT_NE(view, nullptr);
      SendMessageW(view, WM_ACTIVATE, 0, 0);
      std::string first = page.substr(0, page.size() / 2), second = page.substr(page.size() / 2);
      SendMessageW(view, DTM_ADDTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
      SendMessageW(view, DTM_ADDTEXT, 0, reinterpret_cast<LPARAM>(second.c_str()));
      SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
      SendMessageW(view, DTM_ENABLECLEARTYPE, 0, 1);
    });
    return view;
  }

  shell::HtmlViewState View(HWND view) {
    DeviceLock lock;
    std::optional<shell::HtmlViewState> st = shell::HtmlViewOf(view);
    if (!st) throw std::runtime_error("not a viewer");
    return *st;
  }

  RECT ScreenRect(HWND w) {
    RECT r{};
    OnUi(S(), [&] { GetWindowRect(w, &r); });
    return r;
  }

  std::unique_ptr<Session> session;
Session& S() { return *session; }
  HWND main = nullptr;
  HWND pad = nullptr;
};

TEST_F(HtmlViewTest, TheClassExistsOnceTheEntryPointRan) {
  StartProgram();
  OnUi(S(), [&] {
    EXPECT_EQ(CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr),
              nullptr);
  });
  HWND view = MakeViewer("<p>x</p>");
  EXPECT_TRUE(S().HasEvent("InitHTMLControl"));
  shell::HtmlViewState st = View(view);
  EXPECT_TRUE(st.ended);
  EXPECT_TRUE(st.clearType);
  EXPECT_EQ(ToUtf8(st.text), "x");
}

TEST_F(HtmlViewTest, AProfileCanLeaveTheLibraryOut) {
  StartProgram("screen 240 x 320\nhtmlview missing\nprocess \"iexplore.exe\"\n  modules htmlview.dll\n");
  OnUi(S(), [&] {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"htmlview.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD, 0, 0, 10, 10, main, nullptr, nullptr, nullptr),
              nullptr);
  });
}

TEST_F(HtmlViewTest, ThePageDecodesInItsCodePageAndPaintsItsColours) {
  StartProgram();
  HWND view = MakeViewer(LongPage());
  shell::HtmlViewState st = View(view);
  EXPECT_EQ(st.codePage, 1251);
  EXPECT_EQ(ToUtf8(st.title), "Справка");
  EXPECT_EQ(ToUtf8(st.text).rfind("Справка\nParagraph 0 has", 0), 0u) << ToUtf8(st.text);
  EXPECT_EQ(st.background, RGB(0xFF, 0xFF, 0xE0));
  RECT r = ScreenRect(view);
  EXPECT_EQ(S().Pixel(r.left + 1, r.top + 1), 0xFFFFE0u);
  // Scrolled to the end, the red line shows red pixels within its line.
  S().Key(VK_END);
  st = View(view);
  ASSERT_EQ(st.top, st.pageHeight - st.clientHeight);
  const html::Line& last = st.layout.lines.back();
  ASSERT_EQ(last.pieces.at(0).style.color, RGB(255, 0, 0));
  int red = 0;
  for (int y = last.y - st.top; y < last.y - st.top + last.height; ++y)
    for (int x = last.pieces[0].x; x < last.pieces.back().x + last.pieces.back().width; ++x)
      red += S().Pixel(r.left + x, r.top + y) == 0xFF0000u;
  EXPECT_GT(red, 10);
}

TEST_F(HtmlViewTest, LinesWrapWithinTheWindowInBothOrientations) {
  StartProgram();
  HWND view = MakeViewer(LongPage());
  for (int turn = 0; turn < 2; ++turn) {
    if (turn) {
      S().Rotate();
      OnUi(S(), [&] {
        SetWindowPos(main, nullptr, 0, 26, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) - 52,
                     SWP_NOZORDER);
        RECT rc;
        GetClientRect(main, &rc);
        SetWindowPos(pad, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER);
        SetWindowPos(view, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOZORDER);
      });
    }
    RECT client{};
    OnUi(S(), [&] { GetClientRect(view, &client); });
    shell::HtmlViewState st = View(view);
    ASSERT_GT(st.pageHeight, st.clientHeight) << "turn " << turn;
    for (const html::Line& line : st.layout.lines)
      for (const html::Piece& p : line.pieces) EXPECT_LE(p.x + p.width, client.right) << "turn " << turn;
    EXPECT_GT(st.layout.lines.size(), 31u);
  }
}

TEST_F(HtmlViewTest, ScrollsByDragDpadAndScrollBar) {
  StartProgram();
  HWND view = MakeViewer(LongPage());
  RECT r = ScreenRect(view);
  int x = r.left + 60, y = r.top + 200;
  EXPECT_EQ(View(view).top, 0);
  S().Drag(x, y, x, y - 80);
  EXPECT_EQ(View(view).top, 80);
  S().Drag(x, y - 100, x, y);
  EXPECT_EQ(View(view).top, 0);  // not above the page's top
  S().Key(VK_DOWN);
  int line = View(view).top;
  EXPECT_GT(line, 0);
  S().Key(VK_DOWN);
  EXPECT_EQ(View(view).top, 2 * line);
  S().Key(VK_UP);
  EXPECT_EQ(View(view).top, line);
  for (int i = 0; i < 500; ++i) S().Key(VK_DOWN);
  shell::HtmlViewState st = View(view);
  EXPECT_EQ(st.top, st.pageHeight - st.clientHeight);  // stops at the end
  // A tap on the scroll bar's upper arrow scrolls back by a line.
  S().Tap(r.right - 2, r.top + 2);
  EXPECT_EQ(View(view).top, st.top - line);
}

struct CodePageCase {
  const char* name;
  const char* profile;
  bool plainText;
  const char* text;
};
void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.name; }

class HtmlViewCodePage : public HtmlViewTest, public ::testing::WithParamInterface<CodePageCase> {};

// "Справка" in windows-1251 bytes, with no meta tag.
TEST_P(HtmlViewCodePage, TextWithoutACharsetReadsInTheDeviceCodePage) {
  const CodePageCase& c = GetParam();
  StartProgram(c.profile);
  const std::string page = "<b>\xD1\xEF\xF0\xE0\xE2\xEA\xE0</b>";
  HWND view = nullptr;
  OnUi(S(), [&] {
    HMODULE lib = LoadLibraryW(u"htmlview.dll");
    reinterpret_cast<InitProc>(reinterpret_cast<void (*)()>(GetProcAddressW(lib, u"InitHTMLControl")))(nullptr);
    view = CreateWindowExW(0, WC_HTML, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, main, nullptr, nullptr,
                           nullptr);
    SendMessageW(view, DTM_ADDTEXT, c.plainText ? 1 : 0, reinterpret_cast<LPARAM>(page.c_str()));
  });
  EXPECT_EQ(ToUtf8(View(view).text), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HtmlViewCodePage,
    ::testing::Values(CodePageCase{"WesternHtml", "screen 240 x 320\n", false, "Ñïðàâêà"},
                      CodePageCase{"RussianHtml", "screen 240 x 320\ncodepage 1251\n", false, "Справка"},
                      CodePageCase{"RussianPlainText", "screen 240 x 320\ncodepage 1251\n", true, "<b>Справка</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dev
