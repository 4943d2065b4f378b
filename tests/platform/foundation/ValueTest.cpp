/*
 * Tests the Value helpers. describe renders scalars, bytes and nested collections as indented
 * text. The integer, int, double and bool readings scan text and saturate when a value is out of
 * range. parseJSON decodes under a depth limit and must build the same tree as the JSON library's
 * own parse. toJSON writes bytes as Base64, and format fills printf-style conversions from Value
 * arguments. Deep values are built without copying and then walked on a 256 KB thread stack, so
 * describing, copying, comparing and encoding must all fit within a worker's stack at those
 * depths.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// One row of the describe table: a label printed on failure, the value, and the exact text it must
// render as.
struct DescribeCase {
  const char* name;
  Value value;
  std::string expected;
};

TEST(ValueDescribe, ScalarsAndBytes) {
  // Reals print with the shortest digits that read back as the same double, so 0.1 + 0.2 needs 17
  // digits and integral reals drop their fraction. 1e16 still prints plainly while 1.5e17 takes an
  // exponent, and 0.0001 stays plain while 0.00001 becomes 1e-05. Bytes print as lowercase hex in
  // groups of four bytes, with the last group possibly shorter, and booleans print as 1 and 0.
  const DescribeCase cases[] = {
      {"integer", 5, "5"},
      {"negative integer", -42, "-42"},
      {"large unsigned", 18446744073709551615ull, "18446744073709551615"},
      {"real", 65.28, "65.28"},
      {"tenth", 0.1, "0.1"},
      {"integral real", 5.0, "5"},
      {"negative real", -2.5, "-2.5"},
      {"sum needing 17 digits", 0.1 + 0.2, "0.30000000000000004"},
      {"large real", 1e20, "1e+20"},
      {"last plain exponent", 1e16, "10000000000000000"},
      {"first exponent form", 1.5e17, "1.5e+17"},
      {"small real", 0.0001, "0.0001"},
      {"tiny real", 0.00001, "1e-05"},
      {"true", true, "1"},
      {"false", false, "0"},
      {"null", nullptr, "<null>"},
      {"text", "你好 world", "你好 world"},
      {"empty text", "", ""},
      {"bytes", bytesValue({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}), "<0a1b2c3d 4e5f>"},
      {"eight bytes", bytesValue({0xde, 0xad, 0xbe, 0xef, 0x00, 0x01, 0x02, 0xff}), "<deadbeef 000102ff>"},
      {"no bytes", bytesValue({}), "<>"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.value), c.expected) << c.name;
}

TEST(ValueDescribe, DeviceTokenStripsToPlainHex) {
  // The app turns a stored token into hex by dropping "<", ">" and blanks.
  std::string text = describe(bytesValue({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x10}));
  // Nine bytes give groups of four, four and one, so both brackets and two blanks must be removed
  // for the hex to come out whole.
  std::erase_if(text, [](char c) { return c == '<' || c == '>' || c == ' '; });
  EXPECT_EQ(text, "0123456789abcdef10");
}

TEST(ValueDescribe, CollectionsAreMultiLine) {
  Value dict = Value::object();
  dict["b"] = 1;
  dict["a"] = "two words";
  dict["list"] = Value::array({1, "x", nullptr});
  dict["empty"] = "";
  // Members keep the order they were set in, so b comes before a. A text with a blank is quoted, x
  // is not, and empty text and a null inside a collection are quoted. Each level indents four
  // spaces, members end with ";", and elements are separated by "," with no comma after the last.
  EXPECT_EQ(describe(dict),
            "{\n"
            "    b = 1;\n"
            "    a = \"two words\";\n"
            "    list = (\n"
            "        1,\n"
            "        x,\n"
            "        \"<null>\"\n"
            "    );\n"
            "    empty = \"\";\n"
            "}");
  // An empty collection still opens and closes on separate lines.
  EXPECT_EQ(describe(Value::array()), "(\n)");
  // Collections inside collections, empty ones among them, at every depth.
  const Value nested = Value::array({Value::object({{"k", Value::array({Value::object(), 2})}}), Value::array()});
  EXPECT_EQ(describe(nested),
            "(\n"
            "    {\n"
            "        k = (\n"
            "            {\n"
            "            },\n"
            "            2\n"
            "        );\n"
            "    },\n"
            "    (\n"
            "    )\n"
            ")");
}

// A value nested `depth` arrays deep, built without copies (each copy of a
// nested value would walk it).
Value nestedArrays(std::size_t depth) {
  Value root = Value::array();
  Value* innermost = &root;
  // Each pass appends an empty array to the innermost one and moves the pointer into it, so depth
  // 3 gives [[[]]]. Depth 0 and depth 1 both give a single empty array.
  for (std::size_t level = 1; level < depth; ++level) innermost = &innermost->emplace_back(Value::array());
  return root;
}

// Runs `work` on a thread with a stack of `bytes`, as small as a worker's.
void onSmallStack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  // A lambda with no captures converts to the plain function pointer that pthread_create needs.
  // The work travels through the void* argument and is cast back inside the thread.
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  // The const_cast only satisfies the void* parameter; run reads the function back through a const
  // pointer.
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  // Joining before returning keeps `work`, and whatever it captures, alive for the whole of the
  // thread's run.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(ValueDescribe, DeepNestingNeedsNoStack) {
  // 2,000 levels would take a recursive description far beyond 256 KB.
  const Value deep = nestedArrays(2000);
  std::string text;
  // The description runs on the small-stack thread and writes into text, which is read only after
  // the join.
  onSmallStack(256 * 1024, [&] { text = describe(deep); });
  // Each nesting level indents four more spaces, so the text opens with two brackets, each on its
  // own line.
  EXPECT_EQ(text.substr(0, 11), "(\n    (\n   ");
  EXPECT_EQ(text.substr(text.size() - 7), "    )\n)");
  // There is one opening and one closing bracket per level, so 2000 of each.
  EXPECT_EQ(std::count(text.begin(), text.end(), '('), 2000);
  EXPECT_EQ(std::count(text.begin(), text.end(), ')'), 2000);
}

// Text readings keep the platform's scanning quirks; every row checks all
// four readings so a fault in one shows up against the others.
struct ReadingCase {
  const char* name;
  Value value;
  long long integer;
  int intValue;
  double real;
  bool boolean;
};

TEST(ValueReadings, Table) {
  // Text is scanned from the front: leading blanks and a sign are taken, and scanning stops at the
  // first byte that does not fit. So "1.5e3x" reads as 1 for the integer readings but as 1500 for
  // the real reading. The bool reading of text is true when, after blanks, a sign and zeros, the
  // next character is Y, y, T, t or a digit 1-9, so "-00y" is true and ".5" is false. Text past
  // the 64-bit range saturates. The int reading clamps reals and texts to 32 bits, but keeps only
  // the low bits of a wide integer: 4294967301 is 2^32 + 5, which gives 5. Containers, null and
  // bytes read as zero and false.
  const ReadingCase cases[] = {
      {"decimal text", "42", 42, 42, 42.0, true},
      {"blanks and sign", "  \t-17abc", -17, -17, -17.0, true},
      {"plus sign", "+8", 8, 8, 8.0, true},
      {"real text", "3.75", 3, 3, 3.75, true},
      {"exponent text", "1.5e3x", 1, 1, 1500.0, true},
      {"dangling exponent", "2e", 2, 2, 2.0, true},
      {"leading dot", ".5", 0, 0, 0.5, false},
      {"leading zeros then digit", "007", 7, 7, 7.0, true},
      {"zero", "0", 0, 0, 0.0, false},
      {"yes", "YES", 0, 0, 0.0, true},
      {"lower t", "true", 0, 0, 0.0, true},
      {"no", "no", 0, 0, 0.0, false},
      {"sign then zeros then y", "-00y", 0, 0, 0.0, true},
      {"empty text", "", 0, 0, 0.0, false},
      {"garbage", "abc", 0, 0, 0.0, false},
      {"status text 1", "1", 1, 1, 1.0, true},
      {"integer overflow saturates", "99999999999999999999", LLONG_MAX, INT_MAX, 1e20, true},
      {"negative overflow saturates", "-99999999999999999999", LLONG_MIN, INT_MIN, -1e20, true},
      {"int range clamps text", "3000000000", 3000000000LL, INT_MAX, 3e9, true},
      {"integer", 5, 5, 5, 5.0, true},
      {"integer zero", 0, 0, 0, 0.0, false},
      {"real truncates", -2.9, -2, -2, -2.9, true},
      {"real beyond int clamps", 3e9, 3000000000LL, INT_MAX, 3e9, true},
      {"integer beyond int keeps low bits", 4294967301LL, 4294967301LL, 5, 4294967301.0, true},
      {"small real is true", 0.25, 0, 0, 0.25, true},
      {"true", true, 1, 1, 1.0, true},
      {"false", false, 0, 0, 0.0, false},
      {"null", nullptr, 0, 0, 0.0, false},
      {"array", Value::array({1}), 0, 0, 0.0, false},
      {"dictionary", Value{{"a", 1}}, 0, 0, 0.0, false},
      {"bytes", bytesValue({1}), 0, 0, 0.0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerValue(c.value), c.integer) << c.name;
    EXPECT_EQ(intValue(c.value), c.intValue) << c.name;
    EXPECT_DOUBLE_EQ(doubleValue(c.value), c.real) << c.name;
    EXPECT_EQ(boolValue(c.value), c.boolean) << c.name;
  }
}

TEST(ValueReadings, OutOfRangeRealsAndTexts) {
  // A real outside the 64-bit range saturates and NaN reads as 0. Text past the double range
  // overflows to infinity or underflows to zero.
  EXPECT_EQ(integerValue(1e30), LLONG_MAX);
  EXPECT_EQ(integerValue(-1e30), LLONG_MIN);
  EXPECT_EQ(integerValue(std::nan("")), 0);
  EXPECT_TRUE(std::isinf(doubleValue("1e999")));
  EXPECT_EQ(doubleValue("1e-999"), 0.0);
}

TEST(ValueFindKey, TellsAbsentFromNull) {
  // findKey returns a pointer to the member, so a stored null gives a non-null pointer to a null
  // Value. A missing key, or a value that is not an object, gives nullptr.
  const Value dict = {{"present", nullptr}, {"n", 5}};
  ASSERT_NE(findKey(dict, "present"), nullptr);
  EXPECT_TRUE(findKey(dict, "present")->is_null());
  EXPECT_EQ(*findKey(dict, "n"), 5);
  EXPECT_EQ(findKey(dict, "absent"), nullptr);
  EXPECT_EQ(findKey(Value::array({1}), "n"), nullptr);
  EXPECT_EQ(findKey(Value("n"), "n"), nullptr);
}

TEST(ValueJSON, DecodeKeepsKindsApart) {
  const auto v = parseJSON(R"({"status":1,"s":"1","r":1.0,"big":18446744073709551615,"n":null,"t":true})");
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE((*v)["status"].is_number_integer());
  EXPECT_TRUE((*v)["s"].is_string());
  EXPECT_TRUE((*v)["r"].is_number_float());
  // 1.0 stays a float even though it describes as "1", and the largest unsigned 64-bit number
  // stays exact.
  EXPECT_EQ(describe((*v)["r"]), "1");
  EXPECT_EQ(describe((*v)["big"]), "18446744073709551615");
  EXPECT_TRUE((*v)["n"].is_null());
  EXPECT_TRUE((*v)["t"].is_boolean());
  // Member order survives, so form fields go out as they were set.
  std::string keys;
  // items() walks the members in stored order, and the keys are joined so the order can be
  // checked.
  for (const auto& [key, value] : v->items()) keys += key;
  EXPECT_EQ(keys, "statussrbignt");
}

// Every node with its kind, so that 1 and 1u or 0 and -0 tell apart.
std::string kinds(const Value& value) {
  // The "+" marks an unsigned number, and dump() shows a scalar's exact spelling. Together they
  // separate numbers that compare equal but differ in kind or sign.
  std::string out = std::string(value.type_name()) + (value.is_number_unsigned() ? "+" : "");
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) out += "{" + key + ":" + kinds(member) + "}";
  } else if (value.is_array()) {
    for (const auto& element : value) out += "[" + kinds(element) + "]";
  } else {
    out += "=" + value.dump();
  }
  return out;
}

TEST(ValueJSON, DecodeBuildsTheTreeTheLibraryBuilds) {
  // Both texts stay under the 2000-level limit passed below, so they must decode rather than fail.
  const std::string deep = std::string(1000, '[') + "{\"k\":[]}" + std::string(1000, ']');
  const std::string deeper = std::string(1500, '[') + std::string(1500, ']');
  const std::string texts[] = {
      R"({"status":1,"info":"","data":{"feedList":[{"a":1,"b":[1,2,{"c":null}]},{}],"total_page":"3"}})",
      // A key given twice keeps its first place and takes the later value.
      R"({"a":1,"b":2,"a":{"x":[3]},"c":[],"b":"last"})",
      R"([[],{},[[]],[{}],"",0,-0,-1,1.5e300,18446744073709551615,-9223372036854775808,true,false,null])",
      R"({"photoCount":2,"n":-2,"z":0,"f":2.0,"e":1e2,"nz": -0 ,"at":"05-01","minus":"-0","list":[-0,-0.0,0]})",
      R"({"photoCount":2,"date":"2026-05-01","neg":-7})",
      R"({"中文":"\u6444\u5f71 \ud83d\udcf7","esc":"\"\\\/\b\f\n\r\t","nul":"a\u0000b"})",
      R"(  "just text"  )",
      "42",
      deep,
      deeper,
      // Reals past the double range's ends: kept as the library keeps them.
      R"({"huge":1.5e300,"tiny":1e-400,"exp":1e30,"whole":3.0})",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    // Past the depth of replies, as files in a tagged form may nest.
    const auto built = parseJSON(text, nullptr, 2000);
    ASSERT_TRUE(built.has_value());
    const Value expected = Value::parse(text);
    // The library's parse is the reference. kinds() adds the check that equality cannot make
    // between numbers of equal value but different kind.
    EXPECT_EQ(*built, expected);
    // Same members in the same order and of the same kinds, all the way down.
    EXPECT_EQ(kinds(*built), kinds(expected));
  }
}

// The library rounds an integer past 64 bits to a real ("1e+20"); the
// platform keeps its digits, and so does the parser, as a text.
TEST(ValueJSON, IntegersPast64BitsKeepTheirDigits) {
  const auto parsed =
      parseJSON(R"({"big":123456789012345678901234567890,"over":18446744073709551616,"under":-9223372036854775809,)"
                R"("most":18446744073709551615,"real":1e20,"list":[99999999999999999999]})");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(describe((*parsed)["big"]), "123456789012345678901234567890");
  EXPECT_EQ(describe((*parsed)["over"]), "18446744073709551616");
  EXPECT_EQ(describe((*parsed)["under"]), "-9223372036854775809");
  EXPECT_EQ(describe((*parsed)["list"][0]), "99999999999999999999");
  // The readings scan the kept digits like any other text: the real reading of "over" gives 2^64,
  // and the integer reading of "under" saturates at LLONG_MIN.
  EXPECT_EQ(doubleValue((*parsed)["over"]), 18446744073709551616.0);
  EXPECT_EQ(integerValue((*parsed)["under"]), LLONG_MIN);
  // What fits stays a number, and a real stays a real.
  EXPECT_TRUE((*parsed)["most"].is_number_unsigned());
  EXPECT_TRUE((*parsed)["real"].is_number_float());
  EXPECT_EQ(describe((*parsed)["real"]), "1e+20");
}

TEST(ValueJSON, MalformedTextIsAnError) {
  // Each text must fail both here and in the library, and the error must carry the library's own
  // code and message. The cases cover a missing value, a trailing comma, trailing text, a byte
  // that is not UTF-8, mismatched brackets, and a number too large for a double.
  const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} trailing", "\"\xff\"", "1e999", "[1}"};
  for (const char* text : bad) {
    NSError error;
    EXPECT_FALSE(parseJSON(text, &error).has_value()) << text;
    EXPECT_EQ(error.domain, "JSON") << text;
    EXPECT_FALSE(error.localizedDescription.empty()) << text;
    // The library's own code and message for the fault.
    try {
      // If the library accepted any of these texts the case would no longer test a fault, so that
      // is reported as a failure of its own.
      const Value taken = Value::parse(text);
      ADD_FAILURE() << "the library took " << text << " as " << taken.dump();
    } catch (const Value::exception& e) {
      EXPECT_EQ(error.code, e.id) << text;
      EXPECT_EQ(error.localizedDescription, e.what()) << text;
    }
  }
  EXPECT_FALSE(parseJSON("{").has_value());  // no error out-parameter
  // No text at all, as an empty buffer gives it: an error, like "".
  NSError none;
  EXPECT_FALSE(parseJSON(std::string_view(), &none).has_value());
  EXPECT_EQ(none.domain, "JSON");
}

// `depth` containers around 1, arrays and dictionaries by turns; `negativeZero`
// puts a -0 inside, which only the library's own parser reads as it should.
std::string nestedText(std::size_t depth, bool negativeZero = false) {
  std::string open;
  std::string close;
  for (std::size_t level = 0; level < depth; ++level) {
    // Even levels open an array and odd levels open an object keyed "k", so depth 3 gives
    // [{"k":[1]}].
    open += level % 2 == 0 ? "[" : "{\"k\":";
    close += level % 2 == 0 ? "]" : "}";
  }
  // The closers are collected outermost first, so reversing them puts the innermost one first.
  std::reverse(close.begin(), close.end());
  return open + (negativeZero ? "-0" : "1") + close;
}

TEST(ValueJSON, NestingPastTheLimitIsMalformed) {
  // The limit counts containers, so a bare scalar is at depth 0 and nestedText(limit) sits exactly
  // at the limit.
  const std::size_t limit = kMaxJSONDepth;
  // The hostile profile reply: a name nested 12,000 arrays deep.
  const std::string hostile =
      R"({"status":1,"data":{"user_name":)" + std::string(12000, '[') + std::string(12000, ']') + "}}";
  const struct {
    const char* name;
    std::string text;
    std::size_t maxDepth;
    bool parses;
  } cases[] = {
      {"at the limit", nestedText(limit), limit, true},
      {"one past the limit", nestedText(limit + 1), limit, false},
      {"at the limit, through the library's parser", nestedText(limit, true), limit, true},
      {"one past, through the library's parser", nestedText(limit + 1, true), limit, false},
      {"past the fast parser's own limit", nestedText(1500), limit, false},
      {"the hostile profile reply", hostile, limit, false},
      {"a limit of the caller's", nestedText(5), 4, false},
      {"within a limit of the caller's", nestedText(4), 4, true},
      {"a scalar under no containers", "7", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSError error;
    const auto parsed = parseJSON(c.text, &error, c.maxDepth);
    EXPECT_EQ(parsed.has_value(), c.parses);
    if (c.parses) {
      // A text that parses must still match the library's tree exactly.
      EXPECT_EQ(*parsed, Value::parse(c.text));
      continue;
    }
    EXPECT_EQ(error.domain, "JSON");
    EXPECT_EQ(error.code, kJSONTooDeepError);
    // The message names the limit that was used; a limit of 4, for example, gives "nesting deeper
    // than 4 levels".
    EXPECT_EQ(error.localizedDescription, "nesting deeper than " + std::to_string(c.maxDepth) + " levels");
  }
  // The default limit is the replies' limit.
  EXPECT_TRUE(parseJSON(nestedText(limit)).has_value());
  EXPECT_FALSE(parseJSON(nestedText(limit + 1)).has_value());
}

TEST(ValueJSON, EveryWalkOfAValueAtTheLimitStaysOnASmallStack) {
  const auto deepest = parseJSON(nestedText(kMaxJSONDepth));
  ASSERT_TRUE(deepest.has_value());
  // Copies, comparisons, JSON text and descriptions, on a worker's small stack.
  onSmallStack(256 * 1024, [&] {
    Value copy = *deepest;
    EXPECT_EQ(copy, *deepest);
    // Encoding gives back exactly the text the value was decoded from, since nestedText writes no
    // blanks.
    EXPECT_EQ(toJSON(copy), nestedText(kMaxJSONDepth));
    EXPECT_FALSE(describe(copy).empty());
  });
}

TEST(ValueJSON, EncodeWritesBytesAsBase64) {
  Value v = Value::object();
  // Three bytes make one whole Base64 group with no padding; the single byte below needs two "="
  // signs.
  v["token"] = bytesValue({'M', 'a', 'n'});
  v["list"] = Value::array({bytesValue({0xff}), 2.5});
  v["text"] = "中\"";
  // Non-ASCII text is written as it is, and only the quote is escaped.
  EXPECT_EQ(toJSON(v), R"({"token":"TWFu","list":["/w==",2.5],"text":"中\""})");
  // A text that is not UTF-8 does not make encoding fail.
  EXPECT_FALSE(toJSON(Value("\xff")).empty());
}

// One format call: the pattern, up to four arguments, and the text it must produce.
struct FormatCase {
  const char* fmt;
  std::vector<Value> args;
  std::string expected;
};

// format takes a braced list, so each argument count needs its own call. Counts past four use only
// the first four.
std::string formatVector(const char* fmt, const std::vector<Value>& args) {
  switch (args.size()) {
    case 0: return format(fmt);
    case 1: return format(fmt, {args[0]});
    case 2: return format(fmt, {args[0], args[1]});
    case 3: return format(fmt, {args[0], args[1], args[2]});
    default: return format(fmt, {args[0], args[1], args[2], args[3]});
  }
}

TEST(ValueFormat, Table) {
  // Arguments convert to the kind the conversion asks for, whatever their own kind: "-2" prints
  // under %d, 3.9 truncates under %ld, and "2.5" prints under %.2f. A missing argument prints
  // "(null)" for %@ and 0 for a number. -1 under %u wraps to 2^64 - 1, and 1.25 rounds to 1.2
  // under %.1f. A lone trailing % and unknown conversions are copied out unchanged, %D reads like
  // %d, and width and left-justify flags pad as printf does.
  const FormatCase cases[] = {
      {"%@:%@", {"owner", 5}, "owner:5"},
      {"%@", {65.28}, "65.28"},
      {"%@", {true}, "1"},
      {"%@", {nullptr}, "<null>"},
      {"%@ and %@", {"one"}, "one and (null)"},
      {"photos[%D].jpg", {2}, "photos[2].jpg"},
      {"photos[%D][file_code]", {"0"}, "photos[0][file_code]"},
      {"%d|%i|%ld|%lD", {1, "-2", 3.9, 4}, "1|-2|3|4"},
      {"%ld>%ld", {2, 10}, "2>10"},
      {"%lu", {7}, "7"},
      {"%u", {-1}, "18446744073709551615"},
      {"%.1fMB", {1.25}, "1.2MB"},
      {"%.1fMB", {0}, "0.0MB"},
      {"大小：%0.2f MB", {3.4651}, "大小：3.47 MB"},
      {"%.2f", {"2.5"}, "2.50"},
      {"%f", {1}, "1.000000"},
      {"%d%%", {50}, "50%"},
      {"%@ (%ld)", {"相册", 12}, "相册 (12)"},
      {"最多选择%D张图片", {9}, "最多选择9张图片"},
      {"missing %d", {}, "missing 0"},
      {"trailing %", {}, "trailing %"},
      {"unknown %k kept", {}, "unknown %k kept"},
      {"%5d|%-3d|", {42, 7}, "   42|7  |"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatVector(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(ValueFormat, ArgumentsAreNotReusedAfterUnknownConversion) {
  // "%k" takes no argument, so the value goes to the following "%@".
  EXPECT_EQ(format("%k %@", {"x"}), "%k x");
}

TEST(ValueBytes, KindAndAccess) {
  const Value b = bytesValue({1, 2, 3});
  EXPECT_TRUE(isBytes(b));
  EXPECT_EQ(bytesOf(b), (Bytes{1, 2, 3}));
  EXPECT_FALSE(isBytes(Value("abc")));
  // bytesOf gives an empty result, not an error, for any value that is not bytes.
  EXPECT_TRUE(bytesOf(Value("abc")).empty());
  EXPECT_TRUE(bytesOf(Value(5)).empty());
}

}  // namespace
