// zavo-sample-server: the product server's API and the image host on
// loopback, for scripts/run and for trying the app by hand.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/foundation/Value.h"
#include "tools/sample-server/SampleServer.h"

namespace {

constexpr const char* kUsage =
    "usage: zavo-sample-server [--port N] [--host ADDRESS] [--data-dir FOLDER] [--hold-uploads]\n"
    "\n"
    "  --port N           port to listen on (default 8765; 0 picks a free one)\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --data-dir FOLDER  where uploaded photos are kept (default: a folder in the temporary folder)\n"
    "  --hold-uploads     hold every uploadImg reply until POST /sample/hold-uploads with hold=0\n"
    "  --help             show this text\n"
    "\n"
    "Serves POST index.php?app=..&mod=..&act=.. and the pictures of the sample data set\n"
    "(<path>!w720.webp, <path>!168x168.webp, <path>!w720.jpg). A call it does not serve yet\n"
    "is answered {\"status\":0,\"error_info\":...}.\n"
    "POST /sample/hold-uploads with the form field hold=1 holds uploadImg replies from then on;\n"
    "hold=0 lets every held one go and stops holding.\n"
    "\n"
    "Sample accounts (sign in with the number or the name, and the password beside them):\n"
    "  13800000001  sample1  小明\n"
    "  13800000002  sample2  阿青\n"
    "  13800000003  sample3  林间拍客\n"
    "  13800000004  sample4  Luna_摄影\n"
    "  13800000005  sample5  老周的胶片\n";

int usageError(const std::string& message) {
  std::fprintf(stderr, "zavo-sample-server: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SampleServerOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "zavo-sample-server").string();
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (flag == "--hold-uploads") {
      options.holdUploads = true;
      continue;
    }
    if (i + 1 >= argc) return usageError(flag + " needs a value");
    const std::string value = argv[++i];
    if (flag == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || port < 0 || port > 65535) return usageError("bad port " + value);
      options.port = static_cast<int>(port);
    } else if (flag == "--host") {
      options.host = value;
    } else if (flag == "--data-dir") {
      options.dataDir = value;
    } else {
      return usageError("unknown option " + flag);
    }
  }

  // Signals are taken by sigwait below, not by any thread of the server.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  SampleServer server(options);
  std::string error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "zavo-sample-server: %s\n", error.c_str());
    return 1;
  }
  std::thread serving([&server] { server.run(); });

  const Value settings = {{"serverAddress", server.baseAddress()}, {"imageHost", server.imageHost()}};
  std::printf("zavo-sample-server: serving %s\n", server.baseAddress().c_str());
  std::printf("zavo-sample-server: image host %s\n", server.imageHost().c_str());
  std::printf("zavo-sample-server: settings %s\n", toJSON(settings).c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  serving.join();
  return 0;
}
