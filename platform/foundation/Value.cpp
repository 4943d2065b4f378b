#include "platform/foundation/Value.h"

#include <openssl/evp.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Adds a member to a dictionary being built, as Value::parse does: a key
// that comes again keeps its first place and takes the later value. Past
// the map's own emplace, which would search for the key a second time.
void putMember(Value::object_t& members, std::string key, Value value) {
  const auto same =
      std::find_if(members.begin(), members.end(), [&](const auto& member) { return member.first == key; });
  if (same != members.end()) {
    same->second = std::move(value);
  } else {
    members.Container::emplace_back(std::move(key), std::move(value));
  }
}

NSError nestingTooDeep(std::size_t maxDepth) {
  return NSError{"JSON", kJSONTooDeepError, "nesting deeper than " + std::to_string(maxDepth) + " levels"};
}

// Builds the same tree as Value::parse (and fails as it does), faster: the
// library's own builder grows each dictionary one member at a time, and as a
// member's key is const, every growth copies the members already there,
// nested values and all. Here members and elements wait on two stacks until
// their container ends, which is then made once at its final size.
// An optional minus and digits alone: a number without fraction or exponent.
bool isIntegerLiteral(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class TreeBuilder : public nlohmann::json_sax<Value> {
 public:
  explicit TreeBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}
  Value take() { return std::move(result_); }

  bool null() override { return add(Value(nullptr)); }
  bool boolean(bool value) override { return add(Value(value)); }
  bool number_integer(number_integer_t value) override { return add(Value(value)); }
  bool number_unsigned(number_unsigned_t value) override { return add(Value(value)); }
  // An integer past 64 bits keeps its digits, as the platform's decimal
  // number keeps them (its description is its digits, not "1e+20"); the
  // library would round it to a real.
  bool number_float(number_float_t value, const string_t& text) override {
    if (isIntegerLiteral(text)) return add(Value(text));
    return add(Value(value));
  }
  bool string(string_t& value) override { return add(Value(std::move(value))); }
  bool binary(binary_t& value) override { return add(Value::binary(std::move(value))); }

  bool start_object(std::size_t /*elements*/) override { return open(); }
  bool key(string_t& key) override {
    keys_.push_back(std::move(key));
    return true;
  }
  bool end_object() override {
    const auto [firstValue, firstKey] = starts_.back();
    starts_.pop_back();
    Value object(Value::value_t::object);
    auto& members = object.get_ref<Value::object_t&>();
    members.reserve(values_.size() - firstValue);
    for (std::size_t v = firstValue, k = firstKey; v < values_.size(); ++v, ++k) {
      putMember(members, std::move(keys_[k]), std::move(values_[v]));
    }
    values_.resize(firstValue);
    keys_.resize(firstKey);
    return add(std::move(object));
  }

  bool start_array(std::size_t /*elements*/) override { return open(); }
  bool end_array() override {
    const std::size_t first = starts_.back().first;
    starts_.pop_back();
    Value array(Value::value_t::array);
    array.get_ref<Value::array_t&>().assign(std::make_move_iterator(values_.begin() + static_cast<std::ptrdiff_t>(first)),
                                            std::make_move_iterator(values_.end()));
    values_.resize(first);
    return add(std::move(array));
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    error_ = NSError{"JSON", error.id, error.what()};
    return false;
  }
  const NSError& error() const { return error_; }

 private:
  // A container one level deeper than the limit ends the parse as malformed.
  bool open() {
    if (starts_.size() >= maxDepth_) {
      error_ = nestingTooDeep(maxDepth_);
      return false;
    }
    starts_.push_back({values_.size(), keys_.size()});
    return true;
  }

  bool add(Value&& value) {
    if (starts_.empty()) {
      result_ = std::move(value);
    } else {
      values_.push_back(std::move(value));
    }
    return true;
  }

  std::size_t maxDepth_;
  Value result_;
  NSError error_;
  // Where the open containers' members start on the two stacks.
  std::vector<std::pair<std::size_t, std::size_t>> starts_;
  std::vector<Value> values_;
  std::vector<std::string> keys_;
};

// The fast path: simdjson checks and indexes the text, and the tree is
// built from its index. It takes a narrower view than the library's parser
// (numbers beyond 64 bits, nesting deeper than its limit or ours): whatever it
// refuses goes through TreeBuilder, which gives the library's own result or
// error, so what the caller gets does not depend on which path ran.
constexpr std::size_t kLargestKeptParserInput = 1 << 20;

// The tree of a checked document; false, leaving `out` unfinished, where it
// nests deeper than `depthLeft` more containers.
bool fromElement(simdjson::dom::element element, std::size_t depthLeft, Value& out) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::OBJECT: {
      if (depthLeft == 0) return false;
      const simdjson::dom::object fields = element.get_object().value_unsafe();
      out = Value(Value::value_t::object);
      auto& members = out.get_ref<Value::object_t&>();
      members.reserve(fields.size());
      for (const auto field : fields) {
        Value member;
        if (!fromElement(field.value, depthLeft - 1, member)) return false;
        putMember(members, std::string(field.key), std::move(member));
      }
      return true;
    }
    case Type::ARRAY: {
      if (depthLeft == 0) return false;
      const simdjson::dom::array items = element.get_array().value_unsafe();
      out = Value(Value::value_t::array);
      auto& elements = out.get_ref<Value::array_t&>();
      elements.reserve(items.size());
      for (const auto item : items) {
        if (!fromElement(item, depthLeft - 1, elements.emplace_back())) return false;
      }
      return true;
    }
    case Type::STRING:
      out = Value(std::string(element.get_string().value_unsafe()));
      return true;
    case Type::INT64: {
      // Like the library: a number without a minus sign is unsigned.
      const std::int64_t number = element.get_int64().value_unsafe();
      out = number >= 0 ? Value(static_cast<std::uint64_t>(number)) : Value(number);
      return true;
    }
    case Type::UINT64:
      out = Value(element.get_uint64().value_unsafe());
      return true;
    case Type::DOUBLE:
      out = Value(element.get_double().value_unsafe());
      return true;
    case Type::BOOL:
      out = Value(element.get_bool().value_unsafe());
      return true;
    case Type::NULL_VALUE:
      break;
  }
  out = Value(nullptr);
  return true;
}

// Whether the text may hold the number -0, which the library keeps as a
// signed integer and simdjson reads as plain 0. Conservative: a "-0" that
// ends a number and follows what may come before a value (also inside a
// text now and then) is enough.
bool mayHoldNegativeZero(std::string_view text) {
  for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
    const std::size_t after = at + 2;
    if (after < text.size()) {
      const char next = text[after];
      if ((next >= '0' && next <= '9') || next == '.' || next == 'e' || next == 'E') continue;
    }
    std::size_t before = at;
    while (before > 0 && isBlank(text[before - 1])) --before;
    if (before == 0 || text[before - 1] == ':' || text[before - 1] == '[' || text[before - 1] == ',') return true;
  }
  return false;
}

std::optional<Value> parsedQuickly(std::string_view text, std::size_t maxDepth) {
  // Nothing to read (an empty view may not even point anywhere), or a -0.
  if (text.empty() || mayHoldNegativeZero(text)) return std::nullopt;
  // One parser a thread, as it keeps its buffers for the next text; a very
  // large text gets one of its own so that its buffers go with it.
  thread_local simdjson::dom::parser kept;
  simdjson::dom::parser once;
  simdjson::dom::parser& parser = text.size() <= kLargestKeptParserInput ? kept : once;
  const auto document = parser.parse(text.data(), text.size());
  if (document.error() != simdjson::SUCCESS) return std::nullopt;
  // Too deep a text is left to TreeBuilder, which says where.
  Value tree;
  if (!fromElement(document.value_unsafe(), maxDepth, tree)) return std::nullopt;
  return tree;
}

std::string_view skipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

// Shortest round-trip digits laid out the way "%.17g" would place them: plain
// decimals for exponents -4..16, otherwise d.ddde+XX with at least two
// exponent digits (1e+20, 1e-05).
std::string describeReal(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  if (d == 0) return std::signbit(d) ? "-0" : "0";

  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.remove_prefix(1);
  }
  const auto ePos = sci.find('e');
  std::string digits;
  for (const char c : sci.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  if (exponent < -4 || exponent >= 17) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char expBuf[16];
    std::snprintf(expBuf, sizeof expBuf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + expBuf;
  }
  if (exponent < 0) {
    return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto intDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intDigits) return sign + digits + std::string(intDigits - digits.size(), '0');
  return sign + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string describeBytes(const Bytes& bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "<";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0xf];
  }
  return out + ">";
}

// Texts inside collections are quoted unless they are plain ASCII words, as
// the platform's property-list descriptions do.
std::string quoteIfNeeded(const std::string& s) {
  bool plain = !s.empty();
  for (const unsigned char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '$' || c == '/' || c == ':' || c == '.' || c == '-';
    if (!ok) {
      plain = false;
      break;
    }
  }
  if (plain) return s;
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// A value that is not an array or dictionary; `nested` inside a collection.
std::string describeScalar(const Value& v, bool nested) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return v.get<bool>() ? "1" : "0";
    case Value::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return describeReal(v.get<double>());
    case Value::value_t::string:
      return nested ? quoteIfNeeded(v.get_ref<const std::string&>()) : v.get<std::string>();
    case Value::value_t::binary:
      return describeBytes(v.get_binary());
    default:
      return nested ? "\"<null>\"" : "<null>";
  }
}

bool isCollection(const Value& v) { return v.is_array() || v.is_object(); }

// Collections with a stack of their own rather than the thread's, so no
// nesting, however deep, can end the program.
std::string describeCollection(const Value& root) {
  struct Open {
    const Value* collection;
    std::size_t next;  // the member to write next
    std::size_t indent;
  };
  std::string out = root.is_array() ? "(\n" : "{\n";
  std::vector<Open> open{{&root, 0, 0}};
  while (!open.empty()) {
    const auto [collection, next, indent] = open.back();
    const bool array = collection->is_array();
    const std::size_t count = collection->size();
    if (next > 0) out += array ? (next < count ? ",\n" : "\n") : ";\n";
    if (next == count) {
      out += std::string(indent, ' ') + (array ? ")" : "}");
      open.pop_back();
      continue;
    }
    open.back().next = next + 1;
    out += std::string(indent + 4, ' ');
    const Value* member = nullptr;
    if (array) {
      member = &(*collection)[next];
    } else {
      const auto& entry = *(collection->get_ref<const Value::object_t&>().begin() + static_cast<std::ptrdiff_t>(next));
      out += quoteIfNeeded(entry.first) + " = ";
      member = &entry.second;
    }
    if (isCollection(*member)) {
      out += member->is_array() ? "(\n" : "{\n";
      open.push_back({member, 0, indent + 4});
    } else {
      out += describeScalar(*member, true);
    }
  }
  return out;
}

// The decimal number at the front of `s` (after blanks), as the platform's
// text classes scan it; 0 when there is none.
double scanDouble(std::string_view s) {
  s = skipBlanks(s);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t numberStart = i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  const bool negative = s[0] == '-';
  double value = 0;
  const char* first = s.data() + numberStart;
  const auto res = std::from_chars(first, s.data() + i, value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large becomes infinity, too small becomes zero.
    const auto ePos = s.substr(numberStart, i - numberStart).find_first_of("eE");
    const bool tiny = ePos != std::string_view::npos && s[numberStart + ePos + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

long long scanInteger(std::string_view s) {
  s = skipBlanks(s);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned long long magnitude = 0;
  bool overflow = false;
  const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const auto digit = static_cast<unsigned long long>(s[i] - '0');
    if (overflow || magnitude > (limit - digit) / 10) {
      overflow = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
  if (negative) return magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
  return static_cast<long long>(magnitude);
}

long long saturatingCast(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return LLONG_MAX;
  if (d <= -9223372036854775808.0) return LLONG_MIN;
  return static_cast<long long>(d);
}

std::string base64(const Bytes& bytes) {
  if (bytes.empty()) return {};
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// A copy in which every bytes value has become its Base64 text.
Value withBytesAsText(const Value& v) {
  if (v.is_binary()) return base64(v.get_binary());
  if (v.is_array()) {
    Value out = Value::array();
    for (const auto& e : v) out.push_back(withBytesAsText(e));
    return out;
  }
  if (v.is_object()) {
    Value out = Value::object();
    for (const auto& [key, value] : v.items()) out[key] = withBytesAsText(value);
    return out;
  }
  return v;
}

bool containsBytes(const Value& v) {
  if (v.is_binary()) return true;
  if (v.is_array() || v.is_object()) {
    for (const auto& e : v) {
      if (containsBytes(e)) return true;
    }
  }
  return false;
}

// One conversion of a format: "%[flags][width][.precision][length]conv".
struct Conversion {
  std::string flags;
  std::string width;
  std::string precision;  // with its dot, empty when absent
  char conv = 0;
  std::size_t length = 0;  // characters the whole conversion takes
};

bool parseConversion(std::string_view fmt, std::size_t start, Conversion& c) {
  std::size_t i = start + 1;
  while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos) c.flags += fmt[i++];
  while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') c.width += fmt[i++];
  if (i < fmt.size() && fmt[i] == '.') {
    c.precision += fmt[i++];
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') c.precision += fmt[i++];
  }
  while (i < fmt.size() && std::string_view("hlqLzjt").find(fmt[i]) != std::string_view::npos) ++i;
  if (i >= fmt.size()) return false;
  c.conv = fmt[i];
  c.length = i + 1 - start;
  return std::string_view("@dDiuUxXfFeEgG%").find(c.conv) != std::string_view::npos;
}

// One printf conversion over a single argument of the type `conversion` expects.
template <typename T>
std::string printfOne(const std::string& conversion, T value) {
  const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), conversion.c_str(), value);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

Value bytesValue(Bytes bytes) { return Value::binary(std::move(bytes)); }

bool isBytes(const Value& v) { return v.is_binary(); }

const Bytes& bytesOf(const Value& v) {
  static const Bytes empty;
  return v.is_binary() ? v.get_binary() : empty;
}

std::string describe(const Value& v) { return isCollection(v) ? describeCollection(v) : describeScalar(v, false); }

long long integerValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Value::value_t::number_integer:
      return v.get<std::int64_t>();
    case Value::value_t::number_unsigned:
      return static_cast<long long>(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return saturatingCast(v.get<double>());
    case Value::value_t::string:
      return scanInteger(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

int intValue(const Value& v) {
  if (v.is_string()) {
    // Texts and reals clamp to the int range; integers keep their low bits.
    const long long n = scanInteger(v.get_ref<const std::string&>());
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
  }
  return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(integerValue(v))));
}

double doubleValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return v.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::number_integer:
      return static_cast<double>(v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return static_cast<double>(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return v.get<double>();
    case Value::value_t::string:
      return scanDouble(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

bool boolValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return v.get<bool>();
    case Value::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Value::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Value::value_t::number_float:
      return v.get<double>() != 0;
    case Value::value_t::string: {
      std::string_view s = skipBlanks(v.get_ref<const std::string&>());
      if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
      while (!s.empty() && s.front() == '0') s.remove_prefix(1);
      if (s.empty()) return false;
      const char c = s.front();
      return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
      return false;
  }
}

const Value* findKey(const Value& dict, std::string_view key) {
  if (!dict.is_object()) return nullptr;
  const auto it = dict.find(std::string(key));
  return it == dict.end() ? nullptr : &*it;
}

std::optional<Value> parseJSON(std::string_view text, NSError* error, std::size_t maxDepth) {
  if (auto quick = parsedQuickly(text, maxDepth)) return quick;
  try {
    TreeBuilder builder(maxDepth);
    if (!Value::sax_parse(text.begin(), text.end(), &builder)) {
      if (error) *error = builder.error();
      return std::nullopt;
    }
    return builder.take();
  } catch (const Value::exception& e) {
    if (error) *error = NSError{"JSON", e.id, e.what()};
    return std::nullopt;
  }
}

std::string toJSON(const Value& v) {
  // Texts that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole document.
  constexpr auto handler = Value::error_handler_t::replace;
  if (containsBytes(v)) return withBytesAsText(v).dump(-1, ' ', false, handler);
  return v.dump(-1, ' ', false, handler);
}

std::string format(std::string_view fmt, std::initializer_list<Value> args) {
  std::string out;
  auto next = args.begin();
  const auto take = [&]() -> const Value* { return next == args.end() ? nullptr : &*next++; };
  std::size_t i = 0;
  while (i < fmt.size()) {
    const auto percent = fmt.find('%', i);
    out.append(fmt.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
    if (percent == std::string_view::npos) break;
    Conversion c;
    if (!parseConversion(fmt, percent, c)) {
      // Not a conversion we know: keep it as written.
      out += '%';
      i = percent + 1;
      continue;
    }
    i = percent + c.length;
    const std::string head = "%" + c.flags + c.width + c.precision;
    switch (c.conv) {
      case '%':
        out += '%';
        break;
      case '@': {
        const Value* arg = take();
        out += arg ? describe(*arg) : "(null)";
        break;
      }
      case 'd':
      case 'D':
      case 'i': {
        const Value* arg = take();
        out += printfOne(head + "lld", arg ? integerValue(*arg) : 0LL);
        break;
      }
      case 'u':
      case 'U':
      case 'x':
      case 'X': {
        const Value* arg = take();
        const auto n = static_cast<unsigned long long>(arg ? integerValue(*arg) : 0LL);
        out += printfOne(head + "ll" + (c.conv == 'U' ? 'u' : c.conv), n);
        break;
      }
      default: {
        const Value* arg = take();
        out += printfOne(head + c.conv, arg ? doubleValue(*arg) : 0.0);
        break;
      }
    }
  }
  return out;
}
