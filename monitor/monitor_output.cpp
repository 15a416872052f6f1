/*
 * Gathers a monitor command's text answer in the monitor data payload, with g_monitorOutputUsed
 * counting the bytes written and header words 1 and 0 holding that count and the reply kind. A
 * command calls a Begin function to zero the count, appends or erases text, then calls
 * EndMonitorCommand to mark its reply pending.
 */
#include "monitor/monitor_output.h"

#include "link/monitor_data.h"

#include <algorithm>
#include <cstring>

std::atomic<DWORD> g_monitorOutputUsed{0};

namespace {

constexpr std::size_t kKindWord = 0;
constexpr std::size_t kLengthWord = 1;

}  // namespace

void AppendMonitorOutput(const char* text, WORD length) {
    const DWORD used = std::min<DWORD>(g_monitorOutputUsed, kMonitorPayloadCapacity);
    // Only what fits is copied: used 10 and length 5 give 15, and once used reaches capacity,
    // copied is 0.
    const DWORD copied = std::min<DWORD>(length, static_cast<DWORD>(kMonitorPayloadCapacity) - used);
    std::memcpy(g_monitorData.Payload().data() + used, text, copied);
    g_monitorOutputUsed = used + copied;
    g_monitorData.SetWord(kLengthWord, used + copied);
    g_monitorData.SetWord(kKindWord, kMonitorReplyText);
}

void EraseMonitorOutput(DWORD first, DWORD last) {
    const DWORD used = std::min<DWORD>(g_monitorOutputUsed, kMonitorPayloadCapacity);
    last = std::min(last, used);
    if (first >= last) {
        return;
    }
    BYTE* payload = g_monitorData.Payload().data();
    // Used 20 and erasing 5 to 8 move the 12 bytes after offset 8 down to 5, leaving 17.
    std::memmove(payload + first, payload + last, used - last);
    g_monitorOutputUsed = used - (last - first);
    g_monitorData.SetWord(kLengthWord, used - (last - first));
}

void AppendMonitorText(std::string_view text) {
    // The clamp comes before the WORD cast, so text longer than 65535 bytes is cut rather than
    // wrapped.
    AppendMonitorOutput(text.data(), static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF)));
}

void BeginMonitorCommand() {
    g_monitorOutputUsed = 0;
    g_monitorReplyState = kMonitorReplyRunning;
}

void EndMonitorCommand() {
    g_monitorReplyState = kMonitorReplyPending;
}

void BeginMonitorTextCommand() {
    BeginMonitorCommand();
    g_monitorData.SetWord(kKindWord, kMonitorReplyText);
    g_monitorData.SetWord(kLengthWord, 0);
}
