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
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace quenx::standin {

struct Orders {
    std::optional<int> exitCode;
    DWORD sleepMs = 0;
    bool crash = false;
};

// Adds the words of `text` to `orders`; unknown words are passed over.
void ParseOrders(std::wstring_view text, Orders& orders);
// The orders for the module at `modulePath`.
Orders ReadOrders(const std::wstring& modulePath);

// Appends the record of this run for the module at `modulePath`.
void AppendRecord(const std::wstring& modulePath);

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
