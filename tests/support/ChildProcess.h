#pragma once
// Starts a program (the built app, the sample server) as a child of the test
// that ends when the test process ends, however that ends: a crash, SIGKILL,
// a time-out. The kernel sends the child SIGKILL once its parent is gone
// (PR_SET_PDEATHSIG), so no server or app a test started outlives it. The
// kernel watches the thread that started the child: start it from the
// test's own thread, which lives as long as the test, never from a helper
// thread that ends first.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ChildProcess {

// One descriptor of the child: a descriptor of the test's own (a pipe's end)
// given to it as `target`, or a file opened for it as `target`.
struct Stream {
  int target = -1;
  int descriptor = -1;
  std::string path;
  int flags = 0;
  mode_t mode = 0;
};
Stream descriptor(int target, int descriptor);
Stream file(int target, std::string path, int flags, mode_t mode = 0644);

// The test's own environment without the variables named in `dropped`, then
// `added` ("NAME=value" each): an environment for start() that changes a few.
std::vector<std::string> environment(const std::vector<std::string>& dropped = {},
                                     const std::vector<std::string>& added = {});

// Starts `arguments[0]` (a path; no search) with `arguments`, its
// descriptors set up from `streams` in order, with `environment`
// ("NAME=value" each) or else the test's own. Either way the child's
// $ZAVO_DATA_DIR is a fresh folder of its own (TestDataRoot), unless
// `environment` names another. It starts as from a shell, whatever the test
// did to its own process: none of GoogleTest's variables (a test program it
// starts runs all its tests, not the shard of the one starting it), SIGPIPE
// at its default and no signal blocked. Its process id for the caller to
// wait on, or -1 with the reason in `error` when it could not start.
pid_t start(const std::vector<std::string>& arguments, const std::vector<Stream>& streams, std::string* error,
            const std::optional<std::vector<std::string>>& environment = std::nullopt);

// What a program run to its end wrote to its standard output, and how it
// ended: its exit status, or -1 when it could not start or a signal ended it.
struct Ran {
  int status = -1;
  std::string output;
};
// Runs `arguments` as start() does, its standard input /dev/null, and waits
// for it to end.
Ran run(const std::vector<std::string>& arguments,
        const std::optional<std::vector<std::string>>& environment = std::nullopt);
// run() of `/bin/sh -c command`.
Ran shell(const std::string& command);

}  // namespace ChildProcess
