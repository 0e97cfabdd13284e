// A stand-in for a running program: sleeps until killed (or for the seconds given as its argument).
#include <windows.h>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    const int seconds = argc > 1 ? _wtoi(argv[1]) : 600;
    ::Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
