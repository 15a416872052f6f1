// The emulator firmware update as a person sees it: the connect thread asks
// in a box of its own, then shows its "Downloading..." window while it
// writes the adapter program block by block. The simulated emulator's
// adapter-program entries are slowed down so that the download takes
// seconds, as the real emulator's do: meanwhile the window answers, shows
// its two texts and its bar moves. Afterwards the host takes keys again.
#include "tests/person/host_standin_road.h"

#include "platform/common_controls.h"
#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using persontest::HostStandInRoad;
using persontest::Person;

#ifdef _WIN32
constexpr char kUpdateQuestion[] = "A newer version of Emulator firmware is available. \nUpdate now?";
constexpr UINT kAnswerMs = 5000;

// The texts of the window's static controls, each asked of the window's
// thread (empty when it does not answer).
std::vector<std::string> StaticTexts(HWND window) {
    std::vector<std::string> texts;
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "";
        ::GetClassNameA(child, name, sizeof(name));
        if (_stricmp(name, "Static") != 0) {
            continue;
        }
        char text[128] = "";
        DWORD_PTR copied = 0;
        ::SendMessageTimeoutA(child, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                              kAnswerMs, &copied);
        texts.emplace_back(text);
    }
    return texts;
}
#endif

TEST_F(HostStandInRoad, TheDownloadingWindowAnswersAndShowsItsProgressWhileTheFirmwareIsWritten) {
#ifdef _WIN32
    // The emulator's adapter program made older than the file's, its
    // checksum fixed: the connect offers the update.
    std::vector<BYTE> older = {'Q', '3', 'v', 'A', 'D', 'P', ' ', 'V', '0', '.', '9', '0'};
    older.resize(16, 0);
    ASSERT_EQ(emulator_.control.writeEmulator(0x11010, older.data(), 16), Q3V_SIM_OK);
    std::vector<BYTE> program(0x3FFFC - 0x10000);
    ASSERT_EQ(emulator_.control.readEmulator(0x10000, program.data(), static_cast<DWORD>(program.size())),
              Q3V_SIM_OK);
    DWORD sum = 0;
    for (const BYTE byte : program) {
        sum += byte;
    }
    const BYTE sumBytes[4] = {static_cast<BYTE>(sum), static_cast<BYTE>(sum >> 8), static_cast<BYTE>(sum >> 16),
                              static_cast<BYTE>(sum >> 24)};
    ASSERT_EQ(emulator_.control.writeEmulator(0x3FFFC, sumBytes, 4), Q3V_SIM_OK);
    // Each adapter-program entry takes 300 ms, as the emulator's flash does.
    ASSERT_EQ(emulator_.control.injectFault(Q3V_SIM_FAULT_SLOW_ADAPTER, 300, 100), Q3V_SIM_OK);
    ASSERT_NO_FATAL_FAILURE(HoldSelection());

    bool questionActive = false;
    bool answered = false;
    std::vector<std::string> texts;
    std::set<LRESULT> positions;
    Person person([&](Person& me) {
        const HWND question = me.WaitForBox(kUpdateQuestion);
        questionActive = Person::Within([&] { return me.IsActive(question); });
        me.Click(question, IDOK);
        const HWND window = me.WaitForWindow("Downloading...");
        answered = me.Answers(window);
        texts = StaticTexts(window);
        // The bar, read as long as the window shows; the picture once it has
        // moved.
        bool pictured = false;
        while (::IsWindow(window) != FALSE && ::IsWindowVisible(window) != FALSE) {
            DWORD_PTR position = 0;
            if (::SendMessageTimeoutA(::GetDlgItem(window, res_id::kDownloadProgress), PBM_GETPOS, 0, 0,
                                      SMTO_ABORTIFHUNG, kAnswerMs, &position) != 0) {
                positions.insert(static_cast<LRESULT>(position));
            }
            if (!pictured && position > 0 && position < 100) {
                me.Screenshot(window, Screenshot("downloading.png"));
                pictured = true;
            }
            ::Sleep(20);
        }
        if (!pictured) {
            me.Fail("the bar never showed the download under way");
        }
    });
    EXPECT_EQ(host_->StartTargetSession(), S_OK);
    person.Join();
    EXPECT_TRUE(person.Failures().empty()) << person.Failures().front();
    EXPECT_TRUE(questionActive) << "the connect thread's question is the active window";
    EXPECT_TRUE(answered) << "the window's thread answers while it writes";
    EXPECT_EQ(texts, (std::vector<std::string>{"Now Downloading Emulator firmware.", "Do not disconnect USB cable."}));
    EXPECT_GE(positions.size(), 2u) << "the bar moved";
    std::vector<BYTE> version(16);
    ASSERT_EQ(emulator_.control.readEmulator(0x11010, version.data(), 16), Q3V_SIM_OK);
    EXPECT_EQ(std::string(version.begin(), version.begin() + 12), "Q3vADP V1.00") << "rewritten from the file";
    ExpectHostTakesKeys("the firmware update", "host_after_update.png");
    EXPECT_EQ(host_->EndTargetSession(), S_OK);
#endif
}

}  // namespace
