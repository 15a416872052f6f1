/*
 * Helps the console road tests read what a console writes, both as a finished string and live from
 * another thread. Shows, LineCount, Count and Answers search a captured string. RunTyped feeds a
 * whole script of lines to an interactive console and hands back what it wrote. SharedOutput is a
 * stream buffer that appends every write to one string under a mutex and can stop the writing
 * thread inside the write that first brings a chosen part. RunningConsole runs a console on its
 * own thread over that buffer, with its signals watched. Its use goes HoldAfter before the thread
 * starts, then AwaitHeld, then Release, and End() closes the input and joins.
 */
#include "tests/road/console_output.h"

#include "sim/host/signal_watch.h"

#include "platform/paths.h"

#include "tests/support/await.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace roadtest {

// An empty part always shows, since find of an empty string at 0 returns 0.
bool Shows(const std::string& output, const std::string& part) {
    return output.find(part) != std::string::npos;
}

// Counts newline characters, so a last line with no newline is not counted: "a\nb" gives 1.
std::size_t LineCount(const std::string& output) {
    return static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n'));
}

std::size_t Count(const std::string& output, const std::string& part) {
    std::size_t count = 0;
    // Each search resumes past the end of the last match, so matches never overlap: "aaaa" holds
    // "aa" twice, not three times.
    for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Text before the first prompt is dropped and the last answer runs to the end: "hi simhost>
// a\nsimhost> " gives {"a\n", ""}, the trailing prompt adding an empty answer.
std::vector<std::string> Answers(const std::string& output) {
    std::vector<std::string> answers;
    const std::string prompt = "simhost> ";
    std::size_t at = output.find(prompt);
    while (at != std::string::npos) {
        const std::size_t next = output.find(prompt, at + prompt.size());
        answers.push_back(output.substr(at + prompt.size(), next == std::string::npos ? std::string::npos
                                                                                    : next - at - prompt.size()));
        at = next;
    }
    return answers;
}

std::string RunTyped(simhost::Console& console, std::ostringstream& out, const std::vector<std::string>& typed) {
    simhost::LineQueue lines;
    for (const std::string& line : typed) {
        lines.Push(line);
    }
    // Closing after the last push lets the console find the end of its input instead of waiting
    // for another line.
    lines.Close();
    // EXPECT rather than ASSERT: a wrong exit code is recorded and the text is still returned for
    // the caller's checks.
    EXPECT_EQ(console.RunInteractive(lines), 0);
    return out.str();
}

std::string SharedOutput::Text() const {
    // Copies under the lock, so a reader gets a whole snapshot while the writer goes on appending.
    std::lock_guard lock(mutex_);
    return text_;
}

std::size_t SharedOutput::Await(const std::string& part, std::size_t from) const {
    // Bounded by wall time, not by a count of turns, which a loaded machine
    // used up before a slow console had written the part.
    std::size_t at = std::string::npos;
    // Each turn takes the lock and copies the text again; from lets a caller skip a match it has
    // already seen.
    testing_support::YieldWhile([&] {
        at = Text().find(part, from);
        return at == std::string::npos;
    });
    if (at == std::string::npos) {
        ADD_FAILURE() << "never shown: " << part << "\n" << Text();
        return std::string::npos;
    }
    // The position just past the match, so passing it back as from finds the next one: in
    // "ab>cd>", part ">" from 0 gives 3, and from 3 gives 6.
    return at + part.size();
}

void SharedOutput::HoldAfter(const std::string& part) {
    std::lock_guard lock(mutex_);
    // Under the lock because the writer thread reads holdAfter_ in HoldIfDue.
    holdAfter_ = part;
}

bool SharedOutput::AwaitHeld() {
    std::unique_lock lock(mutex_);
    // A bound against a console that never writes the part, not a timing:
    // the test fails on it rather than hanging until CTest's time-out.
    return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return held_; });
}

void SharedOutput::Release() {
    std::lock_guard lock(mutex_);
    // released_ is never reset, and held_ stays true after the first hold, so a SharedOutput holds
    // its writer once at most.
    released_ = true;
    changed_.notify_all();
}

void SharedOutput::HoldIfDue(std::unique_lock<std::mutex>& lock) {
    // The whole text is searched, so a part split across two writes still triggers the hold; an
    // empty holdAfter_ never holds.
    if (held_ || holdAfter_.empty() || text_.find(holdAfter_) == std::string::npos) {
        return;
    }
    held_ = true;
    changed_.notify_all();
    // wait unlocks mutex_ while blocked, so Text(), Await, AwaitHeld and Release run meanwhile;
    // the writer itself stays inside its overflow or xsputn call.
    changed_.wait(lock, [this] { return released_; });
}

SharedOutput::int_type SharedOutput::overflow(int_type c) {
    // eof is no character: nothing is appended and no hold is checked.
    if (c != traits_type::eof()) {
        std::unique_lock lock(mutex_);
        text_.push_back(static_cast<char>(c));
        HoldIfDue(lock);
    }
    return c;
}

std::streamsize SharedOutput::xsputn(const char* data, std::streamsize count) {
    std::unique_lock lock(mutex_);
    // A block is appended in one step, and the whole count is reported written, so the stream
    // never retries part of it.
    text_.append(data, static_cast<std::size_t>(count));
    HoldIfDue(lock);
    return count;
}

std::filesystem::path ScratchOf(simhost::Console& console) {
    // An empty path when the session folder has no native form.
    return platform::ToNativePath(console.Session().SessionFolder()).value_or(std::string());
}

RunningConsole::RunningConsole(simhost::SimHost& host, bool interactive, const std::string& holdAfter) {
    // Set before the thread exists, so the console's first write is already checked against the
    // part.
    output.HoldAfter(holdAfter);
    thread = std::thread([this, &host, interactive] {
        // The console lives on the thread and borrows in, out and lines of this object, which must
        // outlive the thread; the destructor's End() joins it first.
        simhost::Console console(host, in, out, interactive);
        // The watch lives only while the run does; its callback runs on another thread, so the
        // count is raised under signalMutex before waking AwaitSignalTaken.
        const simhost::SignalWatch signals([this, &console](int number) {
            console.OnSignal(number);
            std::lock_guard lock(signalMutex);
            ++signalsTaken;
            signalTaken.notify_all();
        });
        // result and scratch are written by this thread; the test reads them after End(), whose
        // join orders those writes before the reads.
        result = interactive ? console.RunInteractive(lines) : console.RunScript();
        scratch = ScratchOf(console);
    });
}

void RunningConsole::End() {
    // Closing first ends an interactive run, so the join cannot wait forever; a second call finds
    // the thread no longer joinable.
    lines.Close();
    if (thread.joinable()) {
        thread.join();
    }
}

bool RunningConsole::AwaitSignalTaken() {
    std::unique_lock lock(signalMutex);
    // A bound against a signal that never reaches the console, as above.
    return signalTaken.wait_for(lock, std::chrono::minutes(1), [this] { return signalsTaken > 0; });
}

void RunningConsole::Type(std::initializer_list<const char*> typed) {
    // Lines queue up in order; the input stays open until End().
    for (const char* line : typed) {
        lines.Push(line);
    }
}

}  // namespace roadtest
