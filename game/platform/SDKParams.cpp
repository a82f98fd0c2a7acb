/*
 * Collects the members of one JSON object through the put overloads and writes them out as text
 * for an SDK call.
 */
#include "platform/SDKParams.h"

#include <json/json.h>

#include "eng/Log.h"

namespace UCGameSDK {
namespace {

bool keyOk(const char* key) {
  if (key) return true;
  eng::log("SDKParams: a member needs a key");
  return false;
}

}  // namespace

SDKParams::SDKParams() : root_(std::make_unique<Json::Value>(Json::objectValue)) {}

// Defined here because unique_ptr can delete Json::Value only where the type is complete; the
// header just forward-declares it.
SDKParams::~SDKParams() = default;

SDKParams::SDKParams(const SDKParams& other) : root_(std::make_unique<Json::Value>(*other.root_)) {}

SDKParams& SDKParams::operator=(const SDKParams& other) {
  // Copies the whole JSON tree, so a later put on either object leaves the other unchanged.
  if (this != &other) *root_ = *other.root_;
  return *this;
}

void SDKParams::put(const char* key, int value) {
  if (keyOk(key)) (*root_)[key] = Json::Value(value);
}

void SDKParams::put(const char* key, bool value) {
  if (keyOk(key)) (*root_)[key] = Json::Value(value);
}

void SDKParams::put(const char* key, const char* value) {
  if (!keyOk(key)) return;
  if (!value) {
    eng::log("SDKParams: no text for '%s'", key);
    return;
  }
  (*root_)[key] = Json::Value(value);
}

void SDKParams::put(const char* key, const std::string& value) { put(key, value.c_str()); }

std::string SDKParams::to_string() const {
  Json::StreamWriterBuilder builder;
  // Three spaces per nesting level; this setting is what makes the text styled.
  builder["indentation"] = "   ";
  return Json::writeString(builder, *root_);
}

}  // namespace UCGameSDK
