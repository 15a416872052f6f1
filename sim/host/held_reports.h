// The texts the target reports to the host on one thread while the host
// waits for one of its calls there. They are held back until the call's
// result says what they are: the progress it reported on the way (shown as
// they came), or the cause of its failure (shown as its error). What other
// threads report meanwhile passes at once: the flash write-back posts its
// progress from threads of its own, which is no part of a failure's cause.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simhost {

class HeldReports {
public:
    // Holds what is reported on the calling thread while it lives.
    class Scope {
    public:
        explicit Scope(HeldReports& reports);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // What was held so far; the later reports pass unheld.
        std::vector<std::string> Release();

    private:
        HeldReports& reports_;
    };

    // True when the text was held: reported on the holding thread while a
    // scope lives. Reports from other threads pass.
    bool Hold(const std::string& text);

private:
    std::mutex mutex_;
    std::optional<std::thread::id> holder_;
    std::vector<std::string> texts_;
};

}  // namespace simhost
