// The automation channel's JSON: reading a command line without trusting it, the optional
// and required fields of a command, and writing an answer line. Nothing here throws: a line
// that is not what it must be gives a reason instead.
#pragma once

#include <json/json.h>

#include <string>

namespace host {

// Parses one line as a JSON object, nested at most kMaxJsonDepth deep, with nothing after
// it. False with the reason when it is not.
inline constexpr int kMaxJsonDepth = 64;
bool parseCommandLine(const std::string& line, Json::Value* command, std::string* error);

// Parses JSON text we wrote ourselves (the scene tree); false when it is not JSON or nested
// deeper than the parser's own bound.
bool parseOwnJson(const std::string& text, Json::Value* value);

// One answer as a line of JSON (a newline at the end).
std::string answerLine(const Json::Value& answer);

// The fields of one command. Each reader leaves *out alone when the field is absent (or
// null) and returns false, with what the field must be in *error, when it is there but of
// the wrong type or out of range. `require...` also refuses an absent field.
bool readFlag(const Json::Value& c, const char* key, bool* out, std::string* error);
bool requireFlag(const Json::Value& c, const char* key, bool* out, std::string* error);
bool readText(const Json::Value& c, const char* key, std::string* out, std::string* error);
bool requireText(const Json::Value& c, const char* key, std::string* out, std::string* error);
bool readNumber(const Json::Value& c, const char* key, double lo, double hi, double* out,
                std::string* error);
bool readWhole(const Json::Value& c, const char* key, long lo, long hi, long* out,
               std::string* error);

}  // namespace host
