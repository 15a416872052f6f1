// The host storm's breakpoints and break conditions: set, enabled,
// disabled and removed through the host's own list, its break-list window
// (one at a time, or all at once) and the plug-in's console commands. A
// change that answered success is in the host's lists; the runs judge that
// the target stops where the lists say.
#include "tests/road/host_storm.h"

#include "sim/host/break_list_window.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace roadtest {

namespace {

using namespace storm;
using testing_support::Below;
using testing_support::HexText;

// List ids and values the break-list window takes. Breakpoints are list 0 and conditions list 1.
// An index of -1 acts on every row of a list, and a row state of 1 reads as enabled.
constexpr LONG kBreakpointList = 0;
constexpr LONG kConditionList = 1;
constexpr LONG kWholeList = -1;
constexpr DWORD kEnabled = 1;
// The demo device's break-condition channels, and the row of a free one.
constexpr std::uint32_t kChannels = 2;
// The condition text of a free channel's row. HostLists counts a row as set only when its text
// differs from this.
constexpr char kFreeCondition[] = "None";
// The host lists only a few breakpoints at once.
constexpr std::size_t kMostBreakpoints = 3;

// Where the storm sets breakpoints and conditions: the loop, and places it
// never reaches (a breakpoint also in RAM).
DWORD DrawAddress(StormRng& rng, bool ram) {
    // Draws among the loop's addresses plus one or two extra places. For example, with four loop
    // addresses and ram true, Below draws 0 to 5: 0 to 3 pick from kLoop, 4 picks kUnreachedFlash
    // and 5 picks kRamCode. With ram false, only 0 to 4 can come.
    const std::uint32_t pick = Below(rng, static_cast<std::uint32_t>(kLoop.size()) + (ram ? 2 : 1));
    return pick < kLoop.size() ? kLoop[pick] : pick == kLoop.size() ? kUnreachedFlash : kRamCode;
}

// Bare uppercase hex with no prefix, as the console command lines take it; 0x1A2 gives "1A2".
// Sixteen chars hold the eight digits of any 32-bit value plus the terminator.
std::string Hex(DWORD address) {
    char text[16];
    std::snprintf(text, sizeof(text), "%X", static_cast<unsigned>(address));
    return text;
}

// The values must not be empty. Each caller draws from a list only after checking that it holds
// something.
template <typename T>
const T& Pick(StormRng& rng, const std::vector<T>& values) {
    return values[Below(rng, static_cast<std::uint32_t>(values.size()))];
}

}  // namespace

// Reads the lists back from the host itself: breakpoints from the session, conditions from the
// break-list window's rows. A condition counts as enabled only when its row is set and its state
// is kEnabled. The conditions keep row order, so row i is channel i + 1.
HostStorm::Lists HostStorm::HostLists() const {
    Lists lists;
    for (const auto& breakpoint : session_->Breaks()) {
        lists.breakpoints.insert(breakpoint.address);
        if (breakpoint.enabled) {
            lists.enabledBreakpoints.insert(breakpoint.address);
        }
    }
    // A fresh window each call, so the rows read are the ones current after the last change.
    const simhost::BreakListWindow window(host_->Services());
    for (const simhost::BreakListRow& row : window.Rows(kConditionList)) {
        const bool set = row.condition != kFreeCondition;
        lists.conditions.push_back({set, set && row.state == kEnabled, row.address});
        if (set && row.state == kEnabled) {
            lists.enabledConditions.insert(row.address);
        }
    }
    return lists;
}

// Newlines are flattened so the printed line stays one line. Success needs both S_OK and nothing
// told since the operation's counts were taken.
bool HostStorm::Command(const std::string& line) {
    const simhost::CommandOutput output = commands_->Execute(line);
    std::string text = output.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    Print("cmd " + line + ": " + simhost::ResultText(output.result) + (text.empty() ? "" : " " + text));
    return output.result == S_OK && !Told();
}

// detail_ is set first, so a failure found in the check names the command. A refused or told
// command returns false and its lists are not judged.
bool HostStorm::CommandChanges(const std::string& line, const std::function<bool(const Lists&)>& holds) {
    detail_ = "cmd " + line;
    if (!Command(line)) {
        return false;
    }
    ExpectLists(detail_, holds);
    return true;
}

// Skipped once a failure is recorded, so the first failure is the one kept.
void HostStorm::ExpectLists(const std::string& what, const std::function<bool(const Lists&)>& holds) {
    if (!Failed() && !holds(HostLists())) {
        Expect(false, Check::ListChanged, what + " answered success, and the host's lists do not show it");
    }
}

// One change of the PC breakpoints: through the host's own list, the
// break-list window or a console command.
bool HostStorm::Breakpoints(StormRng& rng) {
    // One snapshot of the lists, taken before any change, from which the helpers choose addresses.
    const Lists lists = HostLists();
    switch (Below(rng, 3)) {
    case 0:
        return HostBreakpoint(rng, lists);
    case 1:
        return BreakpointCommand(rng, lists);
    default:
        return BreakpointListWindow(rng);
    }
}

// Adds while fewer than kMostBreakpoints are listed, always when none are and on a coin flip
// otherwise. Else it removes or toggles one listed breakpoint.
bool HostStorm::HostBreakpoint(StormRng& rng, const Lists& lists) {
    const auto breaks = session_->Breaks();
    if (breaks.size() < kMostBreakpoints && (breaks.empty() || Below(rng, 2) == 0)) {
        DWORD address = DrawAddress(rng, true);
        // Redraws until the address is not yet listed. With at most two listed and at least three
        // places to draw, a free address can come.
        while (lists.breakpoints.contains(address)) {
            address = DrawAddress(rng, true);
        }
        detail_ = "the host adds " + HexText(address);
        if (!session_->AddBreak(address) || Told()) {
            return false;
        }
        ExpectLists(detail_, [&](const Lists& now) { return now.enabledBreakpoints.contains(address); });
        return true;
    }
    // RemoveBreak takes a 1-based number. With three breakpoints, number is 1 to 3 and chosen is
    // breaks[number - 1].
    const std::size_t number = 1 + Below(rng, static_cast<std::uint32_t>(breaks.size()));
    // breaks is a local copy (auto drops the reference), so chosen stays readable in the checks
    // after the session's list has changed.
    const auto& chosen = breaks[number - 1];
    if (Below(rng, 2) == 0) {
        detail_ = "the host removes " + HexText(chosen.address);
        if (!session_->RemoveBreak(number) || Told()) {
            return false;
        }
        ExpectLists(detail_, [&](const Lists& now) { return !now.breakpoints.contains(chosen.address); });
        return true;
    }
    // Flips the chosen breakpoint's state through the host's breakpoint service, which takes its
    // id, not its number.
    const bool enable = !chosen.enabled;
    detail_ = std::string("the host ") + (enable ? "enables " : "disables ") + HexText(chosen.address);
    if (FAILED(host_->Services().Breakpoints().EnableUserBreakpoint(chosen.id, enable)) || Told()) {
        return false;
    }
    ExpectLists(detail_, [&](const Lists& now) { return now.enabledBreakpoints.contains(chosen.address) == enable; });
    return true;
}

bool HostStorm::BreakpointCommand(StormRng& rng, const Lists& lists) {
    // A fresh address when nothing is listed, or one time in three; otherwise one of the listed
    // breakpoints.
    const DWORD address = lists.breakpoints.empty() || Below(rng, 3) == 0
                              ? DrawAddress(rng, true)
                              : Pick(rng, std::vector<DWORD>(lists.breakpoints.begin(), lists.breakpoints.end()));
    std::string line;
    std::function<bool(const Lists&)> holds;
    // With the list full, 1 + Below(3) skips case 0, so no "bp" tries to add a fourth. Otherwise
    // all four commands can come.
    switch (lists.breakpoints.size() >= kMostBreakpoints ? 1 + Below(rng, 3) : Below(rng, 4)) {
    case 0:
        line = "bp " + Hex(address);
        holds = [=](const Lists& now) { return now.breakpoints.contains(address); };
        break;
    case 1:
        line = "bc " + Hex(address);
        holds = [=](const Lists& now) { return !now.breakpoints.contains(address); };
        break;
    case 2:
        // With no address, "bc" must leave no breakpoint listed at all.
        line = "bc";
        holds = [](const Lists& now) { return now.breakpoints.empty(); };
        break;
    default: {
        const bool enable = Below(rng, 2) == 0;
        line = "be " + Hex(address) + (enable ? " enable" : " disable");
        // "be" that answered success must leave the address listed, and in the state asked for.
        holds = [=](const Lists& now) {
            return now.breakpoints.contains(address) && now.enabledBreakpoints.contains(address) == enable;
        };
        break;
    }
    }
    return CommandChanges(line, holds);
}

bool HostStorm::BreakpointListWindow(StormRng& rng) {
    const simhost::BreakListWindow window(host_->Services());
    const auto rows = window.Rows(kBreakpointList);
    const bool enable = Below(rng, 2) == 0;
    // The whole list is changed when the window shows no rows, or one time in three; the enable
    // drawn above serves both branches.
    if (rows.empty() || Below(rng, 3) == 0) {
        detail_ = std::string("the break list ") + (enable ? "enables" : "disables") + " every breakpoint";
        if (FAILED(window.Enable(kBreakpointList, kWholeList, enable)) || Told()) {
            return false;
        }
        ExpectLists(detail_, [&](const Lists& now) {
            // Enabling all must leave every listed breakpoint enabled; disabling all must leave
            // none enabled.
            return enable ? now.enabledBreakpoints == now.breakpoints : now.enabledBreakpoints.empty();
        });
        return true;
    }
    const auto index = static_cast<LONG>(Below(rng, static_cast<std::uint32_t>(rows.size())));
    // The address is read before the change, so the check can look for it after the row is gone.
    const DWORD address = rows[static_cast<std::size_t>(index)].address;
    if (Below(rng, 2) == 0) {
        detail_ = "the break list removes " + HexText(address);
        if (FAILED(window.Remove(kBreakpointList, index)) || Told()) {
            return false;
        }
        ExpectLists(detail_, [&](const Lists& now) { return !now.breakpoints.contains(address); });
        return true;
    }
    detail_ = std::string("the break list ") + (enable ? "enables " : "disables ") + HexText(address);
    if (FAILED(window.Enable(kBreakpointList, index, enable)) || Told()) {
        return false;
    }
    ExpectLists(detail_, [&](const Lists& now) { return now.enabledBreakpoints.contains(address) == enable; });
    return true;
}

// One change of the break conditions: a console command, or the
// break-list window's rows one at a time or all at once.
bool HostStorm::Conditions(StormRng& rng) {
    const Lists lists = HostLists();
    if (Below(rng, 2) == 0) {
        return ConditionCommand(rng, lists);
    }
    const simhost::BreakListWindow window(host_->Services());
    const bool enable = Below(rng, 2) == 0;
    // Below(kChannels + 1) - 1 gives -1, 0 or 1 for two channels, and -1 is kWholeList. So one
    // draw in three acts on the whole list, the others on one row.
    const auto index = static_cast<LONG>(Below(rng, kChannels + 1)) - 1;
    if (index == kWholeList) {
        detail_ = std::string("the break list ") + (enable ? "enables" : "disables") + " every condition";
        if (FAILED(window.Enable(kConditionList, kWholeList, enable)) || Told()) {
            return false;
        }
        ExpectLists(detail_, [&](const Lists& now) {
            // Rows that are free are passed over; every set row must end in the state asked for.
            return std::all_of(now.conditions.begin(), now.conditions.end(),
                               [&](const Condition& row) { return !row.set || row.enabled == enable; });
        });
        return true;
    }
    const auto row = static_cast<std::size_t>(index);
    if (Below(rng, 3) == 0) {
        detail_ = "the break list removes condition " + std::to_string(row + 1);
        if (FAILED(window.Remove(kConditionList, index)) || Told()) {
            return false;
        }
        // The bound check keeps a list shorter than the channel count from being indexed past its
        // end.
        ExpectLists(detail_, [&](const Lists& now) { return row < now.conditions.size() && !now.conditions[row].set; });
        return true;
    }
    detail_ = std::string("the break list ") + (enable ? "enables" : "disables") + " condition " +
              std::to_string(row + 1);
    if (FAILED(window.Enable(kConditionList, index, enable)) || Told()) {
        return false;
    }
    ExpectLists(detail_, [&](const Lists& now) {
        // Enabling or disabling a free row passes if the row stays free.
        return row < now.conditions.size() && (!now.conditions[row].set || now.conditions[row].enabled == enable);
    });
    return true;
}

bool HostStorm::ConditionCommand(StormRng& rng, const Lists& lists) {
    // The addresses of the set channels, which the address forms of bce and bcc choose from.
    std::vector<DWORD> held;
    for (const Condition& row : lists.conditions) {
        if (row.set) {
            held.push_back(row.address);
        }
    }
    const std::uint32_t channel = 1 + Below(rng, kChannels);
    const std::string named = " channel " + std::to_string(channel);
    const std::size_t row = channel - 1;
    std::string line;
    std::function<bool(const Lists&)> holds;
    // With every channel set, 1 + Below(5) skips case 0, the only case that sets a new condition.
    // Of the six cases, three (3 to 5) clear.
    switch (held.size() == kChannels ? 1 + Below(rng, 5) : Below(rng, 6)) {
    case 0: {
        const DWORD address = DrawAddress(rng, false);
        const bool nameChannel = Below(rng, 2) == 0;
        line = "bcs" + (nameChannel ? named : "") + " address " + Hex(address);
        // Without a named channel, any enabled row with the address satisfies the check; with one,
        // that row must hold it, enabled.
        holds = [=](const Lists& now) {
            if (nameChannel) {
                return row < now.conditions.size() && now.conditions[row].enabled &&
                       now.conditions[row].address == address;
            }
            return now.enabledConditions.contains(address);
        };
        break;
    }
    case 1:
    case 2: {
        const bool enable = Below(rng, 2) == 0;
        // which is 0 for every channel, 1 for the named channel, or 2 for a held address. 2 is
        // drawn only when held is not empty, so Pick has values.
        const std::uint32_t which = held.empty() ? Below(rng, 2) : Below(rng, 3);
        const DWORD address = which == 2 ? Pick(rng, held) : 0;
        line = std::string("bce ") + (enable ? "enable" : "disable") +
               (which == 1 ? named : which == 2 ? " address " + Hex(address) : "");
        holds = [=](const Lists& now) {
            for (std::size_t i = 0; i < now.conditions.size(); ++i) {
                const Condition& c = now.conditions[i];
                // Only the rows the command meant are checked, and a free meant row is passed
                // over.
                const bool meant = which == 0 || (which == 1 && i == row) || (which == 2 && c.address == address);
                if (meant && c.set && c.enabled != enable) {
                    return false;
                }
            }
            return true;
        };
        break;
    }
    default: {
        const std::uint32_t which = held.empty() ? Below(rng, 2) : Below(rng, 3);
        const DWORD address = which == 2 ? Pick(rng, held) : 0;
        line = "bcc" + (which == 1 ? named : which == 2 ? " address " + Hex(address) : "");
        holds = [=](const Lists& now) {
            for (std::size_t i = 0; i < now.conditions.size(); ++i) {
                const Condition& c = now.conditions[i];
                const bool meant = which == 0 || (which == 1 && i == row) || (which == 2 && c.address == address);
                // Every row that bcc meant must be free afterward.
                if (meant && c.set) {
                    return false;
                }
            }
            return true;
        };
        break;
    }
    }
    return CommandChanges(line, holds);
}

// A console command of either kind, then a go: what the command changed
// must be what the go meets.
// The go is judged on its own, whatever the command answered or told: it
// stops where the host's lists say after the command.
bool HostStorm::CommandAndGo(StormRng& rng) {
    const Lists lists = HostLists();
    const bool changed = Below(rng, 2) == 0 ? BreakpointCommand(rng, lists) : ConditionCommand(rng, lists);
    // A failure the command's checks already recorded ends the operation before any go.
    if (Failed()) {
        return changed;
    }
    // The counts are taken again after the command, so what the command told is not charged to the
    // go's judgement.
    boxesBefore_ = ui_->Boxes().size();
    textsBefore_ = host_->Services().ReportedErrors().size();
    instructionsBefore_ = Status().instructions;
    // The go starts from a random loop address. The operation claims success only when both the
    // command and the go did.
    const bool ran = GoFrom(kLoop[Below(rng, static_cast<std::uint32_t>(kLoop.size()))], "a go after the command");
    return changed && ran;
}

}  // namespace roadtest
