// The pending-upload list in "postImage.sqlite": rows written and read back
// across connections and threads, values that would break SQL text, and
// failures that are logged instead of lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/DataBaseUtil.h"
#include "app/base/storage/Path.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Builds an ImageObject from a path, a caption and an attachment id, each possibly missing. The id
// is missing by default, as for a photo not yet uploaded.
std::shared_ptr<ImageObject> photo(std::optional<std::string> path, std::optional<std::string> content,
                                   std::optional<std::string> attatchId = std::nullopt) {
  auto image = ImageObject::init();
  image->img_url = std::move(path);
  image->content = std::move(content);
  image->attatch_id = std::move(attatchId);
  return image;
}

// One stored row held as plain values, so a whole table can be compared in one EXPECT_EQ through
// the defaulted ==.
struct Row {
  std::string image_id;
  std::optional<std::string> img_url;
  std::string attatch_id;
  std::optional<std::string> content;
  bool operator==(const Row&) const = default;
};

// Reads every row through getAllImage, in the order it returns them. A failed read fails the test
// and returns an empty list, so any size check after it fails as well.
std::vector<Row> rows() {
  std::vector<Row> out;
  const auto images = DataBaseTool::getAllImage();
  EXPECT_TRUE(images.has_value());
  if (!images) return out;
  for (const auto& image : *images) {
    // A missing id reads here as "?", which no expectation uses. So the "0" expected for rows
    // never updated has to come from getAllImage itself.
    out.push_back({image->image_id.value_or("?"), image->img_url, image->attatch_id.value_or("?"), image->content});
  }
  return out;
}

// A line counts only if it names the pending-upload database and also contains the phrase, so
// other log output cannot make a check pass.
bool logged(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& line : lines) {
    if (line.find("pending-upload database") != std::string::npos && line.find(what) != std::string::npos) return true;
  }
  return false;
}

class DataBaseToolTest : public AppTest {
 protected:
  // Taking the captured lines right after capture starts drops anything logged earlier, so each
  // test sees only its own lines.
  void SetUp() override {
    AppTest::SetUp();
    Log::setCapturing(true);
    Log::takeCaptured();
  }
  void TearDown() override {
    Log::setCapturing(false);
    AppTest::TearDown();
  }
};

TEST_F(DataBaseToolTest, RowsGoInAndComeBackAfterReopening) {
  DataBaseTool::creatTable();
  // Rows get ids 1, 2 and 3 in insert order. The third has no caption, and it comes back as null
  // rather than as an empty text.
  DataBaseTool::insertImage(*photo("/tmp/photos[0].jpg", "#街拍# 老街"));
  DataBaseTool::insertImage(*photo("/tmp/photos[1].jpg", "#街拍# 老街"));
  DataBaseTool::insertImage(*photo("/tmp/photos[2].jpg", std::nullopt));

  // Another thread records the attachment ids, as the upload does.
  const auto queue = DispatchQueue::serial("uploadImageBackground");
  // updateImage finds the row by its path. "2147483648" is more than a 32-bit signed integer
  // holds, and it must come back as the same text.
  queue->async([] {
    DataBaseTool::updateImage(*photo("/tmp/photos[0].jpg", std::nullopt, "2147483648"));
    DataBaseTool::updateImage(*photo("/tmp/photos[1].jpg", std::nullopt, "88"));
  });
  // The reads below wait until the queued updates have run.
  RunLoopTesting::runUntilIdle();

  // Every call opened and closed its own connection: this read sees the file.
  EXPECT_EQ(rows(), (std::vector<Row>{{"1", "/tmp/photos[0].jpg", "2147483648", "#街拍# 老街"},
                                      {"2", "/tmp/photos[1].jpg", "88", "#街拍# 老街"},
                                      {"3", "/tmp/photos[2].jpg", "0", std::nullopt}}));

  // deleteImage matches on the attachment id, so "88" removes row 2.
  DataBaseTool::deleteImage("88");
  // Rows not yet uploaded keep a missing id, which "0" does not match.
  DataBaseTool::deleteImage("0");
  EXPECT_EQ(rows(), (std::vector<Row>{{"1", "/tmp/photos[0].jpg", "2147483648", "#街拍# 老街"},
                                      {"3", "/tmp/photos[2].jpg", "0", std::nullopt}}));

  // Creating again keeps the rows, and ids are never reused.
  DataBaseTool::creatTable();
  // The new row gets id 4 rather than the freed 2. Its empty caption stays "" and does not turn
  // into null.
  DataBaseTool::insertImage(*photo("/tmp/photos[3].jpg", ""));
  const auto all = rows();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back(), (Row{"4", "/tmp/photos[3].jpg", "0", ""}));
  EXPECT_FALSE(logged(Log::takeCaptured(), "failed"));
}

TEST_F(DataBaseToolTest, UpdatesFromTheUploadQueueWhileTheScreenReads) {
  constexpr int kPhotos = 30;
  DataBaseTool::creatTable();
  // Thirty rows with ids 1 to 30, none with an attachment id yet.
  for (int i = 0; i < kPhotos; ++i) DataBaseTool::insertImage(*photo("/tmp/p" + std::to_string(i), "w"));
  const auto queue = DispatchQueue::serial("uploadImageBackground");
  // The serial queue writes attachment ids while the main thread below reads the table thirty
  // times.
  queue->async([] {
    for (int i = 0; i < kPhotos; ++i) {
      DataBaseTool::updateImage(*photo("/tmp/p" + std::to_string(i), std::nullopt, std::to_string(1000 + i)));
    }
  });
  // Every read taken during the updates must see all thirty rows. A failed or partial read shows
  // up as a wrong size.
  for (int i = 0; i < kPhotos; ++i) EXPECT_EQ(rows().size(), static_cast<std::size_t>(kPhotos));
  RunLoopTesting::runUntilIdle();

  const auto all = rows();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kPhotos));
  // Rows come back in insert order, so row i holds 1000 + i; the last one holds "1029".
  for (int i = 0; i < kPhotos; ++i) EXPECT_EQ(all[i].attatch_id, std::to_string(1000 + i));
  EXPECT_FALSE(logged(Log::takeCaptured(), "failed"));
}

TEST_F(DataBaseToolTest, QuotesAndSQLInValuesAreStoredAsTheyAre) {
  const std::vector<std::string> texts = {
      "it's \"quoted\"",
      "'); DROP TABLE POSTIMAGE; --",
      "a\nb\tc 表情[smile] 😀",
      "/Caches/Resources/Images/tempImage/o'brien's photos[0].jpg",
  };
  DataBaseTool::creatTable();
  // Each text is stored as both the path and the caption. If a value were spliced into the SQL
  // text, the statement would break, or with the second text the table would be dropped.
  for (const auto& text : texts) DataBaseTool::insertImage(*photo(text, text));
  // The update must find its row by a path that contains two apostrophes.
  DataBaseTool::updateImage(*photo(texts[3], std::nullopt, "7"));

  const auto all = rows();
  ASSERT_EQ(all.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(all[i].img_url, texts[i]);
    EXPECT_EQ(all[i].content, texts[i]);
    // Only the fourth row was updated; the other rows keep "0".
    EXPECT_EQ(all[i].attatch_id, i == 3 ? "7" : "0");
  }
}

TEST_F(DataBaseToolTest, MissingTableStoresNothingAndSaysSo) {
  // Before the table exists: nothing stored, an empty list, and the lost
  // row and the failing statements are in the log.
  DataBaseTool::insertImage(*photo("/tmp/lost.jpg", "x"));
  // With no table the read returns an empty list rather than nullopt, so a missing table is not
  // treated as a failed read.
  const auto images = DataBaseTool::getAllImage();
  ASSERT_TRUE(images.has_value());
  EXPECT_TRUE(images->empty());
  DataBaseTool::updateImage(*photo("/tmp/lost.jpg", std::nullopt, "5"));
  // Neither the update nor the delete matches anything, and each must log a failure instead of
  // passing silently.
  DataBaseTool::deleteImage("5");

  const auto lines = Log::takeCaptured();
  EXPECT_TRUE(logged(lines, "insertImage without a table"));
  EXPECT_TRUE(logged(lines, "updateImage failed"));
  EXPECT_TRUE(logged(lines, "deleteImage failed"));
}

TEST_F(DataBaseToolTest, FileThatIsNoDatabaseGivesNothingAndIsLogged) {
  // Each case puts something at the database path that cannot be opened as a database.
  const struct {
    const char* name;
    std::function<void(const std::string& path)> spoil;
  } cases[] = {
      {"a folder in its place", [](const std::string& path) { std::filesystem::create_directories(path); }},
      {"not a database", [](const std::string& path) { TempFolder::write_to(path, std::string(4096, 'x')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = DataBaseUtil::getDBPath();
    // Clearing the path first means the second case does not start from whatever the first case
    // left there.
    std::filesystem::remove_all(path);
    c.spoil(path);
    // Here the read itself fails, so the answer is nullopt rather than an empty list.
    EXPECT_EQ(DataBaseTool::getAllImage(), std::nullopt);
    DataBaseTool::creatTable();
    DataBaseTool::updateImage(*photo("/tmp/a.jpg", std::nullopt, "5"));
    const auto lines = Log::takeCaptured();
    EXPECT_TRUE(logged(lines, "getAllImage failed"));
    EXPECT_TRUE(logged(lines, "creatTable failed"));
    EXPECT_TRUE(logged(lines, "updateImage failed"));
  }
}

TEST_F(DataBaseToolTest, FileRemovedByNameIsMadeAnewWithNothingBesideIt) {
  DataBaseTool::creatTable();
  DataBaseTool::insertImage(*photo("/tmp/a.jpg", "a"));
  const std::string folder = Path::dataDirectory();
  // No journal or WAL files stay behind between calls.
  std::vector<std::string> names;
  // Lists the data folder after a create and an insert have each opened and closed their own
  // connection.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"postImage.sqlite"});

  // With the file gone, creatTable makes a new one, so the first row gets id 1 again.
  std::filesystem::remove(DataBaseUtil::getDBPath());
  DataBaseTool::creatTable();
  DataBaseTool::insertImage(*photo("/tmp/b.jpg", "b"));
  EXPECT_EQ(rows(), (std::vector<Row>{{"1", "/tmp/b.jpg", "0", "b"}}));
}

}  // namespace
