#pragma once
// The sample server: the product server's API on index.php (through the
// Router) and the image host's pictures, on one port.

#include <memory>
#include <string>

struct SampleServerOptions {
  std::string host = "127.0.0.1";
  // 0 picks a free port.
  int port = 8765;
  // Uploaded files go here.
  std::string dataDir;
  // Starts with uploadImg replies held (see holdUploads).
  bool holdUploads = false;
};

class SampleServer {
 public:
  explicit SampleServer(SampleServerOptions options);
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // Makes the data set and its pictures and binds the port; false with a
  // message when the port cannot be had.
  bool start(std::string* error);
  // Answers requests until stop() is called (from another thread, once run()
  // has been called).
  void run();
  void stop();

  // While held, every uploadImg request waits unanswered (and unhandled)
  // until the hold ends; ending it lets every waiting request go on. Also
  // reachable as POST /sample/hold-uploads with hold=1 or hold=0, so a test
  // can stall a photo mid-upload.
  void holdUploads(bool hold);

  int port() const;
  // "http://HOST:PORT/index.php"
  std::string baseAddress() const;
  // "http://HOST:PORT"
  std::string imageHost() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
