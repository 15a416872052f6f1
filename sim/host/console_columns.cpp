// The console's view columns: "click" into the event column of the source
// view or of the disassembly view, and "marks", the glyphs the columns show
// on the lines of the host's line table.
#include "sim/host/console.h"

#include "platform/ui.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace simhost {
namespace {

constexpr DWORD kToggle = 0x2;
constexpr DWORD kContext = 0x4;
constexpr char kDisassemblyView[] = "Disassembly View";

// The event column of the source views or of the disassembly view, with the
// service it is registered with and the name the host gives the view.
struct ColumnAt {
    HostViewColumnService* service = nullptr;
    LONG id = 0;
    std::string disassemblyName;
};

ColumnAt FindColumn(HostServiceProvider& services, bool disassembly) {
    HostViewColumnService& plain = disassembly ? services.AsmColumns() : services.SourceColumns();
    for (const ColumnRecord& column : plain.Columns()) {
        if (!column.removed) {
            return {&plain, column.id, kDisassemblyView};
        }
    }
    // The event function's columns: the disassembly view is the one the
    // host names with an empty text.
    const auto event = services.EventColumns().ColumnTitled(disassembly ? "Event - ASM" : "Event");
    return event.has_value() ? ColumnAt{&services.EventColumns(), event->id, ""} : ColumnAt{};
}

std::string LoweredText(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The view names the file of the line table: its whole path or its name,
// whatever the case of its letters, as Windows compares file names.
bool NamesFile(const std::string& view, const std::string& file) {
    const std::string name = file.substr(file.find_last_of("\\/") + 1);
    return LoweredText(view) == LoweredText(file) || LoweredText(view) == LoweredText(name);
}

// Why a click at the line of the source view cannot land on a line of the
// program: no such file, or no such line in it; empty when it can.
std::string MissingSourceLine(const std::map<DWORD, std::pair<std::string, DWORD>>& lines, const std::string& view,
                              DWORD line) {
    std::string known;
    std::set<DWORD> numbers;
    for (const auto& [address, place] : lines) {
        if (!NamesFile(view, place.first)) {
            const std::string name = place.first.substr(place.first.find_last_of("\\/") + 1);
            if (known.find(name) == std::string::npos) {
                known += (known.empty() ? "" : ", ") + name;
            }
            continue;
        }
        if (place.second == line) {
            return {};
        }
        numbers.insert(place.second);
    }
    if (numbers.empty()) {
        return "no file \"" + view + "\" in the program's line table" + (known.empty() ? "" : " (" + known + ")");
    }
    std::string listed;
    for (const DWORD number : numbers) {
        listed += (listed.empty() ? "" : ", ") + std::to_string(number);
    }
    return "no line " + std::to_string(line) + " of " + view + " holds code (its lines: " + listed + ")";
}

std::string GlyphNames(const LineMarks& marks) {
    std::string names;
    for (const DWORD glyph : marks.glyphs) {
        names += names.empty() ? "" : ", ";
        names += glyph == 1 ? "enabled" : glyph == 2 ? "disabled" : "glyph " + std::to_string(glyph);
    }
    return names;
}

}  // namespace

bool Console::Click(const std::vector<std::string>& words) {
    const char* const usage = "click <addr>|<file>:<line> [menu]";
    if (words.empty() || words.size() > 2 || (words.size() == 2 && words[1] != "menu")) {
        return Usage(usage);
    }
    const DWORD flags = words.size() == 2 ? kContext : kToggle;
    const std::size_t colon = words[0].rfind(':');
    const bool source = colon != std::string::npos && colon > 1;  // "C:..." alone is a drive
    const ColumnAt column = FindColumn(host_.Services(), !source);
    if (column.service == nullptr) {
        Print("click: no event column (\"connect\" first)");
        return false;
    }
    std::uint64_t value = 0;
    std::string view;
    if (source) {
        view = words[0].substr(0, colon);
        if (!Number(words[0].substr(colon + 1), 0xFFFFFFFF, value, 10)) {
            return Usage(usage);
        }
        const std::string missing =
            MissingSourceLine(host_.Services().SourcePositions().Lines(), view, static_cast<DWORD>(value));
        if (!missing.empty()) {
            Print("click: " + missing);
            return false;
        }
    } else {
        view = column.disassemblyName;
        if (!Number(words[0], 0xFFFFFFFF, value)) {
            return Usage(usage);
        }
    }
    if (flags == kContext && breakListReadIn_ != session_.Connections()) {
        Print("[the channel menu's items stay grey until the host's break list has been read once: "
              "\"conditions\" reads it]");
    }
    // The view is open when the person clicks into it.
    column.service->OpenView(view, [&](const ColumnRecord& record) { return record.id == column.id; });
    // The columns answer a click with their own codes, which tell the
    // person nothing: the marks afterwards do.
    static_cast<void>(column.service->Click(column.id, view, static_cast<DWORD>(value), flags));
    // The channel menu is tracked without asking for its choice back: the
    // choice comes to its window as a posted command, which the host's loop
    // dispatches. This is the one command whose window posts, and its marks
    // must show what the choice did, so the console dispatches it here, as a
    // host's loop would before the next thing the person sees.
    platform::ProcessWaitingMessages();
    return ShowMarks();
}

bool Console::ShowMarks() {
    const ColumnAt source = FindColumn(host_.Services(), false);
    const ColumnAt disassembly = FindColumn(host_.Services(), true);
    if (source.service == nullptr && disassembly.service == nullptr) {
        Print("marks: no event column (\"connect\" first)");
        return false;
    }
    bool any = false;
    for (const auto& [address, place] : host_.Services().SourcePositions().Lines()) {
        std::string shown;
        if (source.service != nullptr) {
            shown = GlyphNames(source.service->Marks(source.id, place.first, place.second));
        }
        if (shown.empty() && disassembly.service != nullptr) {
            shown = GlyphNames(disassembly.service->Marks(disassembly.id, disassembly.disassemblyName, address));
        }
        if (!shown.empty()) {
            char line[64];
            std::snprintf(line, sizeof(line), "  %04X ", static_cast<unsigned>(address));
            Print(line + place.first + ":" + std::to_string(place.second) + " " + shown);
            any = true;
        }
    }
    if (!any) {
        Print("  (no marks)");
    }
    return true;
}

}  // namespace simhost
