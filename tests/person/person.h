// A person at the screen of the Windows build: acts on the system's real
// windows from a thread of their own, with the system's functions alone
// (windows found by caption, controls by id, the messages a mouse and
// keyboard would cause), while the program's thread sits in its modal loops.
//
// Whatever goes wrong is kept as a failure for the test to report once the
// person is done; a step that cannot be done ends the person's steps. Windows
// appear in real time, so the person waits for them, bounded.
#pragma once

#include "platform/wintypes.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace persontest {

class Person {
public:
    // Starts the steps on the person's thread.
    explicit Person(std::function<void(Person&)> steps);
    // Waits for the steps to end.
    ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    void Join();
    // The steps have ended, done or failed: a program thread that runs its
    // message loop for the person stops then.
    bool Finished() const { return finished_; }
    const std::vector<std::string>& Failures() const { return failures_; }

    // A shown top-level window with the caption, as the system keeps it: a
    // window whose thread does not answer is found too.
    HWND WaitForWindow(const std::string& caption);
    // A shown message box whose text is text.
    HWND WaitForBox(const std::string& text);
    // A shown popup menu of this process (the system's menu window).
    HWND WaitForMenu();
    // Waits until the window has gone.
    bool WaitUntilGone(HWND window);
    // Whether the condition comes to hold, looked at again and again within
    // the person's longest wait (no failure when it does not).
    static bool Within(const std::function<bool()>& condition);
    // A sheet's page showing the control (its current page).
    HWND WaitForPageWith(HWND sheet, int id);

    // The control: on a sheet the current page's first, then the sheet's.
    HWND Control(HWND window, int id);
    std::string Text(HWND window, int id);
    // Replaces a field's text (WM_SETTEXT; the field tells its parent).
    bool SetText(HWND window, int id, const std::string& text);
    // A click on a button (BM_CLICK, queued for the window's thread).
    bool Click(HWND window, int id);
    // Chooses a combo box item by its text: CB_SETCURSEL, and the parent is
    // told CBN_SELCHANGE as the box tells it when a person chooses.
    bool Choose(HWND window, int id, const std::string& item);
    // A sheet's button by its index (PSBTN_NEXT, PSBTN_OK, ...).
    bool PressSheetButton(HWND sheet, int button);
    // The window answers a message within a few seconds: its thread is not
    // stuck.
    bool Answers(HWND window);
    // Presses the keys in order on the keyboard and lets them go in reverse
    // order (Alt+S: VK_MENU, 'S'): the system gives them to the window with
    // the keyboard focus of the foreground window's thread.
    void PressKeys(std::initializer_list<WORD> keys);
    // Presses the keys once the window has the keyboard's input (IsActive),
    // as a person looks at the window before typing: a window just shown
    // takes the input only when the display has given it the focus, and
    // keys pressed before then reach no window. Fails when it never does
    // within the person's longest wait.
    void PressKeysOn(HWND window, std::initializer_list<WORD> keys);
    // The window has the keyboard's input and shows it: the foreground
    // window, the active window of its thread, and its caption on the screen
    // in the active caption's colours.
    bool IsActive(HWND window);
    // The window with the keyboard focus on the thread of the window.
    static HWND FocusOn(HWND window);
    // Saves the window as a PNG picture and checks that it shows something.
    void Screenshot(HWND window, const std::string& path);

    void Fail(const std::string& what);

private:
    bool Alive(HWND window, const char* what);

    std::vector<std::string> failures_;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

}  // namespace persontest
