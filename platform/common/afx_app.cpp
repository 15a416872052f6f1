/*
 * Keeps the module states that the class library's per-module globals live in. These are the
 * program's own state, a per-thread current state that AFX_MAINTAIN_STATE2 swaps in and restores
 * around a module's code, and a locked map of attached modules by handle. Resource lookups search
 * the current module first and then the program's. AfxModuleAttach fills a state's handles and
 * derives the application's name, help file and profile path from the module's file; for a module
 * other than the program it also runs InitInstance. AfxModuleDetach runs ExitInstance and forgets
 * the module.
 */
#include "platform/afx_app.h"

#include "platform/afx_wnd.h"

#include "platform/module.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "platform/window_system.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The program's module state; its handles are filled on first use.
AFX_MODULE_STATE& AppState() {
    // The lambda runs once, thread-safely, at the first call; the resource handle starts as the
    // program's instance handle.
    static AFX_MODULE_STATE state = [] {
        AFX_MODULE_STATE initial;
        initial.m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
        initial.m_hCurrentResourceHandle = initial.m_hCurrentInstanceHandle;
        return initial;
    }();
    return state;
}

// Null means the program's own state, which AfxGetModuleState falls back to; each thread has its
// own.
thread_local AFX_MODULE_STATE* currentState = nullptr;

// The states of the modules attached through their DllMain, by module handle.
struct AttachedModules {
    std::mutex mutex;
    std::map<HINSTANCE, AFX_MODULE_STATE*> states;
};

AttachedModules& Attached() {
    static AttachedModules* modules = new AttachedModules;  // threads still running at exit use it
    return *modules;
}

// The file name without directory, drive or last extension: "C:\dir\tool.exe" gives "tool",
// "name.v2.dll" gives "name.v2".
std::string ModuleTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = leaf.rfind('.');
    return dot == std::string::npos ? leaf : leaf.substr(0, dot);
}

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return currentState != nullptr ? currentState : &AppState();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return &AppState();
}

// Makes newState current for this thread until the destructor puts the previous one back, so
// nested scopes unwind in reverse order; a null state has no activation context.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState)
    : previous_(currentState), activation_(newState != nullptr ? newState->m_hActCtx : nullptr) {
    currentState = newState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    currentState = previous_;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resources) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

// When neither module holds the resource, the current handle still comes back, so callers check
// FindResourceA again (as CDialog::TemplateModule does).
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    const HINSTANCE current = AfxGetResourceHandle();
    if (FindResourceA(current, name, type) != nullptr) {
        return current;
    }
    const HINSTANCE application = AfxGetAppModuleState()->m_hCurrentResourceHandle;
    if (application != current && FindResourceA(application, name, type) != nullptr) {
        return application;
    }
    return current;
}

namespace {

// Two bytes suffice to tell whether a string exists: LoadStringA copies at least one character of
// a non-empty string, so an empty string counts as missing.
bool HoldsString(HINSTANCE module, UINT id) {
    char first[2];
    return LoadStringA(module, id, first, sizeof(first)) > 0;
}

}  // namespace

HINSTANCE AfxFindStringResourceHandle(UINT id) {
    const HINSTANCE current = AfxGetResourceHandle();
    if (HoldsString(current, id)) {
        return current;
    }
    const HINSTANCE application = AfxGetAppModuleState()->m_hCurrentResourceHandle;
    return HoldsString(application, id) ? application : current;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

LPCSTR AfxGetAppName() {
    return AfxGetModuleState()->m_lpszCurrentAppName;
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR appName, AFX_MODULE_STATE* moduleState) : moduleState_(moduleState) {
    if (appName != nullptr) {
        appName_ = appName;
        m_pszAppName = appName_.c_str();
    }
    // The destructor clears this only while it still names this object.
    moduleState_->m_pCurrentWinApp = this;
    if (moduleState_->m_hCurrentInstanceHandle != nullptr) {
        // A program's application object: its module is already known.
        AfxModuleAttach(moduleState_, moduleState_->m_hCurrentInstanceHandle);
    }
}

CWinApp::~CWinApp() {
    if (moduleState_->m_pCurrentWinApp == this) {
        moduleState_->m_pCurrentWinApp = nullptr;
        moduleState_->m_lpszCurrentAppName = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    CWnd* main = m_pMainWnd != nullptr ? m_pMainWnd : AfxGetMainWnd();
    ::WinHelpA(main != nullptr ? main->GetSafeHwnd() : nullptr, m_pszHelpFilePath, command, data);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    // A null section or entry would make the profile call list names instead of reading a value,
    // so the default comes back.
    if (m_pszProfileName == nullptr || section == nullptr || entry == nullptr) {
        return defaultValue != nullptr ? defaultValue : "";
    }
    // A value may be of any length: read until it fits with room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD length = ::GetPrivateProfileStringA(section, entry, defaultValue != nullptr ? defaultValue : "",
                                                        buffer.data(), static_cast<DWORD>(buffer.size()),
                                                        m_pszProfileName);
        // A cut value returns size - 1: with 256 bytes both a 255-character value and a longer one
        // return 255, so the buffer doubles to 512 and is read again; 254 or fewer is whole.
        if (length + 1 < buffer.size()) {
            return CString(buffer.data());
        }
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (m_pszProfileName == nullptr || section == nullptr) {
        return FALSE;
    }
    return ::WritePrivateProfileStringA(section, entry, value, m_pszProfileName);
}

// Only modules other than the program go into the map, so AfxFindModuleState never finds the
// program's state.
BOOL AfxModuleAttach(AFX_MODULE_STATE* state, HINSTANCE module) {
    if (state != AfxGetAppModuleState()) {
        std::lock_guard lock(Attached().mutex);
        Attached().states[module] = state;
    }
    state->m_hCurrentInstanceHandle = module;
    if (state->m_hCurrentResourceHandle == nullptr) {
        state->m_hCurrentResourceHandle = module;
    }
    if (state != AfxGetAppModuleState() && state->m_hActCtx == nullptr) {
        state->m_hActCtx = platform::MakeModuleActivationContext(module);
    }
    CWinApp* app = state->m_pCurrentWinApp;
    // A second attach of the same module neither renames the application nor runs InitInstance
    // again.
    if (app == nullptr || app->m_hInstance == module) {
        return TRUE;
    }
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    const std::string modulePath = path;
    app->m_hInstance = module;
    if (app->appName_.empty()) {
        app->appName_ = ModuleTitle(modulePath);
    }
    app->m_pszAppName = app->appName_.c_str();
    state->m_lpszCurrentAppName = app->m_pszAppName;
    // The dot counts only after the last separator: "C:\a.b\tool" keeps the whole path, giving
    // "C:\a.b\tool.HLP" and "C:\a.b\tool.INI".
    const std::size_t dot = modulePath.rfind('.');
    const std::size_t slash = modulePath.find_last_of("\\/");
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? modulePath.substr(0, dot) : modulePath;
    app->helpFilePath_ = stem + ".HLP";
    app->m_pszHelpFilePath = app->helpFilePath_.data();
    app->profileName_ = stem + ".INI";
    app->m_pszProfileName = app->profileName_.c_str();
    if (state == AfxGetAppModuleState()) {
        return TRUE;  // a program runs its own initialisation
    }
    // InitInstance sees the module's own state in AfxGetApp and resource lookups; its result is
    // the attach's result.
    AFX_MANAGE_STATE(state);
    return app->InitInstance();
}

void AfxModuleDetach(AFX_MODULE_STATE* state) {
    if (CWinApp* app = state->m_pCurrentWinApp; app != nullptr) {
        AFX_MANAGE_STATE(state);
        app->ExitInstance();
    }
    platform::ReleaseModuleActivationContext(state->m_hActCtx);
    state->m_hActCtx = nullptr;
#ifdef _WIN32
    if (state->m_hCurrentInstanceHandle == platform::LayerModule()) {
        platform::ReleaseLayerWindowClass();
    }
#endif
    std::lock_guard lock(Attached().mutex);
    Attached().states.erase(state->m_hCurrentInstanceHandle);
}

AFX_MODULE_STATE* AfxFindModuleState(HINSTANCE module) {
    std::lock_guard lock(Attached().mutex);
    const auto found = Attached().states.find(module);
    return found != Attached().states.end() ? found->second : nullptr;
}
