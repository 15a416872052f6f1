/*
 * A scope names its thread the holder and clears old texts; Hold keeps only that thread's texts
 * until Release returns them and ends holding.
 */
#include "sim/host/held_reports.h"

#include <utility>

namespace simhost {

HeldReports::Scope::Scope(HeldReports& reports) : reports_(reports) {
    std::lock_guard lock(reports_.mutex_);
    reports_.holder_ = std::this_thread::get_id();
    reports_.texts_.clear();
}

HeldReports::Scope::~Scope() {
    // Texts never released are dropped here, and holding ends.
    static_cast<void>(Release());
}

std::vector<std::string> HeldReports::Scope::Release() {
    std::lock_guard lock(reports_.mutex_);
    reports_.holder_.reset();
    return std::exchange(reports_.texts_, {});
}

bool HeldReports::Hold(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (holder_ != std::this_thread::get_id()) {
        return false;
    }
    texts_.push_back(text);
    return true;
}

}  // namespace simhost
