/* A planted msi.dll: never to be loaded by the setup. Loading it leaves the file
   "fake-msi-loaded" beside it; its installer entry points fail every package. */
#include <windows.h>

static void LeaveMarker(HINSTANCE self)
{
    wchar_t path[MAX_PATH + 32];
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    while (n > 0 && path[n - 1] != L'\\') --n;
    lstrcpyW(path + n, L"fake-msi-loaded");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
    return TRUE;
}

__declspec(dllexport) UINT WINAPI MsiSetInternalUI(UINT level, HWND* window)
{
    (void)level;
    (void)window;
    return 5;
}

__declspec(dllexport) void* WINAPI MsiSetExternalUIW(void* handler, DWORD filter, void* context)
{
    (void)handler;
    (void)filter;
    (void)context;
    return NULL;
}

__declspec(dllexport) UINT WINAPI MsiInstallProductW(const wchar_t* package, const wchar_t* properties)
{
    (void)package;
    (void)properties;
    return 1603;
}
