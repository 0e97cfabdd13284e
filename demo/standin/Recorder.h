#pragma once
// The stand-in programs of the installation medium: one recorder, copied under every program name
// the setup runs. Each run appends one record to a log and then does what it was told.
//
// Log: the file named by QUENX_STANDIN_LOG, else "standin.log" beside the program. One UTF-8 line
// per run: <own file name> TAB <show> TAB <command line exactly as received> CR LF, where <show>
// is "-" when the starter made no show-window request, else the SW_ number it asked for.
//
// Orders: QUENX_STANDIN_DO, then the file "<own file name>.ctl" beside the program (later orders
// win), each a list of words separated by blanks or line breaks:
//   exit=<n>    end with exit code n (default 0)
//   sleep=<ms>  wait this long before ending
//   crash       end with an access violation (no crash dialog)
//   nobox       show no box of one's own (the stand-in uninstaller's completion box)
//   payload=<folder>    the product installer's order: copy every file of <folder> (relative to the
//               program's folder unless absolute) into the product's target folder, before ending.
//               The target folder is the value "path" of the product setup key that the setup
//               writes before the installation job runs (HKLM, 32-bit view, kProductSetupKey) ...
//   payloadto=<folder>  ... unless this order names it.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace quenx::standin {

// The product setup key of the demo medium's product (company Tellwright, short name Corvane).
inline constexpr wchar_t kProductSetupKey[] = L"SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup";

struct Orders {
    std::optional<int> exitCode;
    DWORD sleepMs = 0;
    bool crash = false;
    bool noBox = false;
    std::wstring payload;
    std::wstring payloadTo;
};

// Adds the words of `text` to `orders`; unknown words are passed over.
void ParseOrders(std::wstring_view text, Orders& orders);
// The orders for the module at `modulePath`.
Orders ReadOrders(const std::wstring& modulePath);

// Appends the record of this run for the module at `modulePath`.
void AppendRecord(const std::wstring& modulePath);

// Copies the payload of `orders` (if any) for the program at `modulePath`; false when there was a
// payload and a file of it could not be placed (or no target folder was found).
bool InstallPayload(const Orders& orders, const std::wstring& modulePath);

// Sleeps, then crashes when told; returns the exit code to end with.
int CarryOut(const Orders& orders);

// The parts of one record line (for readers of the log).
struct Record {
    std::wstring name;
    std::wstring show;
    std::wstring commandLine;
};
std::optional<Record> ParseRecord(std::wstring_view line);

} // namespace quenx::standin
