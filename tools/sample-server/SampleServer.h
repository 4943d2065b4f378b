#pragma once
// The sample server: the product server's API on index.php (through the
// Router) and the image host's pictures, on one port.

#include <memory>
#include <set>
#include <string>

// Action names listed with commas ("add_comment, message_send"); blanks and
// empty names do not count.
std::set<std::string> actionList(const std::string& text);

struct SampleServerOptions {
  std::string host = "127.0.0.1";
  // 0 picks a free port.
  int port = 8765;
  // The world (SampleWorldFile), uploads and SMS outbox go here; a folder
  // holding a world goes on from it. Folders the server makes are 0700.
  std::string dataDir;
  // Starts with uploadImg requests held (see holdUploads).
  bool holdUploads = false;
  // Starts with submit replies held (see holdSubmits).
  bool holdSubmits = false;
  // Starts dropping the replies of these actions (see dropReplies).
  std::set<std::string> dropReplies;
  // Starts refusing every follow and unfollow (see refuseFollows).
  bool refuseFollows = false;
  // Starts refusing every like and unlike (see refuseLikes).
  bool refuseLikes = false;
  // Serves POST /sample/clock (advance=SECONDS), which moves SampleClock's
  // manual clock; for tests, which start the server with --manual-clock.
  bool movableClock = false;
};

class SampleServer {
 public:
  explicit SampleServer(SampleServerOptions options);
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // Reads the world kept in the data folder (or makes the sample set and
  // keeps it there), draws its pictures and binds the port; false with a
  // message when the folder, its world or the port cannot be had.
  bool start(std::string* error);
  // Answers requests until stop() is called (from another thread, once run()
  // has been called).
  void run();
  void stop();

  // The holds are switched by the options and over HTTP (POST
  // /sample/hold-uploads or /sample/hold-submits with hold=1 or hold=0).
  // While uploads are held, every uploadImg request waits unanswered (and
  // unhandled) until the hold ends, so a test can stall a photo mid-upload.
  // While submits are held, every submitPost and postAct is carried out (the
  // work is made) but its reply waits until the hold ends: the window in
  // which a client that is killed, or loses the connection, has published
  // without knowing it.
  //
  // Replies are dropped by action name (add_comment, message_send, ...),
  // switched by the option and over HTTP (POST /sample/drop-replies with
  // acts=NAME,NAME; acts= drops none): such a call is carried out (the
  // comment is made, the message sent), then its connection is closed
  // without a byte of reply, as when the reply is lost on the way.
  // The refusals are switched the same way (POST /sample/refuse-follows or
  // /sample/refuse-likes with refuse=1 or refuse=0). While follows are
  // refused, every SjUser/add_interest and un_interest is answered
  // {"status":0,"error_info":"关注失败，请稍后再试"} and changes nothing; while
  // likes are refused, every SjSqu/add_digg and del_digg is answered with
  // "点赞失败，请稍后再试": how a client shows a change the server did not take.

  int port() const;
  // "http://HOST:PORT/index.php"
  std::string baseAddress() const;
  // "http://HOST:PORT"
  std::string imageHost() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
