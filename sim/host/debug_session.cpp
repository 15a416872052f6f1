/*
 * Drives one debugging session against a plug-in target through the simulated host, and prints
 * each result through the printer it was given. Connect starts the target session and looks up the
 * target's registered run control, memory, breakpoint and workspace-client interfaces; every later
 * command goes through them. Most commands first check that a connection exists, and those that
 * need a stopped program check that too. Running commands set running_ and then poll until the
 * target is idle and its workspace client is not busy; ReportStop clears running_, tells the
 * target component, and prints the stop cause and the registers. Target reports go straight to the
 * printer, except during a Holding call, where they are kept until the call's result shows whether
 * they explain an error.
 */
#include "sim/host/debug_session.h"

#include "sim/host/host_events.h"
#include "sim/host/refusal_text.h"
#include "sim/host/run_control_services.h"
#include "sim/host/status_window.h"

#include "platform/clock.h"
#include "platform/com.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

namespace simhost {
namespace {

// The host register index used as the PC: Reset writes the reset vector there, and ReportStop
// prints it when the target names no stop cause.
constexpr std::size_t kPcIndex = 14;
// Range checks compare start with this limit minus (count - 1), so start + count - 1 can never
// wrap: start 0xFFFFFFF8 with count 16 is above 0xFFFFFFF0 and is refused.
constexpr std::uint32_t kAddressLimit = 0xFFFFFFFFu;
// The access size passed with every memory read and write.
constexpr DWORD kByteAccess = 1;
// Passed to OnDownload to open a download; kDownloadEnds closes it.
constexpr WORD kDownloadStarts = 0xFFFF;
constexpr WORD kDownloadEnds = 0;
// The workspace, project, config and session names must be the same in ChangeWorkspace,
// LoadSession and SaveSession so that a saved session loads again.
constexpr char kWorkspaceName[] = "demo";
constexpr char kProjectName[] = "Vk3Demo";
constexpr char kConfigName[] = "Debug";
constexpr char kSessionName[] = "demo";
// ShowRegisters starts a new line after every seventh register.
constexpr std::size_t kRegistersPerLine = 7;
// The PC breakpoints the target's break table holds.
constexpr std::size_t kMostPcBreakpoints = 255;
// The host's polls for each millisecond of its waits on a virtual clock.
constexpr DWORD kPollsPerMillisecond = 100;

// A wait's length as the console gives it: in seconds when whole.
std::string Duration(DWORD milliseconds) {
    // 5000 gives "5 s" and 1500 gives "1500 ms".
    return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s" : std::to_string(milliseconds) + " ms";
}

// Uppercase and zero-padded to at least digits; a wider value keeps all its digits, so Hex(0x1A,
// 6) is "00001A". The 16-char buffer is enough for the eight digits a 32-bit value can have.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof(text), "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Scans the registrations in order and returns the first object on the requested side (server or
// client) with a matching IID, cast straight to the interface; null when there is none.
template <typename Interface>
Interface* FirstRegistered(const HostServiceProvider& services, const IID& iid, bool server) {
    for (const InterfaceRegistration& registration : services.Registrations()) {
        if (registration.server == server && registration.iid == iid) {
            return static_cast<Interface*>(registration.object);
        }
    }
    return nullptr;
}

// The host's list of stop addresses: a VARIANT array of VT_UINT VARIANTs,
// cleared with it.
class AddressList {
public:
    // The VARIANT is typed before the array is created, so the destructor's VariantClear releases
    // whatever array was made, including one whose elements were never filled.
    explicit AddressList(const std::vector<DWORD>& addresses) {
        VariantInit(&list_);
        list_.vt = VT_ARRAY | VT_UINT;
        list_.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(addresses.size()));
        void* data = nullptr;
        if (list_.parray == nullptr || SafeArrayAccessData(list_.parray, &data) != S_OK) {
            return;
        }
        auto* elements = static_cast<VARIANT*>(data);
        for (const DWORD address : addresses) {
            elements->vt = VT_UINT;
            elements->uintVal = address;
            ++elements;
        }
        SafeArrayUnaccessData(list_.parray);
    }
    // VariantClear frees the array together with its element VARIANTs.
    ~AddressList() { VariantClear(&list_); }
    // A copy would clear the same array twice.
    AddressList(const AddressList&) = delete;
    AddressList& operator=(const AddressList&) = delete;
    const VARIANT& Get() const { return list_; }

private:
    VARIANT list_;
};

}  // namespace

// Common HRESULTs are shown by name and any other as eight hex digits, so 0x80070005 prints as
// "0x80070005".
std::string ResultText(HRESULT result) {
    switch (result) {
    case S_OK:
        return "S_OK";
    case S_FALSE:
        return "S_FALSE";
    case E_FAIL:
        return "E_FAIL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_INVALIDARG:
        return "E_INVALIDARG";
    default:
        return "0x" + Hex(static_cast<std::uint32_t>(result), 8);
    }
}

// Counted(1, "byte") gives "1 byte"; 0 and 2 give "0 bytes" and "2 bytes".
std::string Counted(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

DebugSession::DebugSession(SimHost& host, Printer print) : host_(host), print_(std::move(print)) {
    // Every line of target output gets the "[target]" prefix; the lambda captures this, so the
    // destructor must unhook it.
    host_.Services().Output().SetPrinter([this](const std::string& text) { Print("[target] " + text); });
    // An empty report (a stop the target names no cause for) shows nothing.
    // A memory access holds back what is reported on its thread until its
    // result tells whether the texts are its error.
    host_.Services().SetErrorTextPrinter([this](const std::string& text) {
        // Hold returns false when no held access takes the text, so it is printed at once.
        if (!heldReports_.Hold(text) && !text.empty()) {
            Print("[target] " + text);
        }
    });
    NameHostEvents();
}

// Disconnects first while the printers are still set, so its lines still appear; it then unhooks
// both printers before this object goes away.
DebugSession::~DebugSession() {
    if (Connected()) {
        Disconnect();
    }
    host_.Services().Output().SetPrinter(nullptr);
    host_.Services().SetErrorTextPrinter(nullptr);
    // Storage is withdrawn only if OpenSession installed it.
    if (storage_ != nullptr) {
        host_.Services().OfferService(IID_IHWorkspaceStorage, nullptr);
        host_.Services().UseDataStore(nullptr);
    }
    if (scratch_ != nullptr) {
        // Passes an empty folder and name to the host's session, but only when this object opened
        // a scratch session.
        host_.Services().OpenSession({}, {});
    }
}

// With no printer, lines are dropped.
void DebugSession::Print(const std::string& line) const {
    if (print_) {
        print_(line);
    }
}

// Always false, so a command can end with "return Fail(...)".
bool DebugSession::Fail(const std::string& command, const std::string& message) const {
    Print(command + ": " + message);
    return false;
}

bool DebugSession::Refused(const std::string& command, HRESULT result) const {
    return Fail(command, RefusalText(host_.Services(), result));
}

// The host names every event the target waits on with an event object
// that is already set: the host has handled it by the time the target looks.
void DebugSession::NameHostEvents() {
    // Five events are named, all with the same already-handled event name.
    for (const GUID* event : {&EVENT_GoStarted, &EVENT_RunState, &EVENT_RunStopped, &EVENT_TargetReset,
                              &EVENT_PeriodicStatus}) {
        host_.Services().NameEvent(*event, HandledEventName());
    }
}

// On a scratch session that is not ready, the error is printed and nothing already installed
// changes. Otherwise workspace.ini in the scratch folder becomes both the workspace storage
// service and the data store, and the workspace, project and config all point at that folder.
bool DebugSession::OpenSession(const std::string& seedFile) {
    auto scratch = std::make_unique<ScratchSession>(seedFile, kSessionName);
    if (!scratch->Ready()) {
        return Fail("session", scratch->Error());
    }
    // Taken only after Ready, so a failed attempt leaves the previous session in place.
    scratch_ = std::move(scratch);
    storage_ = std::make_unique<WorkspaceStorage>(host_.Log(), scratch_->File("workspace.ini"));
    host_.Services().OfferService(IID_IHWorkspaceStorage, storage_.get());
    host_.Services().UseDataStore(storage_.get());
    const std::string folder = scratch_->Folder();
    host_.Services().ChangeWorkspace([&](WorkspaceState& state) {
        state.workspaceName = kWorkspaceName;
        state.workspaceDirectory = folder;
        state.projectName = kProjectName;
        state.projectDirectory = folder;
        state.configName = kConfigName;
        state.configDirectory = folder;
    });
    host_.Services().OpenSession(folder, kSessionName);
    Print("session: " + folder + "\\" + kSessionName + ".ini");
    return true;
}

// Empty until OpenSession has succeeded.
std::string DebugSession::SessionFolder() const {
    return scratch_ != nullptr ? scratch_->Folder() : std::string();
}

// Reports made on this thread during call are held by the scope and handed back in order; the
// caller decides whether to print them or turn them into the error.
HRESULT DebugSession::Holding(const std::function<HRESULT()>& call, std::vector<std::string>& reports) {
    HeldReports::Scope held(heldReports_);
    const HRESULT result = call();
    reports = held.Release();
    return result;
}

void DebugSession::ShowReports(const std::vector<std::string>& reports) const {
    for (const std::string& text : reports) {
        if (!text.empty()) {
            Print("[target] " + text);
        }
    }
}

// A failure other than E_FAIL prints the reports as they came, followed by the refusal text. For
// E_FAIL, each report is trimmed and the reports are joined with spaces, so " Flash busy\r\n" and
// "retry" become "load: Flash busy retry". Blank reports are skipped, and when none remain the
// refusal text is used.
bool DebugSession::RefusedAccess(const std::string& command, HRESULT result,
                                 const std::vector<std::string>& reports) const {
    if (result != E_FAIL) {
        ShowReports(reports);
        return Refused(command, result);
    }
    // The general failure says nothing the person can act on; what the
    // target reported on the way is its cause, on one line.
    std::string cause;
    for (const std::string& text : reports) {
        const std::size_t first = text.find_first_not_of(" \r\n\t");
        if (first == std::string::npos) {
            continue;
        }
        const std::size_t last = text.find_last_not_of(" \r\n\t");
        cause += (cause.empty() ? "" : " ") + text.substr(first, last - first + 1);
    }
    return cause.empty() ? Refused(command, result) : Fail(command, cause);
}

// Short-circuits to true when connected; otherwise prints a hint and returns false.
bool DebugSession::NeedConnection(const std::string& command) const {
    return Connected() || Fail(command, "not connected (\"connect\" first)");
}

bool DebugSession::NeedStopped(const std::string& command) {
    // A run that ended since the last check is reported here first, so it does not block the
    // command.
    CheckRunEnded();
    return !running_ || Fail(command, "the program is running (\"halt\" or \"wait\" first)");
}

void DebugSession::FindTargetInterfaces() {
    const HostServiceProvider& services = host_.Services();
    // Run control, memory, breakpoints and running-memory access come from the server side and the
    // workspace client from the client side. Connect requires only exec_, memory_ and
    // workspaceClient_; breaks_ and runningMemory_ may stay null.
    exec_ = FirstRegistered<IHTExec2>(services, IID_IHTExec2, true);
    memory_ = FirstRegistered<IHTMemoryServer2>(services, IID_IHTMemoryServer2, true);
    breaks_ = FirstRegistered<IHTPCBreakClient>(services, IID_IHTPCBreakClient, true);
    runningMemory_ = FirstRegistered<IHTRunningMemory>(services, IID_IHTRunningMemory, true);
    workspaceClient_ = FirstRegistered<IHWorkSpaceClient2>(services, IID_IHWorkSpaceClient2, false);
}

bool DebugSession::Connect(const std::function<std::string()>& whyFailed) {
    if (Connected()) {
        return Fail("connect", "already connected");
    }
    const HRESULT started = host_.StartTargetSession();
    if (FAILED(started)) {
        // whyFailed can give a reason the person can act on; when it returns empty, the HRESULT's
        // refusal text is used.
        const std::string why = whyFailed ? whyFailed() : std::string();
        return why.empty() ? Refused("connect", started) : Fail("connect", why);
    }
    FindTargetInterfaces();
    if (exec_ == nullptr || memory_ == nullptr || workspaceClient_ == nullptr) {
        Print("connect: the target registered no run control, memory or session client");
        exec_ = nullptr;
        static_cast<void>(host_.EndTargetSession());  // nothing to debug through
        return false;
    }
    const HRESULT given = host_.GiveRegisterArray();
    if (FAILED(given)) {
        // A failed register handover is printed, but the connection goes on.
        Refused("connect", given);
    }
    host_.LoadSession(kWorkspaceName, kProjectName, kConfigName, kSessionName);
    // Counts successful connects only.
    ++connections_;
    Print("connect: connected");
    return true;
}

bool DebugSession::Disconnect() {
    if (!NeedConnection("disconnect")) {
        return false;
    }
    CheckRunEnded();
    // A running program is halted before the session is saved and the target session ends.
    if (running_) {
        Halt();
    }
    host_.SaveSession(kWorkspaceName, kProjectName, kSessionName);
    Print("disconnect: session saved");
    const HRESULT ended = host_.EndTargetSession();
    // The interface pointers are cleared even when ending fails, because the target session is
    // over either way.
    exec_ = nullptr;
    memory_ = nullptr;
    breaks_ = nullptr;
    runningMemory_ = nullptr;
    workspaceClient_ = nullptr;
    running_ = false;
    if (FAILED(ended)) {
        return Refused("disconnect", ended);
    }
    Print("disconnect: disconnected");
    return true;
}

bool DebugSession::Load(const std::string& path) {
    if (!NeedConnection("load") || !NeedStopped("load")) {
        return false;
    }
    // A file that cannot be read ends the command with read.error before anything is written.
    const ProgramRead read = ReadSRecordFile(path);
    if (!read.image) {
        return Fail("load", read.error);
    }
    Print("load: " + path + ", " + Counted(read.image->ByteCount(), "byte") + " in " +
          Counted(read.image->runs.size(), "run"));
    return Download(*read.image);
}

bool DebugSession::Download(const ProgramImage& image) {
    // The checks are repeated because Download can also be called directly, without Load.
    if (!NeedConnection("load") || !NeedStopped("load")) {
        return false;
    }
    const HRESULT opened = memory_->OnDownload(kDownloadStarts);
    if (FAILED(opened)) {
        return Refused("load", opened);
    }
    const std::size_t total = image.ByteCount();
    std::size_t written = 0;
    bool ok = true;
    for (const ProgramRun& run : image.runs) {
        // ok in the loop condition also stops the later runs, because break leaves only this run's
        // loop.
        for (std::size_t offset = 0; ok && offset < run.bytes.size(); offset += kDownloadPiece) {
            // The last piece of a run may be shorter than kDownloadPiece.
            const DWORD count = static_cast<DWORD>(std::min<std::size_t>(kDownloadPiece, run.bytes.size() - offset));
            const DWORD start = run.start + static_cast<DWORD>(offset);
            std::vector<std::string> reports;
            const HRESULT result = Holding(
                [&] { return memory_->WriteMemory(start, start + count - 1, kByteAccess, run.bytes.data() + offset); },
                reports);
            if (FAILED(result)) {
                // RefusedAccess always returns false, so this records the failure.
                ok = RefusedAccess("load", result, reports);
                break;
            }
            ShowReports(reports);
            written += count;
            // The percentage is of the whole image: 300 of 1200 bytes prints 25%. An empty image
            // never enters the loop, so it never divides by zero.
            Print("  " + Hex(start, 6) + "-" + Hex(start + count - 1, 6) + " " + Counted(count, "byte") + " " +
                  std::to_string(written * 100 / total) + "%");
        }
    }
    // The download is closed whatever happened: the target writes its flash now.
    std::vector<std::string> reports;
    // Closing is sent even after a failed write.
    const HRESULT closed = Holding([&] { return memory_->OnDownload(kDownloadEnds); }, reports);
    if (FAILED(closed)) {
        return RefusedAccess("load", closed, reports);
    }
    ShowReports(reports);
    if (ok) {
        // The reset vector is kept only when every byte was written, so Reset never uses a partial
        // image.
        resetVector_ = image.ResetVector();
        Print("load: done");
    }
    return ok;
}

bool DebugSession::Reset() {
    if (!NeedConnection("reset") || !NeedStopped("reset")) {
        return false;
    }
    const HRESULT result = exec_->Reset();
    if (FAILED(result)) {
        return Refused("reset", result);
    }
    // Without a loaded reset vector, the PC stays as the target's Reset left it.
    if (resetVector_) {
        host_.Services().Registers().SetValue(kPcIndex, *resetVector_);
        Print("reset: the PC takes the program's reset vector");
    } else {
        Print("reset: no program loaded with a reset vector: the PC stays as the reset left it");
    }
    ShowRegisters();
    return true;
}

bool DebugSession::Go() {
    if (!NeedConnection("go") || !NeedStopped("go")) {
        return false;
    }
    // Taken before Go, so the go thread's first periodic status query afterwards shows up as a
    // change in this count.
    const std::size_t statusQueries = host_.Services().EventNameQueries(EVENT_PeriodicStatus);
    const HRESULT result = exec_->Go();
    if (FAILED(result)) {
        return Refused("go", result);
    }
    running_ = true;
    // With breakpoints set, Go waits for the stop as a step does; without them it returns once the
    // program is known to run.
    if (!Breaks().empty()) {
        AnnounceWait("go", kRunWaitMilliseconds);
        return FinishRun("go", kRunWaitMilliseconds);
    }
    if (!AwaitRunStatus(statusQueries)) {
        // A run that ended at once has been reported.
        return !running_ || FinishRun("go", kRunWaitMilliseconds);
    }
    Print("go: running (\"halt\" stops it, \"wait\" waits for its stop)");
    return true;
}

bool DebugSession::GoUntil(const std::vector<DWORD>& addresses) {
    if (!NeedConnection("go") || !NeedStopped("go")) {
        return false;
    }
    // The list must outlive GoEx, which receives it by reference.
    const AddressList list(addresses);
    const HRESULT result = exec_->GoEx(list.Get());
    if (FAILED(result)) {
        return Refused("go", result);
    }
    running_ = true;
    AnnounceWait("go", kRunWaitMilliseconds);
    return FinishRun("go", kRunWaitMilliseconds);
}

bool DebugSession::Halt() {
    if (!NeedConnection("halt")) {
        return false;
    }
    CheckRunEnded();
    if (!running_) {
        return Fail("halt", "the program is not running");
    }
    const HRESULT result = exec_->Halt();
    if (FAILED(result)) {
        return Refused("halt", result);
    }
    // Not cuttable, so an interrupt cannot cut short the wait for a halt to land.
    return AwaitRunEnd(kRunWaitMilliseconds, false) == RunWait::Ended || Fail("halt", "the program did not stop");
}

bool DebugSession::Step(StepKind kind) {
    static const char* const kNames[] = {"step", "step over", "step out"};
    // The name is picked by StepKind's integer value.
    const std::string command = kNames[static_cast<int>(kind)];
    if (!NeedConnection(command) || !NeedStopped(command)) {
        return false;
    }
    const HRESULT result = kind == StepKind::In     ? exec_->StepIn()
                           : kind == StepKind::Over ? exec_->StepOver()
                                                    : exec_->StepOut();
    if (FAILED(result)) {
        return Refused(command, result);
    }
    running_ = true;
    // A plain step has no announcement, though FinishRun still bounds it with the same wait.
    if (kind != StepKind::In) {
        // These may run a whole routine, for as long as it takes.
        AnnounceWait(command, kRunWaitMilliseconds);
    }
    return FinishRun(command, kRunWaitMilliseconds);
}

bool DebugSession::Wait(DWORD milliseconds) {
    if (!NeedConnection("wait")) {
        return false;
    }
    CheckRunEnded();
    if (!running_) {
        return Fail("wait", "the program is not running");
    }
    AnnounceWait("wait", milliseconds);
    return FinishRun("wait", milliseconds);
}

void DebugSession::AnnounceWait(const std::string& command, DWORD milliseconds) const {
    Print(command + ": waiting at most " + Duration(milliseconds) + " for the stop (Ctrl-C halts the program)");
}

// On an interrupt or a timeout the program is halted and the command fails; Halt prints its own
// failure if the program does not stop.
bool DebugSession::FinishRun(const std::string& command, DWORD milliseconds) {
    switch (AwaitRunEnd(milliseconds, true)) {
    case RunWait::Ended:
        return true;
    case RunWait::Cut:
        Print(command + ": interrupted: halting the program");
        break;
    case RunWait::TimedOut:
        Print(command + ": still running after " + Duration(milliseconds) + ": halting it");
        break;
    }
    Halt();
    return false;
}

bool DebugSession::CutRunWaitShort() {
    // Reaches only a wait that holds a WaitCut scope, that is, one started with cuttable true.
    return runWaitCut_.Cut();
}

bool DebugSession::RunEnded() const {
    // Ended only when the target answers exactly S_OK (S_FALSE counts as still running) and the
    // workspace client reports no busy state.
    return exec_->QueryIdleEx() == S_OK && workspaceClient_->QueryBusyOnWorkspaceClose() == 0;
}

bool DebugSession::Poll(DWORD& polls, DWORD milliseconds) {
    // The budget is milliseconds times 100 polls. On the real clock, ++polls is skipped because
    // the || short-circuits, and each poll sleeps and adds 100, so a 5000 ms wait allows 5000
    // sleeps. On a virtual clock, 5000 ms allows 500,000 polls, and every hundredth of them
    // sleeps.
    if (polls >= milliseconds * kPollsPerMillisecond) {
        return false;
    }
    // The limit counts the host's own polls, each a millisecond on the
    // platform clock: on a virtual clock the target's threads move time on
    // as they read it (a flash write-back reads it often). There a
    // millisecond costs nothing, so the host yields between them, and the
    // target's threads get their turns however busy the machine is.
    if (!platform::IsClockVirtual() || ++polls % kPollsPerMillisecond == 0) {
        Sleep(1);
        // Only a real millisecond is a fixed wait of the host's own, to be
        // kept apart from the plug-in's on the real clock.
        hostSlept_ += platform::IsClockVirtual() ? 0 : 1;
        // On a virtual clock, a sleeping poll was already counted by ++polls.
        polls += platform::IsClockVirtual() ? 0 : kPollsPerMillisecond;
    } else {
        std::this_thread::yield();
    }
    return true;
}

DebugSession::RunWait DebugSession::AwaitRunEnd(DWORD milliseconds, bool cuttable) {
    std::optional<WaitCut::Scope> scope;
    if (cuttable) {
        // The scope makes this wait reachable by CutRunWaitShort only while the wait lasts.
        scope.emplace(runWaitCut_);
    }
    DWORD polls = 0;
    while (!RunEnded()) {
        if (cuttable && runWaitCut_.Asked()) {
            return RunWait::Cut;
        }
        if (!Poll(polls, milliseconds)) {
            return RunWait::TimedOut;
        }
    }
    // Only an ended run is reported; a cut or timed-out one is left to the caller, which halts it.
    ReportStop();
    return RunWait::Ended;
}

// The go thread reports a running program's status once per status period;
// before its first report the program may not have been started yet.
bool DebugSession::AwaitRunStatus(std::size_t queriesBefore) {
    DWORD polls = 0;
    // Ends at the first status query after Go. It returns false when the run has already ended
    // (and has been reported) or when the wait runs out.
    while (host_.Services().EventNameQueries(EVENT_PeriodicStatus) == queriesBefore) {
        if (RunEnded()) {
            ReportStop();
            return false;
        }
        if (!Poll(polls, kRunWaitMilliseconds)) {
            return false;
        }
    }
    return true;
}

bool DebugSession::CheckRunEnded() {
    // True only when this call reported the stop.
    if (running_ && Connected() && RunEnded()) {
        ReportStop();
        return true;
    }
    return false;
}

IHComponent* DebugSession::TargetComponent() const {
    // Returns the first attached component whose class ID has a registration marked as a target.
    for (const AttachedComponent& component : host_.Components()) {
        for (const ComponentRegistration& registration : host_.Registry().Registrations()) {
            if (registration.isTarget && registration.clsid == component.clsid) {
                return component.component;
            }
        }
    }
    return nullptr;
}

void DebugSession::ReportStop() {
    // Cleared first, so that nothing called from here sees the run as still going.
    running_ = false;
    if (IHComponent* target = TargetComponent()) {
        target->OnHostEvent(&EVENT_RunState);
    }
    // Empty when there is no "Platform" page or it has no such row.
    lastStopCause_ = StatusItem("Platform", "Cause of last break");
    // A step over a plain instruction, or the last step of a step out, has
    // no cause the target names: the stop is said with its PC.
    Print(lastStopCause_.empty() ? "stopped at " + Hex(Register(kPcIndex), 6) : "stopped: " + lastStopCause_);
    ShowRegisters();
}

bool DebugSession::ShowRegisters() {
    if (!NeedConnection("regs")) {
        return false;
    }
    std::string line;
    for (std::size_t i = 0; i < kHostRegisterCount; ++i) {
        const HostRegisterName& name = kHostRegisterNames[i];
        if (!line.empty()) {
            line += "  ";
        }
        // Each register is printed with two hex digits per byte of its width.
        line += std::string(name.name) + "=" + Hex(Register(i), name.width * 2);
        // With seven per line, registers 0–6 make the first line; a last, shorter line is printed
        // at the final register.
        if (i + 1 == kHostRegisterCount || (i + 1) % kRegistersPerLine == 0) {
            Print(line);
            line.clear();
        }
    }
    return true;
}

DWORD DebugSession::Register(std::size_t index) const {
    return host_.Services().Registers().Value(index);
}

bool DebugSession::SetRegister(const std::string& name, DWORD value) {
    std::string upper = name;
    // Names are compared in uppercase, so "pc" finds PC.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (std::size_t i = 0; i < kHostRegisterCount; ++i) {
        const HostRegisterName& known = kHostRegisterNames[i];
        if (upper != known.name) {
            continue;
        }
        // Width 2 gives limit 0x10000, so 0x10000 is refused. Width 4 gives 1 << 32, which fits in
        // 64 bits.
        const std::uint64_t limit = 1ull << (known.width * 8);
        if (value >= limit) {
            return Fail("reg", known.name + std::string(" is ") + std::to_string(known.width * 8) + " bits wide");
        }
        // The width check comes first, so an oversized value is refused even without a connection.
        if (!NeedConnection("reg") || !NeedStopped("reg")) {
            return false;
        }
        host_.Services().Registers().SetValue(i, value);
        Print("reg: " + std::string(known.name) + "=" + Hex(value, known.width * 2) +
              " in the host's registers (the target takes it at the next go or step; a reset sets the reset "
              "values)");
        return true;
    }
    return Fail("reg", "no register \"" + name + "\" (0R0 to 1FB, PC, INTB, USP, ISP, SB, FLG)");
}

std::optional<std::vector<BYTE>> DebugSession::ReadMemory(DWORD start, DWORD count) {
    if (!NeedConnection("mem")) {
        return std::nullopt;
    }
    if (count == 0 || count > kMostMemoryBytes) {
        Fail("mem", "count 1 to 0x1000 (4,096 bytes)");
        return std::nullopt;
    }
    // start 0xFFFFFF00 with count 0x100 is allowed and ends exactly at 0xFFFFFFFF.
    if (start > kAddressLimit - (count - 1)) {
        Fail("mem", "the range runs past 0xFFFFFFFF");
        return std::nullopt;
    }
    std::vector<BYTE> bytes(count);
    CheckRunEnded();
    // While running, a range the target approves is read live; a failed CheckRange falls into the
    // error path with no reports.
    if (running_ && runningMemory_ != nullptr) {
        DWORD ok = 0;
        HRESULT result = runningMemory_->CheckRange(start, count, &ok);
        if (SUCCEEDED(result) && ok == 0) {
            Fail("mem", "the target cannot read that range while the program runs");
            return std::nullopt;
        }
        std::vector<std::string> reports;
        if (SUCCEEDED(result)) {
            result = Holding([&] { return runningMemory_->ReadWhileRunning(start, count, bytes.data()); }, reports);
        }
        if (FAILED(result)) {
            RefusedAccess("mem", result, reports);
            return std::nullopt;
        }
        ShowReports(reports);
        CheckRunEnded();
        // When the run ended during the read, the bytes are read again from the stopped target
        // below.
        if (running_) {
            return bytes;
        }
        // The run ended meanwhile: the stopped target's bytes count.
    }
    std::vector<std::string> reports;
    const HRESULT result =
        Holding([&] { return memory_->ReadMemory(start, start + count - 1, kByteAccess, bytes.data()); }, reports);
    if (FAILED(result)) {
        RefusedAccess("mem", result, reports);
        return std::nullopt;
    }
    ShowReports(reports);
    return bytes;
}

bool DebugSession::ShowMemory(DWORD start, DWORD count) {
    const auto bytes = ReadMemory(start, count);
    if (!bytes) {
        return false;
    }
    constexpr std::size_t kLine = 16;
    for (std::size_t offset = 0; offset < bytes->size(); offset += kLine) {
        std::string hex;
        std::string characters;
        for (std::size_t i = offset; i < std::min(offset + kLine, bytes->size()); ++i) {
            const BYTE byte = (*bytes)[i];
            hex += Hex(byte, 2) + " ";
            // Bytes 0x20 to 0x7E are shown as themselves, and every other byte as '.'.
            characters += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
        }
        // Padding the hex to 48 characters keeps the character column aligned on a short last
        // line.
        hex.resize(kLine * 3, ' ');
        Print(Hex(start + static_cast<DWORD>(offset), 6) + "  " + hex + " " + characters);
    }
    return true;
}

// Unlike Load, this does not require a stopped program.
bool DebugSession::WriteMemory(DWORD start, const std::vector<BYTE>& bytes) {
    if (!NeedConnection("write")) {
        return false;
    }
    const auto count = static_cast<DWORD>(bytes.size());
    if (count == 0 || count > kMostMemoryBytes) {
        return Fail("write", "1 to 0x1000 (4,096) bytes");
    }
    if (start > kAddressLimit - (count - 1)) {
        return Fail("write", "the range runs past 0xFFFFFFFF");
    }
    std::vector<std::string> reports;
    const HRESULT result =
        Holding([&] { return memory_->WriteMemory(start, start + count - 1, kByteAccess, bytes.data()); }, reports);
    if (FAILED(result)) {
        return RefusedAccess("write", result, reports);
    }
    // What the write reported on this thread was no error: shown as it came.
    // (A data-flash write's progress comes from the write-back's own threads
    // and has been shown already.)
    ShowReports(reports);
    Print("write: " + Counted(count, "byte") + " at " + Hex(start, 6));
    return true;
}

bool DebugSession::AddBreak(DWORD address) {
    // The target takes no breakpoint while the program runs.
    if (!NeedConnection("break") || !NeedStopped("break")) {
        return false;
    }
    DWORD id = 0;
    const HRESULT result = host_.Services().Breakpoints().SetUserBreakpoint(address, &id);
    // A failure with 255 breakpoints already set gets the clearer message; any other failure gets
    // the refusal text.
    if (FAILED(result) && Breaks().size() >= kMostPcBreakpoints) {
        return Fail("break", "all " + std::to_string(kMostPcBreakpoints) +
                                 " PC breakpoints are set, the most the target keeps (\"break remove <n>\" frees one)");
    }
    if (FAILED(result)) {
        return Refused("break", result);
    }
    // Prints the list's size after adding.
    Print("break: #" + std::to_string(Breaks().size()) + " at " + Hex(address, 6));
    return true;
}

std::vector<HostBreakpointService::Breakpoint> DebugSession::Breaks() const {
    return host_.Services().Breakpoints().Breakpoints();
}

void DebugSession::ShowBreaks() {
    const auto breaks = Breaks();
    if (breaks.empty()) {
        Print("break: none set");
        return;
    }
    // The 1-based numbers shown here are the ones RemoveBreak takes, in the current list order.
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        Print("  #" + std::to_string(i + 1) + " " + Hex(breaks[i].address, 6) +
              (breaks[i].enabled ? " enabled" : " disabled"));
    }
}

bool DebugSession::RemoveBreak(std::size_t number) {
    if (!NeedConnection("break") || !NeedStopped("break")) {
        return false;
    }
    const auto breaks = Breaks();
    // The number is 1-based; 0 and numbers past the end are refused.
    if (number == 0 || number > breaks.size()) {
        return Fail("break", "no breakpoint #" + std::to_string(number) + " (\"break list\" shows them)");
    }
    const HostBreakpointService::Breakpoint& chosen = breaks[number - 1];
    // Removal goes by the breakpoint's id, not by its position.
    const HRESULT result = host_.Services().Breakpoints().RemoveUserBreakpoint(chosen.id);
    if (FAILED(result)) {
        return Refused("break", result);
    }
    Print("break: removed #" + std::to_string(number) + " at " + Hex(chosen.address, 6));
    return true;
}

void DebugSession::ShowStatus() {
    const StatusWindow window(host_.Services());
    const auto pages = window.Pages();
    if (pages.empty()) {
        Print(Connected() ? "status: no status page"
                          : "status: not connected (the status pages come with the plug-in once \"connect\" has run)");
        return;
    }
    for (const StatusPage& page : pages) {
        Print("[" + page.name + "]");
        for (const std::string& row : page.rows) {
            // Rows are "item\tvalue"; a row without a tab is printed as it is.
            const std::size_t tab = row.find('\t');
            if (tab == std::string::npos) {
                Print("  " + row);
                continue;
            }
            const std::string item = row.substr(0, tab);
            // "Cause of last break\tPC break" prints as "  Cause of last break: PC break"; an
            // empty item, or one that ends in ':', gets only a space.
            Print("  " + item + (item.empty() || item.back() == ':' ? " " : ": ") + row.substr(tab + 1));
        }
    }
}

std::string DebugSession::StatusItem(const std::string& page, const std::string& item) const {
    const auto found = StatusWindow(host_.Services()).Page(page);
    if (!found) {
        return {};
    }
    for (const std::string& row : found->rows) {
        // rfind from position 0 is a prefix test; the tab after the item keeps "Cause" from
        // matching "Cause of last break".
        if (row.rfind(item + "\t", 0) == 0) {
            return row.substr(item.size() + 1);
        }
    }
    return {};
}

void DebugSession::ShowTrace() {
    // An empty result means the target keeps no trace.
    const auto view = TraceWindow(host_.Services()).Read();
    if (!view) {
        Print("trace: the target keeps no trace");
        return;
    }
    Print("[" + view->name + "] " + std::to_string(view->rows.size()) + " rows");
    Print("  " + view->header);
    for (const std::string& row : view->rows) {
        Print("  " + row);
    }
}

}  // namespace simhost
