// The floor for start-up figures: a Win32 GUI program that does nothing, or shows one box when
// given any argument (a refusal of Setup.exe is one box too).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    if (arguments && *arguments) ::MessageBoxW(nullptr, L"Refused.", L"Empty", MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
