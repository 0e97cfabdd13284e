// The floor for the welcome page's start-up: a Win32 program that loads a resource module beside it
// and shows one dialog of it (template 102, the welcome page's) with a procedure that does nothing.
//   EmptyDialog.exe <module>
#include <windows.h>

namespace {

INT_PTR CALLBACK NothingToDo(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    HMODULE module = ::LoadLibraryExW(arguments, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return 1;
    return static_cast<int>(::DialogBoxParamW(module, MAKEINTRESOURCEW(102), nullptr, NothingToDo, 0));
}
