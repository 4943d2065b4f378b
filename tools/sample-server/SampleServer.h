#pragma once
// The sample server: the product server's API on index.php (through the
// Router) and the image host's pictures, on one port.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/sample-server/SampleFailures.h"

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
  // Starts with these failure switches, in order (see SampleFailures).
  std::vector<SampleFailureSwitch> failures;
  // At start (in a new world or a kept one), 小明 (user 1) is given this many
  // conversations (SampleData::fillConversations); 0 leaves the world alone.
  int conversations = 0;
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
  // Any call can be made to fail by its action (SampleFailures): refused
  // with a text or without one, answered late, carried out and its reply
  // dropped, or carried out and its reply answered without a member of its
  // data (or with it changed). The switches come from the options and over HTTP: POST
  // /sample/fail with acts=NAME,NAME and outcome=OUTCOME (outcome=none takes
  // them off; reset=1 takes every switch off); GET /sample/fail lists them.
  // Older switches are cases of it: POST /sample/drop-replies with
  // acts=NAME,NAME sets the actions whose replies are dropped (acts= none);
  // POST /sample/refuse-follows or /sample/refuse-likes with refuse=1 or
  // refuse=0: while follows are refused, every SjUser/add_interest and
  // un_interest is answered {"status":0,"error_info":"关注失败，请稍后再试"}
  // and changes nothing; while likes are refused, every SjSqu/add_digg and
  // del_digg is answered with "点赞失败，请稍后再试". A delay waits on the
  // server's clock (SampleClock), so under the manual clock a test releases
  // it by moving the clock on.

  int port() const;
  // "http://HOST:PORT/index.php"
  std::string baseAddress() const;
  // "http://HOST:PORT"
  std::string imageHost() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
