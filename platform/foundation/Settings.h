#pragma once
// The one settings file: server address, application value, image host, the
// preferences key phrase, the outside services' keys and ids, the store page.
// Every field has a compiled-in default (https addresses); the file, JSON with
// any subset of the fields below, comes from --settings PATH or the
// ZAVO_SETTINGS environment variable. http is used only where the file says so
// (the sample server and the tests on loopback).

#include <optional>
#include <string>

#include "platform/foundation/Error.h"

struct Settings {
  // "https://host/index.php": requests go to serverAddress?app=<appValue>&mod=..&act=..
  std::string serverAddress;
  std::string appValue;
  // Picture addresses are imageHost + path + style suffix ("!w720.webp").
  std::string imageHost;
  // Encrypted-preferences key phrase: four lower-case words, 14 characters.
  std::string keyPhrase;
  // One key shared by analytics, feedback and push: 24 lower-case hex digits.
  std::string umengAppKey;
  // "wx" + 16 lower-case hex digits; also the prefix of WeChat callback URLs.
  std::string wechatAppId;
  // 10 decimal digits.
  std::string weiboAppKey;
  // "wb" + 12 digits.
  std::string weiboCallbackPrefix;
  // Redirect page of Weibo authorisation.
  std::string weiboRedirectURI;
  // 9 decimal digits.
  std::string crashReportAppId;
  // The app's page in the store.
  std::string storePageURL;
  // Folder under which the app's caches, documents and support files live:
  // by default $ZAVO_DATA_DIR when set, else ~/.local/share/zavo.
  std::string dataRoot;
  // Image decoding refuses pictures declaring more pixels than this.
  long long maxImagePixels = 50'000'000;
  // Image cache bounds.
  long long imageMemoryCacheBytes = 64ll << 20;
  long long imageDiskCacheBytes = 256ll << 20;
  double imageDiskCacheMaxAgeSeconds = 7 * 24 * 3600.0;
  // Request time-out in seconds.
  double requestTimeout = 30.0;
  // A request that may change something on the server goes out only on a
  // kept-alive connection idle for fewer whole seconds than this (0: always
  // on a fresh one), well below the few seconds after which servers close
  // idle connections, so it rarely meets one that is closing.
  long long writeConnectionMaxIdleSeconds = 2;

  static Settings defaults();
  // The settings in force (defaults until load or set is called).
  static const Settings& shared();
  static void set(const Settings& s);
  // Reads a JSON settings file over the defaults. A malformed file or a field
  // of the wrong kind is an error naming the file and what is wrong.
  static std::optional<Settings> loadFile(const std::string& path, NSError* error);
  // --settings PATH from argv, else $ZAVO_SETTINGS, else the defaults.
  static std::optional<Settings> loadFromCommandLine(int argc, char** argv, NSError* error);
};
