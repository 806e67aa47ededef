// The handlers of the script commands that read the device: the dumps, which
// print, and the checks, which compare what the device shows with what the
// script expects.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "device/automation.h"
#include "device/script.h"
#include "device/script_runner.h"
#include "device/script_table.h"

namespace dev::scripting {
namespace {

std::string Hex(uint32_t rgb) {
  std::ostringstream s;
  s << '#' << std::uppercase << std::hex << std::setw(6) << std::setfill('0') << (rgb & 0xFFFFFF);
  return s.str();
}

// Words or numbers joined with blanks.
template <typename List, typename Show>
std::string Joined(const List& items, Show show) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " ") + show(item);
  return out;
}

// The selected or the focused row of the main list, -1 when none.
int MarkedRow(Session& session, bool focused) {
  std::vector<RowView> rows = session.MainListRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (focused ? rows[i].focused : rows[i].selected) return static_cast<int>(i);
  return -1;
}

std::string RowName(int64_t row) { return row < 0 ? std::string("none") : "row " + std::to_string(row); }

}  // namespace

// Output.

bool RunEcho(ScriptRunner& run, const ScriptCommand& c) {
  run.out << c.args[0].text << '\n';
  return true;
}

bool RunDumpTree(ScriptRunner& run, const ScriptCommand&) {
  run.out << run.session.WindowTree();
  return true;
}

bool RunDumpRows(ScriptRunner& run, const ScriptCommand& c) {
  for (const RowView& r : run.Rows(c, 0)) {
    run.out << Shown(JoinRow(r));
    if (r.selected || r.focused)
      run.out << "\t[" << (r.selected ? "selected" : "") << (r.selected && r.focused ? " " : "")
              << (r.focused ? "focused" : "") << "]";
    run.out << '\n';
  }
  return true;
}

bool RunDumpDialog(ScriptRunner& run, const ScriptCommand&) {
  run.out << run.session.DumpDialog();
  return true;
}

bool RunDumpColumns(ScriptRunner& run, const ScriptCommand& c) {
  HWND list = run.List(c, 0);
  std::vector<std::string> names = run.session.ListColumns(list);
  std::vector<int> widths = run.session.ListColumnWidths(list);
  for (size_t i = 0; i < widths.size(); ++i)
    run.out << i << '\t' << widths[i] << '\t' << Quote(i < names.size() ? names[i] : "") << '\n';
  return true;
}

bool RunDumpMenu(ScriptRunner& run, const ScriptCommand& c) {
  for (const MenuItemView& item : run.session.MenuItems(Texts(c.args))) run.out << Shown(MenuLine(item)) << '\n';
  return true;
}

bool RunDumpRegistry(ScriptRunner& run, const ScriptCommand&) {
  run.out << run.session.Registry();
  return true;
}

bool RunDumpProcesses(ScriptRunner& run, const ScriptCommand&) {
  run.out << run.session.Processes();
  return true;
}

bool RunDumpEvents(ScriptRunner& run, const ScriptCommand&) {
  for (const std::string& e : run.session.Events()) run.out << Shown(e) << '\n';
  return true;
}

bool RunDumpTray(ScriptRunner& run, const ScriptCommand&) {
  for (const TrayIconView& t : run.session.TrayIcons())
    run.out << "icon " << t.id << " message " << t.callbackMessage << " at " << t.rect.left << "," << t.rect.top
            << " tip " << Quote(t.tip) << '\n';
  return true;
}

bool RunDumpGdi(ScriptRunner& run, const ScriptCommand&) {
  run.out << run.session.GdiObjects() << '\n';
  return true;
}

bool RunDumpCalls(ScriptRunner& run, const ScriptCommand&) {
  run.out << DumpCalls(run.session.Calls());
  return true;
}

bool RunScreenshot(ScriptRunner& run, const ScriptCommand& c) {
  run.session.Screenshot(c.args[0].text);
  return true;
}

// Checks.

bool RunExpectRows(ScriptRunner& run, const ScriptCommand& c) {
  size_t n = run.Rows(c, 1).size();
  if (static_cast<int64_t>(n) != c.args[0].number) return run.Expected(c.args[0].text + " rows", std::to_string(n));
  return true;
}

bool RunExpectRow(ScriptRunner& run, const ScriptCommand& c) {
  const std::vector<ScriptArg>& a = c.args;
  std::vector<RowView> rows = run.session.MainListRows();
  size_t i = static_cast<size_t>(a[0].number);
  if (i >= rows.size())
    return run.Expected("row " + a[0].text, "the list has " + std::to_string(rows.size()) + " rows");
  const RowView& r = rows[i];
  if (Shown(r.name()) != a[1].text) return run.Expected("name " + Quote(a[1].text), Quote(r.name()));
  if (a.size() > 2 && Shown(r.memory()) != a[2].text)
    return run.Expected("memory " + Quote(a[2].text), Quote(r.memory()));
  return true;
}

bool RunExpectText(ScriptRunner& run, const ScriptCommand& c) {
  HWND w = run.session.FindControl(static_cast<int>(c.args[0].number));
  if (!w) return run.Expected("a control with ID " + c.args[0].text, "none");
  std::string text = run.session.WindowText(w);
  if (Shown(text) != c.args[1].text) return run.Expected(Quote(c.args[1].text), Quote(text));
  return true;
}

bool RunExpectTitle(ScriptRunner& run, const ScriptCommand& c) {
  std::string title = run.session.NavigationTitle();
  if (Shown(title) != c.args[0].text) return run.Expected(Quote(c.args[0].text), Quote(title));
  return true;
}

// A number is compared with a REG_DWORD, a text with a string; a value of the
// other type is named in the failure.
bool RunExpectRegistry(ScriptRunner& run, const ScriptCommand& c) {
  const std::vector<ScriptArg>& a = c.args;
  Session& s = run.session;
  if (a[2].isNumber) {
    std::optional<uint32_t> v = s.RegistryDword(a[0].text, a[1].text);
    uint32_t want = static_cast<uint32_t>(a[2].number);
    if (!v) {
      std::optional<std::string> str = s.RegistryString(a[0].text, a[1].text);
      return run.Expected(std::to_string(want), str ? "the string " + Quote(*str) : std::string("no such value"));
    }
    if (*v != want) return run.Expected(std::to_string(want), std::to_string(*v));
    return true;
  }
  std::optional<std::string> v = s.RegistryString(a[0].text, a[1].text);
  if (!v) {
    std::optional<uint32_t> d = s.RegistryDword(a[0].text, a[1].text);
    return run.Expected(Quote(a[2].text), d ? "the number " + std::to_string(*d) : std::string("no such value"));
  }
  if (Shown(*v) != a[2].text) return run.Expected(Quote(a[2].text), Quote(*v));
  return true;
}

bool RunExpectNoRegistry(ScriptRunner& run, const ScriptCommand& c) {
  const std::vector<ScriptArg>& a = c.args;
  if (a.size() == 1) {
    if (run.session.RegistryKeyExists(a[0].text)) return run.Expected("no key " + Quote(a[0].text), "the key exists");
    return true;
  }
  std::optional<uint32_t> d = run.session.RegistryDword(a[0].text, a[1].text);
  std::optional<std::string> str = run.session.RegistryString(a[0].text, a[1].text);
  if (d) return run.Expected("no value " + a[1].text, std::to_string(*d));
  if (str) return run.Expected("no value " + a[1].text, Quote(*str));
  return true;
}

// `expect event` and `expect no event`.
bool RunExpectEvent(ScriptRunner& run, const ScriptCommand& c) {
  const std::string& want = c.args[0].text;
  std::vector<std::string> events = run.session.Events();
  const std::string* hit = nullptr;
  for (const std::string& e : events)
    if (!hit && Shown(e).find(want) != std::string::npos) hit = &e;
  if (c.op == ScriptOp::ExpectNoEvent) {
    if (hit) return run.Expected("no event with " + Quote(want), Quote(*hit));
    return true;
  }
  if (hit) return true;
  std::string recent;
  for (size_t i = events.size() > 5 ? events.size() - 5 : 0; i < events.size(); ++i)
    recent += (recent.empty() ? "" : ", ") + Quote(events[i]);
  return run.Expected("an event with " + Quote(want),
                      events.empty() ? std::string("no events") : "the last events " + recent);
}

bool RunExpectMessageBox(ScriptRunner& run, const ScriptCommand& c) {
  const std::vector<ScriptArg>& a = c.args;
  std::optional<MessageBoxView> box = run.session.OpenMessageBox();
  if (!box) return run.Expected(a.empty() ? "a message box" : "a message box " + Quote(a[0].text), "none is open");
  if (!a.empty() && Shown(box->text) != a[0].text) return run.Expected(Quote(a[0].text), Quote(box->text));
  return true;
}

bool RunExpectNoMessageBox(ScriptRunner& run, const ScriptCommand&) {
  std::optional<MessageBoxView> box = run.session.OpenMessageBox();
  if (box) return run.Expected("no message box", Quote(box->text));
  return true;
}

// The program settles first.
bool RunExpectExit(ScriptRunner& run, const ScriptCommand& c) {
  Session& s = run.session;
  if (!s.Exited()) {
    s.TryWaitIdle();
    if (!s.Exited()) {
      std::optional<MessageBoxView> box = s.OpenMessageBox();
      return run.Expected("exit code " + c.args[0].text,
                          box ? "still running, with the message box " + Quote(box->text) + " open"
                              : std::string("still running"));
    }
  }
  int code = s.ExitCode();
  if (code != static_cast<int>(c.args[0].number))
    return run.Expected("exit code " + c.args[0].text, std::to_string(code));
  return true;
}

bool RunExpectPixel(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.OnScreen(c, 0)) return false;
  uint32_t p = run.session.Pixel(static_cast<int>(c.args[0].number), static_cast<int>(c.args[1].number)) & 0xFFFFFF;
  uint32_t want = static_cast<uint32_t>(c.args[2].number);
  if (p != want) return run.Expected(Hex(want), Hex(p));
  return true;
}

bool RunExpectTray(ScriptRunner& run, const ScriptCommand& c) {
  size_t n = run.session.TrayIcons().size();
  if (static_cast<int64_t>(n) != c.args[0].number) return run.Expected(c.args[0].text + " icons", std::to_string(n));
  return true;
}

bool RunExpectBlocked(ScriptRunner& run, const ScriptCommand& c) {
  Session& s = run.session;
  if (s.LastIdle() != IdleResult::Blocked)
    return run.Expected("the program blocked", s.Exited() ? std::string("it has exited") : "it is not blocked");
  if (!c.args.empty() && s.LastIdleReason().find(c.args[0].text) == std::string::npos)
    return run.Expected("blocked in " + Quote(c.args[0].text), Quote(s.LastIdleReason()));
  return true;
}

bool RunExpectMenu(ScriptRunner& run, const ScriptCommand& c) {
  std::vector<std::string> path = Texts(c.args);
  MenuItemView item = run.session.MenuItem(path);
  for (const ScriptArg& state : c.args) {
    if (!state.isNumber || MenuStates()[static_cast<size_t>(state.number)].has(item)) continue;
    return run.Expected(Quote(path.back()) + " " + state.text, Shown(MenuLine(item)));
  }
  return true;
}

bool RunExpectNoMenu(ScriptRunner& run, const ScriptCommand&) {
  if (!run.session.MenuOpen()) return true;
  std::vector<MenuItemView> items = run.session.MenuItems();
  return run.Expected("no menu open", "a menu of " + std::to_string(items.size()) + " items" +
                                          (items.empty() ? "" : ", the first " + Quote(items[0].text)));
}

bool RunExpectSoftKeys(ScriptRunner& run, const ScriptCommand& c) {
  std::string want = Joined(c.args, [](const ScriptArg& k) { return Quote(k.text); });
  std::string got = Joined(run.session.SoftKeys(), [](const std::string& k) { return Quote(k); });
  if (want != got) return run.Expected(want.empty() ? "no soft keys" : want, got.empty() ? "none" : got);
  return true;
}

// `expect selected` and `expect focused`.
bool RunExpectMarkedRow(ScriptRunner& run, const ScriptCommand& c) {
  int row = MarkedRow(run.session, c.op == ScriptOp::ExpectFocused);
  if (row != c.args[0].number) return run.Expected(RowName(c.args[0].number), RowName(row));
  return true;
}

bool RunExpectColumns(ScriptRunner& run, const ScriptCommand& c) {
  std::vector<int> widths = run.session.ListColumnWidths(run.List(c, c.args.size()));
  std::string want = Joined(c.args, [](const ScriptArg& w) { return w.text; });
  std::string got = Joined(widths, [](int w) { return std::to_string(w); });
  if (want != got) return run.Expected("widths " + want, got.empty() ? "no columns" : got);
  return true;
}

}  // namespace dev::scripting
