// What the road tests of the host's console read of its output: parts and
// lines of it, the answer to each typed line, and the output as another
// thread reads it while the console writes it.
#pragma once

#include "sim/host/console.h"
#include "sim/host/line_queue.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace roadtest {

bool Shows(const std::string& output, const std::string& part);
std::size_t LineCount(const std::string& output);
// How often part stands in the output.
std::size_t Count(const std::string& output, const std::string& part);
// What the console answered each line, in order: the output between two
// prompts.
std::vector<std::string> Answers(const std::string& output);
// Typed ahead, as a person who does not wait for the question: the lines go
// in order to the console and to what the commands ask; the input then ends.
// The console's output (the session ran to its end with 0).
std::string RunTyped(simhost::Console& console, std::ostringstream& out, const std::vector<std::string>& typed);

// The console's output as another thread reads it while it is written.
class SharedOutput : public std::streambuf {
public:
    std::string Text() const;
    // Waits (yielding) until the output shows part after from; where it
    // ends, or npos when it never came.
    std::size_t Await(const std::string& part, std::size_t from = 0) const;
    // The thread that writes part is held in that write until Release(),
    // with the output's other locks it holds: what a test does meanwhile
    // happens at that point of the console's work, however the threads are
    // scheduled. Set before the console writes.
    void HoldAfter(const std::string& part);
    // Waits until the writer is held; false when it never came to part.
    bool AwaitHeld();
    void Release();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

private:
    void HoldIfDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    std::string holdAfter_;
    bool held_ = false;
    bool released_ = false;
};

// The session's scratch folder, as the console named it, on this file
// system.
std::filesystem::path ScratchOf(simhost::Console& console);

// The console run on a thread of its own, as the program runs it, with its
// signals watched and its lines typed by the test. End() ends the input and
// waits for the session's end. holdAfter: see SharedOutput::HoldAfter.
struct RunningConsole {
    explicit RunningConsole(simhost::SimHost& host, bool interactive = true, const std::string& holdAfter = {});
    ~RunningConsole() { End(); }
    RunningConsole(const RunningConsole&) = delete;
    RunningConsole& operator=(const RunningConsole&) = delete;
    void End();
    void Type(std::initializer_list<const char*> typed);
    // Waits until the console has taken a signal raised before (its watch
    // runs on a thread of its own); false when none came.
    bool AwaitSignalTaken();

    std::istringstream in;
    SharedOutput output;
    std::ostream out{&output};
    simhost::LineQueue lines;
    int result = -1;
    std::filesystem::path scratch;  // the session's, which goes with the console
    std::mutex signalMutex;
    std::condition_variable signalTaken;
    int signalsTaken = 0;  // under signalMutex
    std::thread thread;
};

}  // namespace roadtest
