#pragma once

// The picture helper's sandbox. A file crafted against a decoder may take
// the helper over; under the sandbox it can still burn its limits and write
// its reply, and nothing more: the system-call filter allows only the calls
// decoding makes (a call outside it ends the process with SIGSYS), and,
// where the kernel has Landlock, the helper may read only font folders
// (metafile text) and reaches no other process.
//
// Everything that loads code or reads set-up files (a QGuiApplication, the
// font list, code pages) must be done before entering it.

#include <string_view>

namespace lumivane::platform::helper {

// What the decode may read besides its standard input.
enum class Reach {
  Nothing,  // JPEG XR
  Fonts,    // metafiles: font files, opened when text first needs them
};

// Sets no-new-privileges, confines the files the process may open to
// `reach` (Landlock, where the kernel has it) and installs the system-call
// filter for this process and all its threads. True when it is in place,
// or when the kernel has no seccomp (the helper then runs unfiltered);
// false when it could not be installed.
bool EnterSandbox(Reach reach);

// Whether this kernel confines files (Landlock).
bool KernelHasLandlock();

// For tests: tries each call a decoder must never make, each in a child of
// its own that enters the sandbox first, against a file, a folder and a
// process made for it, and prints one line per call: "NAME refused" (an
// error came back and nothing changed), "NAME killed" (the filter ended the
// child) or "NAME allowed"; then the same for what must still work ("thread
// allowed", "mmap allowed", "kill of itself allowed", "read of its input
// allowed", "font folder open allowed", "abort ends with SIGABRT"), and
// whether the process and the file aimed at stayed untouched. Calls only
// Landlock stops say "NAME allowed (no landlock)" on kernels without it
// (after "no landlock in this kernel"). Returns 0 when every line came out
// as it should. On a kernel without seccomp it prints "no seccomp in this
// kernel" instead.
int SandboxSelfTest();

// The same attempt in this process, already sandboxed: the named call, with
// the process `pid`, the file `path` and this process's `parent` as its
// targets where it has one. Returns what it came to ("refused" or
// "allowed"; it does not return when the filter kills), or an empty text for
// an unknown name.
std::string_view TryHostileCall(std::string_view name, int pid, int parent, const char* path);

}  // namespace lumivane::platform::helper
