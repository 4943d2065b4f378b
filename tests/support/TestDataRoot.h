#pragma once
// Keeps every test off the person's own data folder (the default data root,
// ~/.local/share/zavo, or what $ZAVO_DATA_DIR named when the tests started).
// Every test program's main installs it before any test runs: the program
// gets a fresh temporary folder of its own, removed at its end, and
//   - $ZAVO_DATA_DIR names a folder in it, so Settings::defaults() and any
//     program started from the test's environment keep their data there;
//   - each test runs with a fresh data root of its own in the settings in
//     force, set before its fixture is made and dropped after it;
//   - each program a test starts through ChildProcess gets a fresh folder
//     of its own as $ZAVO_DATA_DIR;
//   - $TMPDIR names a folder in it, so whatever a test or a program it
//     starts leaves in the temporary folder goes with the program's folder;
//   - at the end, the person's folder must be as it was at the start: a
//     file added, changed or removed there fails the run, naming it.

#include <string>

namespace TestDataRoot {

// Makes the program's folder and watches the person's. Call once, at the
// start of main, before any thread is started ($ZAVO_DATA_DIR is set here
// and only here) and before InitGoogleTest; it registers the per-test roots
// and the end-of-run check with GoogleTest.
void install();

// A fresh folder for a program a test starts (removed with the program's
// folder), or "" when install() was not called (a benchmark).
std::string forChild();

// The environment variable that names the default data root.
inline constexpr const char* kVariable = "ZAVO_DATA_DIR";

}  // namespace TestDataRoot
