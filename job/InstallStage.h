#pragma once
// The stage the installation job has reached, which the progress bar names in its caption.
// One process-wide 32-bit value: only the job writes it, the progress bar reads it when it paints.
// No lock is needed: a stale read shows the previous caption for one paint.
#include <atomic>
#include <cstdint>

namespace quenx {

enum InstallStageValue : std::int32_t {
    kStageNotStarted = 0,
    kStagePrerequisites = 1,   // the prerequisite steps begin
    kStageComponents = 2,      // before the first product component installer
    kStageCollaboration = 3,   // before the collaboration-system installer
    kStageRegistration = 4,    // after the collaboration-system installer
};

// 0 at program start; the job never resets it.
inline std::atomic<std::int32_t> InstallStage{kStageNotStarted};

} // namespace quenx
