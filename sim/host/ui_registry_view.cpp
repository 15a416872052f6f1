// The host's view of the UI registrations: what the console shows, and the
// window that a menu command goes to.
#include "sim/host/ui_registry.h"

#include <algorithm>
#include <ostream>

namespace simhost {

// Walks the owners in ascending owner id and returns the first window of the first owner that has
// a window and whose menu items or toolbar buttons carry the id. An owner that holds the command
// but has no window is skipped. For example, if owners 1 and 3 both list command 40001 and both
// have windows, owner 1's first window is returned.
HWND HostUiRegistry::WindowForCommand(UINT id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [owner, entries] : owners_) {
        if (entries.windows.empty()) {
            continue;
        }
        // A menu matches when any of its lines carries the id, whatever its level. A taken-out
        // menu still counts, since takenOut is not checked here.
        const bool inMenu = std::any_of(entries.menus.begin(), entries.menus.end(), [id](const auto& menu) {
            return std::any_of(menu.second.items.begin(), menu.second.items.end(),
                               [id](const UiMenuLine& line) { return line.id == id; });
        });
        const bool onToolbar =
            std::any_of(entries.toolbars.begin(), entries.toolbars.end(), [id](const UiToolbarEntry& toolbar) {
                return std::find(toolbar.buttons.begin(), toolbar.buttons.end(), id) != toolbar.buttons.end();
            });
        if (inMenu || onToolbar) {
            return entries.windows.front();
        }
    }
    return nullptr;
}

// The lock is held for the whole dump, so owners, command texts, owner ids and host errors all
// come from one state.
void HostUiRegistry::Describe(std::ostream& out) const {
    std::lock_guard lock(mutex_);
    // "none" appears only when no owner has an entry and no command text is set. The owner-id and
    // host-error lines are still printed after it.
    const bool none = commandTexts_.empty() && std::all_of(owners_.begin(), owners_.end(), [](const auto& owner) {
                          return owner.second.Empty();
                      });
    out << "host UI registrations:" << (none ? " none\n" : "\n");
    for (const auto& [owner, entries] : owners_) {
        // Owners whose entries are all gone, for example after every add was matched by a removal,
        // are left out of the listing.
        if (entries.Empty()) {
            continue;
        }
        out << "  owner " << owner << ":\n";
        for (const auto& [key, menu] : entries.menus) {
            out << "    menu " << key << " from " << menu.source << ", flags " << menu.flags
                << (menu.takenOut ? " (taken out)" : "") << "\n";
            for (const UiMenuLine& line : menu.items) {
                // Each item is indented 6 spaces plus 2 per level, so a level-2 item gets 10
                // spaces. An id of 0 prints no number after the text.
                out << std::string(6 + 2 * static_cast<std::size_t>(line.level), ' ') << "\"" << line.text << "\"";
                if (line.id != 0) {
                    out << " " << line.id;
                }
                out << "\n";
            }
        }
        for (const UiToolbarEntry& toolbar : entries.toolbars) {
            out << "    toolbar \"" << toolbar.caption << "\"";
            if (!toolbar.idText.empty()) {
                out << " " << toolbar.idText;
            }
            out << ", resource " << toolbar.toolbarId << "/" << toolbar.secondId << " from "
                << DescribeInstance(toolbar.instance) << "\n";
            for (const DWORD button : toolbar.buttons) {
                // Each button line shows its command id and the tip that CommandTip finds for it
                // in the toolbar's module.
                out << "      " << button << " \"" << CommandTip(toolbar.instance, button) << "\"\n";
            }
        }
        for (const auto& [table, ids] : entries.accelerators) {
            out << "    accelerators " << table << ": " << JoinIds(ids) << "\n";
        }
        for (const HWND window : entries.windows) {
            out << "    " << DescribeWindow(window) << "\n";
        }
        for (const HINSTANCE instance : entries.instances) {
            out << "    instance " << DescribeInstance(instance) << "\n";
        }
        for (const auto& [key, item] : entries.idItems) {
            out << "    id-text item \"" << item.idText << "\" " << item.numericId << ", flags " << item.flags
                << ": " << JoinIds(item.ids) << "\n";
        }
        for (const auto& [name, id] : entries.namedCommands) {
            out << "    named command \"" << name << "\" " << id << "\n";
        }
        for (const auto& [item, entry] : entries.popupItems) {
            out << "    popup item " << item << " of popup " << entry.popup << "\n";
        }
        for (const auto& [group, ids] : entries.commandGroups) {
            out << "    command group " << group << ": " << JoinIds(ids) << "\n";
        }
    }
    for (const auto& [id, text] : commandTexts_) {
        out << "  command text " << id << " \"" << text << "\"\n";
    }
    // The ids still handed out print in ascending order, since they are kept in a std::set.
    out << "  owner ids given out:";
    for (const DWORD owner : ownerIdsOut_) {
        out << " " << owner;
    }
    out << (ownerIdsOut_.empty() ? " none\n" : "\n");
    for (const std::string& error : hostErrors_) {
        out << "  host error: " << error << "\n";
    }
}

}  // namespace simhost
