// What the game does with each answer the server sends: the handler of its number, which gets
// the decoded message struct, never the bytes. Each handler file of net/ puts its own answers
// into the table (the add...Handlers functions of net/Handlers.h); CEncodeDecode runs the
// handler of every received packet's number.
//
// A body shorter than its layout (or with a hostile count) is refused and logged before any
// handler sees it. A handler taking `const Body&` runs only for a body that was read whole; one
// taking `const std::optional<Body>&` runs for every packet of its number and is given nothing
// for a refused one (so that it can still release the screen that waits).
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "wire/Reader.h"

class MessageTable {
 public:
  // Told, for each status answer (answer() below), whether it was accepted.
  using StatusSink = std::function<void(bool accepted)>;

  explicit MessageTable(StatusSink status = {}) : status_(std::move(status)) {}

  // The body of number (Body::kNumber when left out) read as Body.
  template <typename Body, typename Handler>
  void on(Handler handler) {
    on<Body>(Body::kNumber, std::move(handler));
  }
  template <typename Body, typename Handler>
  void on(std::int32_t number, Handler handler) {
    add(number, [handler = std::move(handler)](wire::Reader& body, std::int32_t n) {
      call<Body>(handler, decode<Body>(body, n));
    });
  }

  // An answer that starts with a status code: as on(), but only a body with code 0 counts as
  // read, and the status sink hears whether it was.
  template <typename Body, typename Handler>
  void answer(Handler handler) {
    answer<Body>(Body::kNumber, std::move(handler));
  }
  template <typename Body, typename Handler>
  void answer(std::int32_t number, Handler handler) {
    add(number,
        [status = status_, handler = std::move(handler)](wire::Reader& body, std::int32_t n) {
          std::optional<Body> message = decode<Body>(body, n);
          if (message && message->code != 0) message.reset();
          if (status) status(message.has_value());
          call<Body>(handler, std::move(message));
        });
  }

  // Runs the handler of number on the body that follows it; false when the game has none.
  bool run(std::int32_t number, wire::Reader& body) const;
  bool handles(std::int32_t number) const { return entries_.count(number) != 0; }

 private:
  using Entry = std::function<void(wire::Reader& body, std::int32_t number)>;

  // A number has one handler: a second one for it is a fault of the build, logged and dropped.
  void add(std::int32_t number, Entry entry);
  static void refuseShort(std::int32_t number);

  template <typename Body>
  static std::optional<Body> decode(wire::Reader& body, std::int32_t number) {
    Body message;
    if (message.readBody(body)) return message;
    refuseShort(number);
    return std::nullopt;
  }

  // A handler that can be given nothing takes every packet; one that needs the struct, only
  // the packets read whole.
  template <typename Body, typename Handler>
  static void call(const Handler& handler, const std::optional<Body>& message) {
    if constexpr (std::invocable<const Handler&, std::nullopt_t>) {
      handler(message);
    } else if (message) {
      handler(*message);
    }
  }

  std::unordered_map<std::int32_t, Entry> entries_;
  StatusSink status_;
};
