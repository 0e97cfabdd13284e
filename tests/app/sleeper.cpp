// A stand-in for a running product: does nothing for two minutes (the tests end it much sooner).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ::Sleep(120000);
    return 0;
}
