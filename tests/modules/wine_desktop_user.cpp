// A program that the Windows leg starts under Wine before the suite, its
// standard handles away from the suite's output. Wine's desktop process
// (explorer.exe /desktop) is started by the first program that asks for the
// desktop window and inherits that program's standard error; it ends a
// second after the last program using the desktop. Started from a test
// program, it would hold the pipe CTest reads that program's output from,
// and CTest would wait for the pipe, ending a test that had passed as a
// time-out. This program asks for the desktop first, so the desktop process
// holds its handles, and stays on the desktop until the leg ends the Wine
// server, so the desktop is never started again from a test program.
//
// WineDesktopUser <ready file>: the file is written once the desktop window
// belongs to the desktop process.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: WineDesktopUser <ready file>\n");
        return 2;
    }
    // The desktop window is answered at once; the process that manages it
    // may still be starting. A minute is far more than it takes.
    DWORD manager = 0;
    for (int tries = 0; tries < 600; ++tries) {
        manager = 0;
        GetWindowThreadProcessId(GetDesktopWindow(), &manager);
        if (manager != 0 && manager != GetCurrentProcessId()) {
            break;
        }
        manager = 0;
        Sleep(100);
    }
    if (manager == 0) {
        std::fprintf(stderr, "WineDesktopUser: no desktop process answered\n");
        return 1;
    }
    if (FILE* ready = std::fopen(argv[1], "w")) {
        std::fprintf(ready, "%lu\n", static_cast<unsigned long>(manager));
        std::fclose(ready);
    }
    Sleep(INFINITE);
    return 0;
}
