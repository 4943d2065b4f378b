/*
 * Draws numbered pictures for avatar, poster and work paths, and serves each in three styles: a
 * 720-wide WebP, a 168-square WebP and a 720-wide JPEG. A path is either stored encoded in
 * pictures_, or queued with its number in waiting_ to be drawn on its first request. drawNow draws
 * a batch in parallel, and add stores a given canvas. Both maps share mutex_, and a stored entry
 * is never replaced, so reply reads styles without the lock.
 */
#include "tools/sample-server/SamplePictures.h"

#include <future>


namespace {

constexpr std::uint32_t kPalette[][2] = {
    {0x99C733, 0x2E5E1A}, {0xF2994A, 0x7A2E0E}, {0x56CCF2, 0x1B3A6B}, {0xBB6BD9, 0x3B1450},
    {0xF2C94C, 0x8A5A00}, {0x6FCF97, 0x0E4D3A}, {0xEB5757, 0x4A0E0E}, {0x9B9B9B, 0x202020},
};

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

Canvas SamplePictures::draw(const std::string& path, int number) {
  // There are eight colour pairs, chosen by number modulo eight: number 10 takes pair 2.
  const auto& colours = kPalette[static_cast<std::size_t>(number) % std::size(kPalette)];
  if (path.starts_with("/sample/avatars/")) {
    Canvas canvas(720, 720);
    canvas.fillGradient(colours[0], colours[1]);
    canvas.fillCircle(360, 300, 150, 0xF8F8FA);
    canvas.fillCircle(360, 760, 300, 0xF8F8FA);
    canvas.drawNumber(number, 360, 300, 24, colours[1]);
    return canvas;
  }
  if (path.starts_with("/sample/posters/")) {
    Canvas canvas(720, 405);
    canvas.fillGradient(0x101020, colours[0]);
    for (int i = 0; i < 12; ++i) canvas.fillCircle(40 + i * 60, 330 - (i * 37) % 120, 18, colours[0]);
    canvas.drawNumber(number, 360, 170, 20, 0xFFFFFF);
    return canvas;
  }
  // A work's photo: portrait for even works, landscape for odd ones; the
  // photo's index moves the sun so that the photos of one work differ.
  const bool portrait = number % 2 == 0;
  Canvas canvas(720, portrait ? 960 : 540);
  canvas.fillGradient(colours[0], colours[1]);
  const auto dash = path.rfind('-');
  // The photo's index is the number after the last dash, or 1 when there is none; for index 3 the
  // sun sits at x = 120 + 291 = 411.
  const int index = dash == std::string::npos ? 1 : std::atoi(path.c_str() + dash + 1);
  canvas.fillCircle(120 + (index * 97) % 480, canvas.height / 4, 70, 0xFFF4C2);
  canvas.drawNumber(number, 360, canvas.height / 2, 28, 0xFFFFFF);
  canvas.drawNumber(index, 620, canvas.height - 60, 6, 0xFFFFFF);
  return canvas;
}

SamplePictures::Styles SamplePictures::encode(const Canvas& picture) {
  // Any other width is scaled to 720 keeping its ratio, so 1440×1080 becomes 720×540; the
  // thumbnail is cut from the unscaled picture.
  const Canvas wide = picture.width == 720
                          ? picture
                          : picture.scaled(720, std::max(1, static_cast<int>(picture.height * 720LL / picture.width)));
  return Styles{asString(wide.encodeWebP()), asString(picture.squareThumbnail(168).encodeWebP()),
                asString(wide.encodeJPEG())};
}

void SamplePictures::drawOnRequest(const std::vector<std::pair<std::string, int>>& paths) {
  const std::lock_guard lock(mutex_);
  for (const auto& [path, number] : paths) {
    // A path already encoded is not queued again.
    if (!pictures_.contains(path)) waiting_[path] = number;
  }
}

void SamplePictures::drawNow(const std::vector<std::pair<std::string, int>>& paths) {
  std::vector<std::future<std::pair<std::string, Styles>>> jobs;
  for (const auto& [path, number] : paths) {
    // Each picture is drawn and encoded on its own thread; get below waits for each in turn and
    // rethrows whatever its job threw.
    jobs.push_back(std::async(std::launch::async, [path, number] {
      return std::make_pair(path, encode(draw(path, number)));
    }));
  }
  for (auto& job : jobs) {
    auto [path, styles] = job.get();
    const std::lock_guard lock(mutex_);
    waiting_.erase(path);
    // try_emplace keeps an entry stored in the meantime, for instance by a first request through
    // stylesOf.
    pictures_.try_emplace(path, std::move(styles));
  }
}

const SamplePictures::Styles* SamplePictures::stylesOf(const std::string& path) const {
  int number = 0;
  {
    const std::lock_guard lock(mutex_);
    if (const auto it = pictures_.find(path); it != pictures_.end()) return &it->second;
    const auto waiting = waiting_.find(path);
    // A path that is neither stored nor queued is unknown.
    if (waiting == waiting_.end()) return nullptr;
    number = waiting->second;
  }
  // Drawn outside the lock, so other pictures are served meanwhile; two first
  // requests may both draw it, and both get the same picture.
  Styles styles = encode(draw(path, number));
  const std::lock_guard lock(mutex_);
  waiting_.erase(path);
  // Entries of a std::map stay where they are, so the pointer outlives the lock.
  return &pictures_.try_emplace(path, std::move(styles)).first->second;
}

void SamplePictures::add(const std::string& path, const Canvas& picture) {
  Styles styles = encode(picture);
  const std::lock_guard lock(mutex_);
  // The first stays: a reply may be reading it.
  pictures_.try_emplace(path, std::move(styles));
}

bool SamplePictures::has(const std::string& path) const {
  const std::lock_guard lock(mutex_);
  return pictures_.contains(path) || waiting_.contains(path);
}

std::size_t SamplePictures::count() const {
  const std::lock_guard lock(mutex_);
  // Queued pictures count as held even though they are not yet drawn.
  return pictures_.size() + waiting_.size();
}

std::optional<ServerReply> SamplePictures::reply(const std::string& requestPath) const {
  std::size_t start = 0;
  while (start + 1 < requestPath.size() && requestPath[start] == '/' && requestPath[start + 1] == '/') ++start;
  const std::string path = requestPath.substr(start);
  // The style follows the last '!': "P!w720.webp" gives base P and style w720.webp; a path with no
  // '!' is not a picture request.
  const auto bang = path.rfind('!');
  if (bang == std::string::npos) return std::nullopt;
  const std::string base = path.substr(0, bang);
  const std::string style = path.substr(bang + 1);
  if (style != "w720.webp" && style != "168x168.webp" && style != "w720.jpg") return std::nullopt;
  const Styles* styles = stylesOf(base);
  if (!styles) return std::nullopt;
  // Stored styles are never replaced, so reading them needs no lock.
  if (style == "w720.webp") return ServerReply::bytes(styles->webp720, "image/webp");
  if (style == "168x168.webp") return ServerReply::bytes(styles->webp168, "image/webp");
  // Only w720.jpg is left here.
  return ServerReply::bytes(styles->jpeg720, "image/jpeg");
}
