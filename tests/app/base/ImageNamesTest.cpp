// Every picture the code asks for by name is in the bundle and decodes: the
// names written in `UIImage::imageNamed` calls, the image keys of the layout
// files, and the names that reach `imageNamed` through constants, arrays and
// helpers (listed below with the line that holds them).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Value.h"
#include "platform/image/UIImage.h"

namespace {

namespace fs = std::filesystem;

// Only the file part of `source` is used, and only to check that the file still holds the quoted
// name. The line number is just a pointer for a reader.
struct Passed {
  const char* name;
  const char* source;  // "file:line" of the constant, array or helper call
};

// Names handed to imageNamed through a variable, an array or a helper.
constexpr Passed kPassedNames[] = {
    {"talk", "app/frame/views/UITableViewCellWithDigButton.cpp:106"},
    {"button_05", "app/frame/views/UITableViewCellWithDigButton.cpp:115"},
    {"button_10", "app/frame/views/UITableViewCellWithDigButton.cpp:115"},
    {"dig", "app/frame/views/UITableViewCellWithDigButton.cpp:122"},
    {"diged", "app/frame/views/UITableViewCellWithDigButton.cpp:122"},
    {"share", "app/frame/views/UITableViewCellWithDigButton.cpp:127"},
    {"button_03", "app/works/HeaderViewWith4DigButton.cpp:104"},
    {"button_06", "app/works/HeaderViewWith4DigButton.cpp:104"},
    {"down", "app/works/HeaderViewWith4DigButton.cpp:114"},
    {"+", "app/publishing/PublishViewController.cpp:287"},
    {"at2", "app/publishing/PublishViewController.cpp:287"},
    {"#", "app/publishing/PublishViewController.cpp:287"},
    {"smile2", "app/publishing/PublishViewController.cpp:287"},
    {"2", "app/publishing/PublishViewController.cpp:287"},
    {"keyboard", "app/publishing/PublishViewControllerEditing.cpp:219"},
    {"1", "app/publishing/PublishViewControllerEditing.cpp:247"},
    {"delete", "app/frame/views/DeleteItem.h:21"},
    {"link", "app/frame/views/CopyLinkActivity.h:13"},
    {"back", "app/frame/views/ReturnSquareActivity.h:13"},
    {"jubao", "app/frame/views/AccusationActivity.h:13"},
    {"backButton", "app/frame/views/EmojiCollectionViewCellWithBackButton.h:13"},
    {"CellNotSelected", "app/frame/views/MultiSelectTableViewCell.cpp:37"},
    {"CellBlueSelected", "app/frame/views/MultiSelectTableViewCell.cpp:40"},
    {"CellGraySelected", "app/frame/views/MultiSelectTableViewCell.cpp:43"},
    {"cover1", "app/frame/ProloguePageViewController.cpp:24"},
    {"cover22", "app/frame/ProloguePageViewController.cpp:24"},
    {"cover33", "app/frame/ProloguePageViewController.cpp:24"},
    {"cover4", "app/frame/ProloguePageViewController.cpp:24"},
    {"avatarPlaceholder.jpg", "app/works/BaseSquareViewController.h:74"},
    {"refresh", "app/works/SquareTMViewController.h:17"},
    {"180", "app/base/server/PublicMethodThumbnails.cpp:15"},
    {"bg123.jpg", "app/people/PersonalCenterViewController.h:58"},
    {"square", "app/base/server/PublicMethodTabs.cpp:21"},
    {"squaregreen", "app/base/server/PublicMethodTabs.cpp:21"},
    {"activity", "app/base/server/PublicMethodTabs.cpp:23"},
    {"activityGreen", "app/base/server/PublicMethodTabs.cpp:23"},
    {"message", "app/base/server/PublicMethodTabs.cpp:28"},
    {"messagegreen", "app/base/server/PublicMethodTabs.cpp:28"},
    {"my", "app/base/server/PublicMethodTabs.cpp:30"},
    {"mygreen", "app/base/server/PublicMethodTabs.cpp:30"},
    {"zuopin", "app/activities/GalleryTileFilling.cpp:140"},
    {"peolpe", "app/activities/GalleryTileFilling.cpp:141"},
    {"message_at", "app/messages/MessageViewController.cpp:72"},
    {"message_comment", "app/messages/MessageViewController.cpp:72"},
    {"message_like", "app/messages/MessageViewController.cpp:72"},
    {"weibo", "app/activities/WorkSharing.cpp:60"},
    {"wexin", "app/activities/WorkSharing.cpp:62"},
    {"wechat", "app/activities/WorkSharing.cpp:64"},
    {"accuse", "app/activities/WorkSharing.cpp:66"},
    {"eachfans", "app/works/LikeViewController.cpp:171"},
    {"fansed", "app/works/LikeViewController.cpp:171"},
    {"gcolor", "app/activities/DetailViewController.cpp:488"},
    {"gcolor2", "app/activities/DetailViewController.cpp:488"},
    {"bcolor", "app/activities/DetailViewController.cpp:497"},
    {"bcolor2", "app/activities/DetailViewController.cpp:497"},
    {"overlayImageSelected", "app/publishing/picker/ELCAssetCollectionPicker.cpp:223"},
    {"overlayImageUnselected", "app/publishing/picker/ELCAssetCollectionPicker.cpp:223"},
};

// Reads the whole file as bytes. A path that cannot be opened yields an empty string, so the name
// search at the check below finds nothing and that entry fails.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The source tree is the parent of the bundle's resource folder, so "app", "platform" and
// "resources" are looked up as its siblings.
fs::path sourceRoot() { return fs::path(NSBundle::mainBundle()->resourcePath()).parent_path(); }

// name -> where it was found
using Found = std::map<std::string, std::string>;

// imageNamed("a") and imageNamed(flag ? "a" : "b") in the app's and the platform's sources.
void collectLiterals(Found& found) {
  // Group 1 takes the first literal and group 2 the optional literal after ':'. For example,
  // imageNamed(flag ? "dig" : "diged") yields "dig" and "diged". The condition before '?' may hold
  // no parentheses, quotes or semicolons. A call whose argument is not a literal does not match;
  // such names belong in kPassedNames.
  const std::regex call(R"re(imageNamed\(\s*(?:[^()";]*\?\s*)?"([^"]*)"(?:\s*:\s*"([^"]*)")?)re");
  for (const char* folder : {"app", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = readFile(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string where = fs::relative(entry.path(), sourceRoot()).string();
        for (std::size_t group = 1; group <= 2; ++group) {
          // `found` is a map, so a name seen again keeps the place where it was first recorded.
          if ((*it)[group].matched) found.emplace((*it)[group].str(), where);
        }
      }
    }
  }
}

// Walks the parsed layout depth first. A string under "image" or "backgroundImage" is one name. An
// object under "images" or "backgroundImages" maps states to names, e.g. {"normal": "dig"} records
// "dig" at "resources/x.layout.json (normal)". Every other key, including an "image" key whose
// value is not a string, is searched further.
void collectLayoutKeys(const Value& node, const std::string& where, Found& found) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if ((key == "image" || key == "backgroundImage") && value.is_string()) {
        found.emplace(value.get<std::string>(), where);
      } else if ((key == "images" || key == "backgroundImages") && value.is_object()) {
        for (const auto& [state, name] : value.items()) {
          if (name.is_string()) found.emplace(name.get<std::string>(), where + " (" + state + ")");
        }
      } else {
        collectLayoutKeys(value, where, found);
      }
    }
  } else if (node.is_array()) {
    // Arrays carry no keys of their own, so each element is searched in turn.
    for (const auto& item : node) collectLayoutKeys(item, where, found);
  }
}

TEST(ImageNamesTest, EveryNameTheCodeAndLayoutsUseIsAPictureInTheBundle) {
  Found found;
  collectLiterals(found);
  // A source root in the wrong place collects nothing and stops here. Without this check, only the
  // layout and listed names would be checked.
  ASSERT_FALSE(found.empty()) << "no imageNamed calls found under " << sourceRoot();
  std::size_t layouts = 0;
  // Not recursive: only layout files lying directly in resources/ are read.
  for (const auto& entry : fs::directory_iterator(sourceRoot() / "resources")) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(".layout.json")) continue;
    ++layouts;
    const auto layout = parseJSON(readFile(entry.path()));
    // A layout that fails to parse stops the whole test, naming the file.
    ASSERT_TRUE(layout) << file;
    collectLayoutKeys(*layout, "resources/" + file, found);
  }
  // EXPECT rather than ASSERT, so the names already gathered are still checked when no layout file
  // is found.
  EXPECT_GT(layouts, 0u);
  for (const Passed& passed : kPassedNames) {
    // The listed place still holds the name, so the list cannot go stale unnoticed.
    const std::string source = passed.source;
    // "app/works/SquareTMViewController.h:17" gives "app/works/SquareTMViewController.h". The name
    // is then searched for with its quotes anywhere in that file.
    const std::string file = source.substr(0, source.find(':'));
    EXPECT_NE(readFile(sourceRoot() / file).find('"' + std::string(passed.name) + '"'), std::string::npos)
        << passed.source << " no longer names \"" << passed.name << "\"";
    // Listed names are added last, so a name already found in a literal or a layout keeps that
    // earlier place.
    found.emplace(passed.name, source);
  }

  std::size_t missing = 0;
  for (const auto& [name, where] : found) {
    const auto image = UIImage::imageNamed(name);
    // A name fails when imageNamed returns nothing or a picture with no width or height.
    // ADD_FAILURE lets the loop go on, so every missing name is reported in one run.
    if (!image || image->size().width <= 0 || image->size().height <= 0) {
      ++missing;
      ADD_FAILURE() << "\"" << name << "\" (" << where << ") is not a picture in resources/";
    }
  }
  // The count printed covers every distinct name gathered from literals, layouts and the list
  // together.
  std::cout << "[ image names ] checked " << found.size() << " names (" << missing << " missing)\n";
}

}  // namespace
