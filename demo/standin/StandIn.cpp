// The stand-in program: records how it was started, then does what it was told (Recorder.h).
#include "demo/standin/Recorder.h"

#include "framework/Paths.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring self = quenx::ModuleFilePath();
    quenx::standin::AppendRecord(self);
    return quenx::standin::CarryOut(quenx::standin::ReadOrders(self));
}
