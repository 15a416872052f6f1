/*
 * Runs a test's steps on a thread of their own, acting on the program's windows from outside the
 * way a person would: it finds them by polling the system's window lists and uses them through
 * posted messages, bounded sent messages and synthesized keys. Every wait polls every 20 ms for at
 * most 30 s. A step that cannot be done records its reason, prints it at once and throws
 * StepFailed. The thread catches it and cancels whatever menu, sheet or dialog is still open, so
 * the program's modal loops end. Failures should be read only after Join, which the destructor
 * also calls.
 */
#include "tests/person/person.h"

#ifdef _WIN32

#include "tests/person/png_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>

namespace persontest {
namespace {

// A step that cannot be done: the person stops.
struct StepFailed {};

// Windows come and go in real time on the program's thread: a wait polls
// this often, for at most this long.
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr auto kLongestWait = std::chrono::seconds(30);
// Each sent message gives up after this long or when the window's thread hangs, so a busy program
// cannot stall the person.
constexpr UINT kAnswerTimeoutMs = 5000;

// Calls found until it yields something true and returns that value. After the deadline it returns
// a value-initialized result: a null HWND or false. found runs before the deadline check, so it is
// tried at least once; 30 s at 20 ms is about 1500 tries.
template <typename Found>
auto WaitFor(Found found) -> decltype(found()) {
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (auto result = found()) {
            return result;
        }
        if (std::chrono::steady_clock::now() > until) {
            return {};
        }
        std::this_thread::sleep_for(kPoll);
    }
}

// Empty on a timeout or a hung thread; longer text is cut to 511 characters.
std::string WindowText(HWND window) {
    char text[512] = "";
    DWORD_PTR copied = 0;
    // Bounded: a window whose thread is busy must not stop the person.
    if (::SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                              kAnswerTimeoutMs, &copied) == 0) {
        return {};
    }
    return text;
}

// The caption as the system keeps it, without a message to the window.
std::string KeptCaption(HWND window) {
    wchar_t text[512] = L"";
    // Non-ASCII characters become '?', so a caption compared against this matches only if it is
    // plain ASCII.
    const int length = ::InternalGetWindowText(window, text, static_cast<int>(std::size(text)));
    std::string caption;
    for (int at = 0; at < length; ++at) {
        caption.push_back(text[at] < 0x80 ? static_cast<char>(text[at]) : '?');
    }
    return caption;
}

// With a caption set, a top-level window matches by exact caption; with an empty caption, it
// matches when a Static child shows boxText. found is the result, null when nothing matched.
struct Search {
    std::string caption;
    std::string boxText;
    HWND found = nullptr;
};

// The class name is compared without case. Returning FALSE stops the enumeration at the first
// matching Static.
BOOL CALLBACK MatchStatic(HWND child, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    char name[32] = "";
    ::GetClassNameA(child, name, sizeof(name));
    if (_stricmp(name, "Static") == 0 && WindowText(child) == search->boxText) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

// Only this process's windows: other test programs may show a sheet or box of
// the same caption on the same display at the same time.
bool OfThisProcess(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    // Hidden windows and those of other processes never match, in either mode.
    if (::IsWindowVisible(window) == FALSE || !OfThisProcess(window)) {
        return TRUE;
    }
    if (!search->caption.empty()) {
        if (KeptCaption(window) == search->caption) {
            search->found = window;
            return FALSE;
        }
        return TRUE;
    }
    // Searches the window's child windows for the box text, with an empty caption so only the text
    // counts.
    Search inner{{}, search->boxText, nullptr};
    ::EnumChildWindows(window, &MatchStatic, reinterpret_cast<LPARAM>(&inner));
    if (inner.found != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindShown(const Search& wanted) {
    // Copied so the caller's search stays unchanged; the enumeration's first match wins.
    Search search = wanted;
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Null when the window does not answer in time or is not a sheet; IsSheet relies on this.
HWND CurrentPage(HWND sheet) {
    DWORD_PTR page = 0;
    ::SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &page);
    return reinterpret_cast<HWND>(page);
}

HWND DirectChild(HWND parent, int id) {
    // A null parent gives null, and a child is returned only when the given window is its parent.
    const HWND child = parent != nullptr ? ::GetDlgItem(parent, id) : nullptr;
    return child != nullptr && ::GetParent(child) == parent ? child : nullptr;
}

// Whether the window is a property sheet: it has pages.
bool IsSheet(HWND window) {
    char name[32] = "";
    ::GetClassNameA(window, name, sizeof(name));
    // "#32770" is the system's dialog class, shared by dialogs, message boxes and sheets. A plain
    // dialog answers with no page, so it does not count as a sheet.
    return std::strcmp(name, "#32770") == 0 && CurrentPage(window) != nullptr;
}

// A shown dialog, sheet or box of this process.
HWND OpenDialog() {
    // Takes the first visible window of the dialog class that this process owns, whether a sheet,
    // box or dialog.
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            char name[16] = "";
            ::GetClassNameA(window, name, sizeof(name));
            if (::IsWindowVisible(window) == FALSE || !OfThisProcess(window) || std::strcmp(name, "#32770") != 0) {
                return TRUE;
            }
            *reinterpret_cast<HWND*>(parameter) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// After a step failed: what the person left open is cancelled, so that the
// program's modal loops end and the test reports instead of waiting for the
// person for ever. Bounded: a window that refuses stays.
void CancelWhatIsOpen() {
    constexpr int kRounds = 50;
    ::EndMenu();
    // Each round cancels one window and then waits 100 ms (five polls) for it to go, so at most 50
    // windows are tried in roughly 5 s. Messages are posted rather than sent, so a modal loop
    // inside the window cannot block this thread.
    for (int round = 0; round < kRounds; ++round) {
        const HWND open = OpenDialog();
        if (open == nullptr) {
            return;
        }
        if (IsSheet(open)) {
            ::PostMessageA(open, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        } else {
            ::PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
        }
        std::this_thread::sleep_for(kPoll * 5);
    }
}

}  // namespace

// The thread starts as soon as the Person is built. finished_ becomes true after the steps end,
// whether they completed or a step failed.
Person::Person(std::function<void(Person&)> steps)
    : thread_([this, steps = std::move(steps)] {
          try {
              steps(*this);
          } catch (const StepFailed&) {
              // The failure is kept.
              CancelWhatIsOpen();
          }
          finished_ = true;
      }) {}

Person::~Person() {
    Join();
}

void Person::Join() {
    // A second call does nothing, because the thread is then no longer joinable.
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Never returns, so the rest of a failing step is skipped up to the thread's catch.
void Person::Fail(const std::string& what) {
    // Said at once too: a program left waiting for the person shows why.
    std::fprintf(stderr, "person: %s\n", what.c_str());
    failures_.push_back(what);
    throw StepFailed{};
}

// Returns true, or fails the step for a null or destroyed window.
bool Person::Alive(HWND window, const char* what) {
    if (window == nullptr || ::IsWindow(window) == FALSE) {
        Fail(std::string("no window for ") + what);
    }
    return true;
}

HWND Person::WaitForWindow(const std::string& caption) {
    // Only a visible window of this process whose caption matches exactly.
    const HWND window = WaitFor([&] { return FindShown(Search{caption, {}, nullptr}); });
    if (window == nullptr) {
        Fail("no window \"" + caption + "\" appeared");
    }
    return window;
}

HWND Person::WaitForBox(const std::string& text) {
    // Returns the top-level window, not the Static child that shows the text.
    const HWND box = WaitFor([&] { return FindShown(Search{{}, text, nullptr}); });
    if (box == nullptr) {
        Fail("no message box \"" + text + "\" appeared");
    }
    return box;
}

HWND Person::WaitForMenu() {
    // "#32768" is the class of the system's popup-menu windows; the first visible one of this
    // process is taken.
    const HWND menu = WaitFor([] {
        HWND found = nullptr;
        ::EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                char name[16] = "";
                ::GetClassNameA(window, name, sizeof(name));
                if (::IsWindowVisible(window) == FALSE || !OfThisProcess(window) || std::strcmp(name, "#32768") != 0) {
                    return TRUE;
                }
                *reinterpret_cast<HWND*>(parameter) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    });
    if (menu == nullptr) {
        Fail("no popup menu appeared");
    }
    return menu;
}

bool Person::WaitUntilGone(HWND window) {
    // Hidden counts as gone as well as destroyed, so a sheet that hides before it is destroyed
    // ends the wait.
    const bool gone = WaitFor([&] { return ::IsWindow(window) == FALSE || ::IsWindowVisible(window) == FALSE; });
    if (!gone) {
        Fail("a window stayed open: \"" + WindowText(window) + "\"");
    }
    return gone;
}

bool Person::Within(const std::function<bool()>& condition) {
    // Unlike the other waits, it does not fail the step; after 30 s it simply returns false.
    return WaitFor([&] { return condition(); });
}

HWND Person::WaitForPageWith(HWND sheet, int id) {
    Alive(sheet, "the sheet");
    // Pages switch after a delay, so this polls until the sheet's current page has the control as
    // a direct child, for example the emulation-mode control on the Configuration sheet's first
    // page.
    const HWND page = WaitFor([&]() -> HWND {
        const HWND current = CurrentPage(sheet);
        return DirectChild(current, id) != nullptr ? current : nullptr;
    });
    if (page == nullptr) {
        Fail("the sheet \"" + WindowText(sheet) + "\" shows no page with control " + std::to_string(id));
    }
    return page;
}

HWND Person::Control(HWND window, int id) {
    Alive(window, "a control");
    // On a sheet the current page is searched first and then the sheet itself, which holds buttons
    // such as Cancel. Other windows are searched directly.
    HWND control = IsSheet(window) ? DirectChild(CurrentPage(window), id) : nullptr;
    if (control == nullptr) {
        control = DirectChild(window, id);
    }
    if (control == nullptr) {
        Fail("\"" + WindowText(window) + "\" has no control " + std::to_string(id));
    }
    // A control that is found but hidden or disabled fails the step, as a person could not use it.
    if (::IsWindowVisible(control) == FALSE || ::IsWindowEnabled(control) == FALSE) {
        Fail("control " + std::to_string(id) + " of \"" + WindowText(window) + "\" cannot be used");
    }
    return control;
}

std::string Person::Text(HWND window, int id) {
    return WindowText(Control(window, id));
}

bool Person::SetText(HWND window, int id, const std::string& text) {
    const HWND field = Control(window, id);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                          kAnswerTimeoutMs, &ignored);
    // The text is read back to confirm it took. Text over 511 characters would never compare
    // equal, because WindowText cuts it.
    if (WindowText(field) != text) {
        Fail("control " + std::to_string(id) + " did not take \"" + text + "\"");
    }
    return true;
}

bool Person::Click(HWND window, int id) {
    // Posted, so a dialog that the click opens can run its modal loop without holding the person.
    // The result only tells whether the message was posted.
    return ::PostMessageA(Control(window, id), BM_CLICK, 0, 0) != FALSE;
}

bool Person::Choose(HWND window, int id, const std::string& item) {
    const HWND box = Control(window, id);
    DWORD_PTR index = 0;
    ::SendMessageTimeoutA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()),
                          SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &index);
    if (static_cast<LRESULT>(index) == CB_ERR) {
        Fail("combo box " + std::to_string(id) + " has no item \"" + item + "\"");
    }
    DWORD_PTR chosen = 0;
    ::SendMessageTimeoutA(box, CB_SETCURSEL, index, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &chosen);
    // CB_SETCURSEL does not notify the parent, so the selection change a person's choice would
    // cause is posted to it.
    return ::PostMessageA(::GetParent(box), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box)) !=
           FALSE;
}

bool Person::PressSheetButton(HWND sheet, int button) {
    Alive(sheet, "the sheet");
    return ::PostMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0) != FALSE;
}

bool Person::Answers(HWND window) {
    DWORD_PTR ignored = 0;
    // True when the window's thread handled a null message within 5 s.
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &ignored) != 0;
}

// All keys go down in order and come up in reverse, so {VK_MENU, 'S'} gives Alt down, S down, S
// up, Alt up: a chord. The input goes to whatever window has the foreground, which is why
// PressKeysOn exists.
void Person::PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> strokes;
    const auto stroke = [&strokes](WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        strokes.push_back(input);
    };
    for (const WORD key : keys) {
        stroke(key, false);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        stroke(*key, true);
    }
    if (::SendInput(static_cast<UINT>(strokes.size()), strokes.data(), sizeof(INPUT)) != strokes.size()) {
        Fail("the keys could not be pressed");
    }
}

void Person::PressKeysOn(HWND window, std::initializer_list<WORD> keys) {
    // Waits up to 30 s until the window is foreground and also painted active, so the keys reach
    // it.
    if (!WaitFor([&] { return IsActive(window); })) {
        Fail("the window \"" + WindowText(window) + "\" never took the keyboard's input");
        return;
    }
    PressKeys(keys);
}

namespace {

GUITHREADINFO InputOf(HWND window) {
    GUITHREADINFO information{};
    information.cbSize = sizeof(information);
    // On failure the structure is zeroed, so hwndActive and hwndFocus are null.
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &information) == FALSE) {
        return GUITHREADINFO{};
    }
    return information;
}

// How far the colour lies from the gradient between two system colours.
double DistanceFromGradient(std::uint32_t shown, int from, int to) {
    const auto parts = [](COLORREF colour) {
        return std::array<double, 3>{double(GetRValue(colour)), double(GetGValue(colour)), double(GetBValue(colour))};
    };
    const std::array<double, 3> pixel{double((shown >> 16) & 0xFF), double((shown >> 8) & 0xFF), double(shown & 0xFF)};
    const std::array<double, 3> start = parts(::GetSysColor(from));
    const std::array<double, 3> end = parts(::GetSysColor(to));
    double along = 0;
    double length = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        along += (pixel[i] - start[i]) * (end[i] - start[i]);
        length += (end[i] - start[i]) * (end[i] - start[i]);
    }
    const double t = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
    double distance = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const double nearest = start[i] + t * (end[i] - start[i]);
        distance += (pixel[i] - nearest) * (pixel[i] - nearest);
    }
    return distance;
}

// Whether the screen shows the window's caption as an active one: along its
// top row (above the caption's text, left of its buttons) most pixels are
// nearer the active caption's colours than the inactive one's.
bool CaptionShownActive(HWND window) {
    WINDOWINFO information{};
    information.cbSize = sizeof(information);
    const Picture picture = CaptureWindow(window);
    if (::GetWindowInfo(window, &information) == FALSE || picture.width == 0) {
        return false;
    }
    // Uses the first row below the top border, from the left border to where the three caption
    // buttons begin.
    const int y = static_cast<int>(information.cyWindowBorders) + 1;
    const int first = static_cast<int>(information.cxWindowBorders);
    const int last = picture.width - first - 3 * ::GetSystemMetrics(SM_CXSIZE);
    int active = 0;
    int inactive = 0;
    for (int x = first; x < last && y < picture.height; ++x) {
        const std::uint32_t shown = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
        if (DistanceFromGradient(shown, COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION) <
            DistanceFromGradient(shown, COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION)) {
            ++active;
        } else {
            ++inactive;
        }
    }
    // Ties count as inactive, so an even split or an empty row gives false, as does a failed
    // capture.
    return active > inactive;
}

}  // namespace

bool Person::IsActive(HWND window) {
    // All three must hold: the system's foreground window, the active window of its thread's input
    // state, and a caption the screen shows as active.
    return ::GetForegroundWindow() == window && InputOf(window).hwndActive == window && CaptionShownActive(window);
}

HWND Person::FocusOn(HWND window) {
    // The focus of the window's thread, which may be a child or another window; null when the
    // information cannot be read.
    return InputOf(window).hwndFocus;
}

// Only a failed capture ends the steps. A blank picture or a failed write is recorded, and the
// steps go on.
void Person::Screenshot(HWND window, const std::string& path) {
    Alive(window, "a screenshot");
    // Painted first: the picture is what a person sees. The display shows a
    // window's painting a moment after it is done (the X server draws it),
    // so the picture is taken until it shows something and two in a row
    // agree, for a bounded time.
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Picture picture = CaptureWindow(window);
    std::string blank = BlankReason(picture);
    bool settled = false;
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    // Stops once a picture is not blank and equals the one before it, or after 30 s. A zero-width
    // capture skips the loop.
    while (picture.width != 0 && !settled && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
        Picture again = CaptureWindow(window);
        settled = blank.empty() && again.pixels == picture.pixels;
        picture = std::move(again);
        blank = BlankReason(picture);
    }
    if (picture.width == 0) {
        Fail("the window \"" + WindowText(window) + "\" could not be captured");
    }
    if (!blank.empty()) {
        failures_.push_back("the screenshot of \"" + WindowText(window) + "\" " + blank);
    }
    if (!WritePng(picture, path)) {
        failures_.push_back("the screenshot " + path + " could not be written");
    }
}

}  // namespace persontest

#endif  // _WIN32
