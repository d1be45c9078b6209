#pragma once

// The picture helper's sandbox. A file crafted against an old decoder may
// take the helper over; under the sandbox it can still burn its limits and
// write its reply, but not start programs, reach the network, trace, signal
// or write into other processes, or change any file. Threads, memory and
// reading files (fonts) stay allowed.

namespace lumivane::platform::helper {

// Sets no-new-privileges and installs the system-call filter for this
// process and the threads it starts later (so call it before any thread
// starts). True when it is in place, or when the kernel has no seccomp (the
// helper then runs unfiltered); false when it could not be installed on a
// kernel that has it.
bool EnterSandbox();

// For tests: enters the sandbox, then tries each refused call in a harmless
// form and prints one line per call, "NAME refused" or "NAME allowed", then
// the same for what must still work ("thread allowed", "read allowed",
// "mmap allowed", "kill of itself allowed").
// Returns the exit status: 0 when every line came out as it should. On a
// kernel without seccomp it prints "no seccomp in this kernel" instead.
int SandboxSelfTest();

}  // namespace lumivane::platform::helper
