/*
 * Takes the place of a window: opening succeeds, polling leaves the sink untouched and presenting
 * only counts the frame.
 */
#include "backend/headless/HeadlessBackend.h"

namespace eng::backend {

bool HeadlessBackend::open(const std::string&, const Size&, std::string*) { return true; }

void HeadlessBackend::pollEvents(InputSink&) {}

void HeadlessBackend::present(const RenderQueue&) { ++frames_; }

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng::backend
