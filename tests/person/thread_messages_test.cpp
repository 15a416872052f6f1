// Messages posted to the host's thread itself (no window) while one of the
// plug-in's modal windows runs its loop on that thread: each is offered to
// the thread's message filter hooks as the system's dialog loop offers it,
// and, taken by none, reaches the host's own loop in order once the window
// has closed.
#include "tests/person/host_standin_road.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

#ifdef _WIN32
// What the host's message filter hook saw of thread messages: the message
// numbers with the hook's code.
struct Filtered {
    UINT message;
    int code;
    bool operator==(const Filtered&) const = default;
};
std::vector<Filtered> filtered;

LRESULT CALLBACK FilterHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && message != nullptr && message->hwnd == nullptr && message->message >= WM_APP) {
        filtered.push_back(Filtered{message->message, code});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
#endif

TEST_F(HostStandInRoad, ThreadMessagesPostedDuringASheetReachTheHostsLoopInOrder) {
#ifdef _WIN32
    ASSERT_NO_FATAL_FAILURE(StartDemoSession());
    const HHOOK hook = ::SetWindowsHookExA(WH_MSGFILTER, &FilterHook, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const DWORD hostThread = ::GetCurrentThreadId();
    WithPerson([&](Person& me) {
        const HWND sheet = OpenConfigurationByKeys(me);
        for (UINT number = 1; number <= 3; ++number) {
            ::PostThreadMessageA(hostThread, WM_APP + number, number, 0);
        }
        // The sheet still answers: its loop took the messages and went on.
        if (!me.Answers(sheet)) {
            me.Fail("the sheet stopped answering");
        }
        me.Screenshot(sheet, Screenshot("thread_messages_sheet.png"));
        me.Click(sheet, IDCANCEL);
        me.WaitUntilGone(sheet);
    });
    // The host's loop reads on until the messages are there, bounded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    standIn_->RunUntil([&] {
        return standIn_->ThreadMessages().size() >= 3 || std::chrono::steady_clock::now() > until;
    });
    ::UnhookWindowsHookEx(hook);
    std::vector<UINT> delivered;
    for (const MSG& message : standIn_->ThreadMessages()) {
        delivered.push_back(message.message);
        EXPECT_EQ(message.wParam, message.message - WM_APP) << "each message with its own parameter";
    }
    EXPECT_EQ(delivered, (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 3}));
    EXPECT_EQ(filtered, (std::vector<Filtered>{{WM_APP + 1, MSGF_DIALOGBOX},
                                               {WM_APP + 2, MSGF_DIALOGBOX},
                                               {WM_APP + 3, MSGF_DIALOGBOX}}))
        << "the sheet's loop offered each to the thread's message filter";
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

}  // namespace
