/*
 * Parses command lines and reads their fields, reporting trouble through a bool and an optional
 * error string. The parse functions share parseWith, which turns the parser's exceptions into a
 * plain false. The field readers share present and refuse, and each "require" function checks
 * presence before handing over to its "read" counterpart, so the type rule lives in one place.
 */
#include "AutomationJson.h"

#include <cmath>
#include <memory>

namespace host {
namespace {

// Both ways of failing, a reported error and a thrown one, end in the same false with the text in
// *error. A null error drops the reason.
bool parseWith(Json::CharReaderBuilder& builder, const std::string& text, Json::Value* value,
               std::string* error) {
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    if (reader->parse(text.data(), text.data() + text.size(), value, &errors)) return true;
  } catch (const Json::Exception& e) {
    // The reader throws rather than reports when the nesting is deeper than its bound.
    errors = e.what();
  }
  if (error) *error = errors;
  return false;
}

// The isObject test comes first because indexing another kind of value by key is an error in
// JsonCpp.
bool present(const Json::Value& c, const char* key) { return c.isObject() && !c[key].isNull(); }

std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

bool refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

std::string numberText(double v) {
  Json::StreamWriterBuilder w;
  return Json::writeString(w, Json::Value(v));
}

}  // namespace

bool parseCommandLine(const std::string& line, Json::Value* command, std::string* error) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kMaxJsonDepth;
  // Makes a line such as {"cmd":"log"} {} fail instead of dropping the second value.
  builder["failIfExtra"] = true;
  std::string why;
  if (!parseWith(builder, line, command, &why)) return refuse(error, "not JSON: " + why);
  // The parser may accept other top-level values, such as [1], which the field readers could not
  // use.
  if (!command->isObject()) return refuse(error, "not a JSON object");
  return true;
}

bool parseOwnJson(const std::string& text, Json::Value* value) {
  Json::CharReaderBuilder builder;
  return parseWith(builder, text, value, nullptr);
}

std::string answerLine(const Json::Value& answer) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, answer) + "\n";
}

bool readFlag(const Json::Value& c, const char* key, bool* out, std::string* error) {
  if (!present(c, key)) return true;
  if (!c[key].isBool()) return refuse(error, quoted(key) + " must be true or false");
  *out = c[key].asBool();
  return true;
}

bool requireFlag(const Json::Value& c, const char* key, bool* out, std::string* error) {
  if (!present(c, key)) return refuse(error, "needs " + quoted(key) + " (true or false)");
  return readFlag(c, key, out, error);
}

// An empty string counts as present and is accepted, by requireText too.
bool readText(const Json::Value& c, const char* key, std::string* out, std::string* error) {
  if (!present(c, key)) return true;
  if (!c[key].isString()) return refuse(error, quoted(key) + " must be a string");
  *out = c[key].asString();
  return true;
}

bool requireText(const Json::Value& c, const char* key, std::string* out, std::string* error) {
  if (!present(c, key)) return refuse(error, "needs " + quoted(key) + " (a string)");
  return readText(c, key, out, error);
}

bool readNumber(const Json::Value& c, const char* key, double lo, double hi, double* out,
                std::string* error) {
  if (!present(c, key)) return true;
  const Json::Value& v = c[key];
  // A value of another type becomes NAN, for which every comparison is false, so the negated range
  // test below refuses it too. Rewritten as d < lo || d > hi, the test would let it through.
  const double d = v.isNumeric() ? v.asDouble() : NAN;
  if (!(d >= lo && d <= hi)) {
    return refuse(
        error, quoted(key) + " must be a number from " + numberText(lo) + " to " + numberText(hi));
  }
  *out = d;
  return true;
}

bool readWhole(const Json::Value& c, const char* key, long lo, long hi, long* out,
               std::string* error) {
  if (!present(c, key)) return true;
  const Json::Value& v = c[key];
  // The type test must come first, since asInt64 throws on a value it cannot convert. 8.0 passes
  // as 8, while 8.5 is refused.
  if (!v.isInt64() || v.asInt64() < lo || v.asInt64() > hi) {
    return refuse(error, quoted(key) + " must be a whole number from " + std::to_string(lo) +
                             " to " + std::to_string(hi));
  }
  *out = static_cast<long>(v.asInt64());
  return true;
}

}  // namespace host
