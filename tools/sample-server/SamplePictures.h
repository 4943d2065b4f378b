#pragma once
// The pictures the sample server delivers as image host: every picture path
// in the three styles the app asks for, "<path>!w720.webp" (720 wide),
// "<path>!168x168.webp" (centred square) and "<path>!w720.jpg". The data set's
// pictures are drawn in code (a gradient, a shape and the user's, work's or
// activity's number): the first users' at start-up, the crowd's on their first
// request, so the server starts quickly and its first screens answer at once;
// uploads are added from their JPEG.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample-server/Canvas.h"
#include "tools/sample-server/ServerReply.h"

class SamplePictures {
 public:
  // Notes every (path, number); each is drawn and encoded when first asked for.
  void drawOnRequest(const std::vector<std::pair<std::string, int>>& paths);
  // Draws and encodes these (path, number) now, in parallel.
  void drawNow(const std::vector<std::pair<std::string, int>>& paths);
  // Encodes `picture` in every style under `path` (a path served already keeps its picture).
  void add(const std::string& path, const Canvas& picture);
  bool has(const std::string& path) const;
  std::size_t count() const;
  // The reply for a request path "<path>!<style>"; nullopt when the path or
  // the style is unknown. Slashes doubled after the host are ignored.
  std::optional<ServerReply> reply(const std::string& requestPath) const;

  // The picture drawn for a path of the data set: an avatar, a work's photo or
  // an activity poster, told apart by the path's folder.
  static Canvas draw(const std::string& path, int number);

 private:
  struct Styles {
    std::string webp720;
    std::string webp168;
    std::string jpeg720;
  };
  static Styles encode(const Canvas& picture);

  // The styles of `path`, drawn now when it is still waiting; null when unknown.
  const Styles* stylesOf(const std::string& path) const;

  mutable std::mutex mutex_;
  mutable std::map<std::string, Styles> pictures_;
  // Paths of the data set not drawn yet, with their numbers.
  mutable std::map<std::string, int> waiting_;
};
