/*
 * Property page where the user picks an MCU group (from the module folder's .cnf files), a device,
 * a connection mode and emulator power options. OnInitDialog lists the groups, reselects the saved
 * group and device index, then ApplyDevice sets the controls for that device. A group choice
 * refills the device list, and each device change reapplies the device. OnKillActive checks the
 * choice and only then stores the group, device name, device index and g_emuSel. A nonzero m_mode
 * or m_fixedSelection locks the selection controls.
 */
#include "startup/emulator_mode_page.h"

#include "res/resource_ids.h"
#include "config/device_data.h"
#include "startup/device_file.h"
#include "startup/device_names.h"
#include "startup/device_part_lists.h"
#include "config/settings_files.h"
#include "config/module_folder.h"

#include "platform/crt_strings.h"

namespace {

// A group file counts only if this section's FILE VERSION key equals kFileVersion.
constexpr char kGroupSection[] = "Q3v KTR4 TARGET";
constexpr char kFileVersion[] = "3.00";
constexpr char kWrongFile[] = "Doesn't correspond to the selected configuration file.";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // Each search resumes after the inserted text, so text inside the replacement is never scanned
    // again; "A__B__C" becomes "A/B/C".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string ComboText(const CComboBox& combo, int index) {
    // GetCurSel gives a negative index when nothing is selected, which yields an empty name.
    if (index < 0) {
        return {};
    }
    CString text;
    combo.GetLBText(index, text);
    return text.Str();
}

bool SheetIsWizard(CWnd* parent) {
    // The cast yields null when the parent is not a property sheet, which then counts as no
    // wizard.
    const auto* sheet = dynamic_cast<CPropertySheet*>(parent);
    return sheet != nullptr && sheet->IsWizard();
}

}  // namespace

// Group file names cannot hold "/", so "__" stands for it in the file and is shown as "/";
// GroupFileName reverses this.
std::string GroupDisplayName(const std::string& group) {
    return ReplaceAll(group, "__", "/");
}

std::string GroupFileName(const std::string& displayName) {
    return ReplaceAll(displayName, "/", "__");
}

bool IsCurrentGroupFile(const std::string& group) {
    // The path is the module folder plus the group's file name plus ".cnf".
    const CDeviceFileKeys keys(GetModuleDirectory() + group + ".cnf", kGroupSection);
    return keys.Text("FILE VERSION") == kFileVersion;
}

// The three non-program modes share a handler that only disables run-after-debugging.
BEGIN_MESSAGE_MAP(CEmulatorModePage, CPropertyPage)
    ON_CBN_SELCHANGE(res_id::kDevice, OnDeviceChanged)
    ON_CBN_SELENDOK(res_id::kMcuGroup, OnGroupChosen)
    ON_BN_CLICKED(res_id::kPowerFromEmulator, OnPowerClicked)
    ON_BN_CLICKED(res_id::kModeErase, OnOtherModeClicked)
    ON_BN_CLICKED(res_id::kModeKeepFlash, OnOtherModeClicked)
    ON_BN_CLICKED(res_id::kModeProgramFlash, OnProgramFlashClicked)
    ON_BN_CLICKED(res_id::kModeRewrite, OnOtherModeClicked)
END_MESSAGE_MAP()

CEmulatorModePage::CEmulatorModePage() : CPropertyPage(res_id::kEmulatorModePage) {}

void CEmulatorModePage::DoDataExchange(CDataExchange* exchange) {
    // m_connectMode is the position of the checked button within the radio group that starts at
    // kModeErase.
    DDX_Radio(exchange, res_id::kModeErase, m_connectMode);
    DDX_Check(exchange, res_id::kPowerFromEmulator, m_power);
    DDX_Check(exchange, res_id::kVoltage33, m_voltage33);
    DDX_Check(exchange, res_id::kVoltage50, m_voltage50);
    DDX_Check(exchange, res_id::kRunAfterDebugging, m_runAfterDebugging);
}

BOOL CEmulatorModePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_groups.SubclassDlgItem(res_id::kMcuGroup, this);
    m_devices.SubclassDlgItem(res_id::kDevice, this);
    FillGroupList();
    // The list holds display names, so the saved file-form name is converted before the search.
    const int group = m_groups.FindStringExact(-1, GroupDisplayName(m_groupName).c_str());
    if (group >= 0) {
        m_groups.SetCurSel(group);
        FillDeviceList();
        // The saved index is applied only if it fits the freshly filled list, which may have
        // shrunk.
        if (m_deviceIndex >= 0 && m_deviceIndex < m_devices.GetCount()) {
            m_devices.SetCurSel(m_deviceIndex);
        }
    }
    ApplyDevice();
    // This runs after ApplyDevice, which may have enabled these controls, so the lock holds in
    // mode 1 and for a fixed selection.
    if (m_mode == 1 || m_fixedSelection) {
        for (const int id : {res_id::kMcuGroup, res_id::kDevice, res_id::kModeErase, res_id::kModeKeepFlash,
                             res_id::kModeProgramFlash, res_id::kModeRewrite}) {
            GetDlgItem(id)->EnableWindow(FALSE);
        }
    }
    if (m_mode == 1) {
        for (const int id : {res_id::kPowerFromEmulator, res_id::kVoltage33, res_id::kVoltage50}) {
            GetDlgItem(id)->EnableWindow(FALSE);
        }
    }
    if (m_fixedSelection) {
        // A fixed selection never powers the target, so both the stored values and the boxes are
        // cleared.
        m_power = m_voltage33 = m_voltage50 = 0;
        for (const int id : {res_id::kPowerFromEmulator, res_id::kVoltage33, res_id::kVoltage50}) {
            CheckDlgButton(id, BST_UNCHECKED);
        }
    }
    CheckDlgButton(res_id::kRunAfterDebugging, m_runAfterDebugging != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CEmulatorModePage::FillGroupList() {
    const std::string& folder = GetModuleDirectory();
    const std::string ownName = GetPluginModuleName();
    m_groups.ResetContent();
    CFileFind find;
    BOOL more = find.FindFile((folder + "*.cnf").c_str());
    while (more) {
        // The finder must advance before its first entry can be read; when it returns false, the
        // current entry is still the last one found and is handled.
        more = find.FindNextFile();
        if (find.IsDirectory()) {
            continue;
        }
        const std::string title = find.GetFileTitle().Str();
        // The plug-in's own settings file (compared case-insensitively) and files of another
        // version are kept out of the list.
        if (_stricmp(title.c_str(), ownName.c_str()) == 0 || !IsCurrentGroupFile(title)) {
            continue;
        }
        m_groups.AddString(GroupDisplayName(title).c_str());
    }
}

std::string CEmulatorModePage::ShownDevice() const {
    return ComboText(m_devices, m_devices.GetCurSel());
}

void CEmulatorModePage::FillDeviceList() {
    // The shown device is read before the list is cleared, so the same name can be picked again in
    // the new group's list.
    const std::string previous = ShownDevice();
    m_devices.ResetContent();
    if (m_groups.GetCount() == 0) {
        return;
    }
    const int chosen = m_groups.GetCurSel();
    // With no group selected, the first group in the list is used.
    const std::string group = GroupFileName(ComboText(m_groups, chosen >= 0 ? chosen : 0));
    static_cast<void>(FindDeviceConfigFile(group));  // a file gone since the list was made is refused below
    // The chosen group is stored even when the check below warns, and the device list is still
    // filled.
    m_groupName = group;
    if (!IsCurrentGroupFile(group)) {
        ShowTargetError(kWrongFile, MB_ICONEXCLAMATION);
    }
    for (const std::string& name : GetDeviceNames()) {
        m_devices.AddString(name.c_str());
    }
    // For example, a previous device at position 3 of the new list is selected again; a name that
    // is missing or empty falls back to the first entry.
    const int same = previous.empty() ? -1 : m_devices.FindStringExact(-1, previous.c_str());
    m_devices.SetCurSel(same >= 0 ? same : 0);
}

void CEmulatorModePage::ApplyDevice() {
    // Keep-flash mode is offered unless the shown device is in kNoKeepFlashDevices, and is enabled
    // only in mode 0 without a fixed selection.
    const bool keepFlashOffered = !IsListedDevice(kNoKeepFlashDevices, ShownDevice());
    GetDlgItem(res_id::kModeKeepFlash)->EnableWindow(keepFlashOffered && m_mode == 0 && !m_fixedSelection);
    // A checked keep-flash button that the device no longer offers is moved to erase mode.
    if (!keepFlashOffered && IsDlgButtonChecked(res_id::kModeKeepFlash) == BST_CHECKED) {
        CheckRadioButton(res_id::kModeErase, res_id::kModeRewrite, res_id::kModeErase);
    }
    if (m_mode == 0) {
        static_cast<void>(LoadDeviceConfig(m_devices.GetCurSel()));  // nothing is read without a device
    }
    // In mode 0 the device configuration is loaded above before this reads g_deviceValues.
    UpdatePowerControls();
    // Lets the sheet's other pages react to the new device.
    QuerySiblings(0, 0);
}

void CEmulatorModePage::UpdatePowerControls() {
    const DeviceValues& device = g_deviceValues;
    CWnd* power = GetDlgItem(res_id::kPowerFromEmulator);
    // A device without power supply leaves no power option, so the stored values and boxes are all
    // cleared.
    if (device.powerSupply == 0) {
        m_power = m_voltage33 = m_voltage50 = 0;
        for (const int id : {res_id::kPowerFromEmulator, res_id::kVoltage33, res_id::kVoltage50}) {
            CheckDlgButton(id, BST_UNCHECKED);
        }
    }
    power->EnableWindow(device.powerSupply != 0);
    const bool powered = IsDlgButtonChecked(res_id::kPowerFromEmulator) == BST_CHECKED;
    // Only powerSupply 1 with power checked enables the voltages; other nonzero values enable the
    // power box but keep both voltages off.
    if (powered && device.powerSupply == 1) {
        GetDlgItem(res_id::kVoltage33)->EnableWindow(TRUE);
        // When 5 V is forbidden, a 5 V choice is cleared rather than just greyed.
        const bool forbid5V = device.powerSupplyDisable5V == 1;
        if (forbid5V) {
            m_voltage50 = 0;
            CheckDlgButton(res_id::kVoltage50, BST_UNCHECKED);
        }
        GetDlgItem(res_id::kVoltage50)->EnableWindow(!forbid5V);
        // While the emulator powers the target, run-after-debugging is always disabled.
        GetDlgItem(res_id::kRunAfterDebugging)->EnableWindow(FALSE);
        return;
    }
    GetDlgItem(res_id::kVoltage33)->EnableWindow(FALSE);
    GetDlgItem(res_id::kVoltage50)->EnableWindow(FALSE);
    // Otherwise run-after-debugging depends on program-flash mode being checked.
    GetDlgItem(res_id::kRunAfterDebugging)
        ->EnableWindow(IsDlgButtonChecked(res_id::kModeProgramFlash) == BST_CHECKED);
}

void CEmulatorModePage::OnDeviceChanged() {
    ApplyDevice();
}

void CEmulatorModePage::OnGroupChosen() {
    FillDeviceList();
    ApplyDevice();
}

void CEmulatorModePage::OnPowerClicked() {
    UpdatePowerControls();
}

void CEmulatorModePage::OnProgramFlashClicked() {
    // This matches UpdatePowerControls: run-after-debugging is offered in program-flash mode only
    // when the target is not powered from the emulator.
    GetDlgItem(res_id::kRunAfterDebugging)
        ->EnableWindow(IsDlgButtonChecked(res_id::kPowerFromEmulator) != BST_CHECKED);
}

void CEmulatorModePage::OnOtherModeClicked() {
    GetDlgItem(res_id::kRunAfterDebugging)->EnableWindow(FALSE);
}

BOOL CEmulatorModePage::OnSetActive() {
    CPropertyPage::OnSetActive();
    if (SheetIsWizard(GetParent())) {
        // In a wizard only Next is enabled on this page.
        GetParent()->SendMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    }
    return TRUE;
}

void CEmulatorModePage::Refuse(const char* text, const char* caption, UINT type, int focusId) {
    // With no caption the text goes through ShowTargetError, and focus then moves to the control
    // to correct.
    if (caption != nullptr) {
        MessageBox(text, caption, type);
    } else {
        ShowTargetError(text, type);
    }
    GotoDlgCtrl(GetDlgItem(focusId));
}

BOOL CEmulatorModePage::OnKillActive() {
    // The base call exchanges the control values into the members, which the checks below read.
    if (!CPropertyPage::OnKillActive()) {
        return FALSE;
    }
    // While the sheet is being made its pages are turned unseen.
    if (!IsWindowVisible()) {
        return TRUE;
    }
    // With nothing chosen in the list the saved group stands, but not the
    // plug-in's own name, which stands in when the session names no group:
    // that is no choice, and the empty group box is the one to fill first.
    const int chosenGroup = m_groups.GetCurSel();
    std::string group;
    if (chosenGroup >= 0) {
        group = GroupFileName(ComboText(m_groups, chosenGroup));
    } else if (_stricmp(m_groupName.c_str(), GetPluginModuleName().c_str()) != 0) {
        group = m_groupName;
    }
    // With no device selected, the saved device name stands.
    const std::string device = m_devices.GetCurSel() >= 0 ? ShownDevice() : m_deviceName;
    if (group.empty() || device.empty()) {
        // Focus goes to the group box when the group is missing, else to the device box.
        Refuse("Please select MCU group and device.", "ERROR", MB_OK,
               group.empty() ? res_id::kMcuGroup : res_id::kDevice);
        return FALSE;
    }
    if (!IsCurrentGroupFile(group)) {
        Refuse(kWrongFile, nullptr, MB_ICONEXCLAMATION, res_id::kMcuGroup);
        return FALSE;
    }
    // Power from a powerSupply-1 device needs exactly one voltage: both boxes checked or neither
    // is refused.
    if (m_power != 0 && g_deviceValues.powerSupply == 1 && (m_voltage33 != 0) == (m_voltage50 != 0)) {
        ShowTargetError("Select voltage.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The choice is stored only after every check has passed, so a refused page keeps the old
    // values.
    m_groupName = group;
    m_deviceName = device;
    // With no device selected, the saved index is kept.
    if (m_devices.GetCurSel() >= 0) {
        m_deviceIndex = m_devices.GetCurSel();
    }
    g_emuSel = static_cast<DWORD>(m_connectMode);
    return TRUE;
}
