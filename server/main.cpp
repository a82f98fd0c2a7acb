// korvel-server: the development game server. One thread runs the event loop, the sessions
// and the battles, and the store (a SQLite file, or a PostgreSQL database) is worked on by the
// store workers (StorePool), a connection each; the battles' results are committed on a thread
// of their own (ResultWriter), a SQLite store's write-ahead log is copied back into its file on
// another (SqliteCheckpointer), and the payment platform's notifications arrive on a third; each
// with a connection of its own to the database.
#include <sys/resource.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "CardTable.h"
#include "CodeCommand.h"
#include "Economy.h"
#include "Log.h"
#include "MailCommand.h"
#include "MailWatch.h"
#include "PayEndpoint.h"
#include "ResultWriter.h"
#include "Server.h"
#include "ServerContext.h"
#include "ServerOptions.h"
#include "SqliteStore.h"
#include "StoreFactory.h"
#include "StoreLocation.h"
#include "StorePool.h"
#include "WordFilter.h"
#include "rules/Log.h"

namespace {

// Descriptors the process needs besides its connections: standard streams, the listener,
// the event loop's own, the database with its log and index.
constexpr rlim_t kSpareDescriptors = 32;

// Lifts the soft descriptor limit to the hard one, and lowers the connection cap to what
// that limit can hold, so the cap refuses connections before accepting runs out of
// descriptors.
void fitDescriptorLimit(std::size_t& maxConnections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= maxConnections + kSpareDescriptors) {
    return;
  }
  const std::size_t fits =
      limit.rlim_cur > kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors : 1;
  server::logLine("connection cap lowered from %zu to %zu by the descriptor limit %llu",
                  maxConnections, fits, static_cast<unsigned long long>(limit.rlim_cur));
  maxConnections = fits;
}

// How long the last packets (the results of the battles a stop ended) have to leave before the
// connections close.
constexpr std::chrono::milliseconds kLastPacketsGrace{200};

// korvel-server send-mail ... and add-code ...: an admin command on the database, then exit.
template <typename Command>
int runAdmin(const char* name, const std::vector<std::string>& args,
             std::optional<Command> (*parse)(const std::vector<std::string>&, std::string&),
             std::string (*usage)(), int (*run)(const Command&, server::Store&, std::FILE*)) {
  std::string error;
  std::optional<Command> command = parse(args, error);
  if (!command) {
    std::fprintf(stderr, "korvel-server %s: %s\n%s", name, error.c_str(), usage().c_str());
    return 2;
  }
  if (command->help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  // Beside a running server the database may be busy for a while: the command waits its turn.
  std::unique_ptr<server::SqlStore> store =
      server::openStore(command->store, true, {server::SqliteStore::kAdminPatience, stdout});
  if (!store) return 1;
  return run(*command, *store, stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "send-mail") {
    return runAdmin("send-mail", std::vector<std::string>(args.begin() + 1, args.end()),
                    &server::parseMailCommand, &server::mailCommandUsage, &server::runMailCommand);
  }
  if (!args.empty() && args.front() == "add-code") {
    return runAdmin("add-code", std::vector<std::string>(args.begin() + 1, args.end()),
                    &server::parseCodeCommand, &server::codeCommandUsage, &server::runCodeCommand);
  }
  std::string error;
  std::optional<server::ServerOptions> options = server::parseServerOptions(
      args, [](const char* name) { return std::getenv(name); }, error);
  if (!options) {
    std::fprintf(stderr, "korvel-server: %s\n%s", error.c_str(), server::serverUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(server::serverUsage().c_str(), stdout);
    return 0;
  }
  server::setDebugLogging(options->verbose);
  if (options->developmentPaymentKey) {
    server::logLine(
        "the development payment key is in use: anyone can report a payment; the payment "
        "endpoint serves loopback only (set KORVEL_PAYMENT_KEY for anything else)");
  }
  if (options->developmentSecret) {
    server::logLine(
        "the development platform secret is in use: anyone can sign a login for any account; "
        "loopback only (set KORVEL_PLATFORM_SECRET for anything else)");
  }
  if (options->cluster) {
    server::logLine(
        "--cluster is not served yet: this instance runs alone (the cluster's parts are built, "
        "not wired)");
  }
  // A peer that vanished mid-write must not kill the process.
  std::signal(SIGPIPE, SIG_IGN);
  fitDescriptorLimit(options->limits.maxConnections);

  // The card table's refused rows, and later the battle rules' refusals, go to our log.
  rules::setLogSink([](std::string_view line) {
    server::logLine("%.*s", static_cast<int>(line.size()), line.data());
  });
  server::CardTable cards;
  if (!cards.load(options->dataDir + "/blocks.csv")) return 1;
  server::WordFilter filter;
  filter.load(options->dataDir + "/filter.txt");
  server::StarterKit kit = server::starterKit();
  if (!server::checkStarterKit(kit, cards)) return 1;

  // The ports first: a server that cannot listen leaves the database as it was (or absent).
  // The store and the context are made after it but outlive it.
  std::unique_ptr<server::SqlStore> store;
  std::unique_ptr<server::ServerContext> context;
  asio::io_context io(1);
  server::Server listener(io, options->limits);
  if (!listener.listen(options->bind, options->port)) return 1;
  const server::Payments payments(options->paymentKey);
  server::PayEndpoint payEndpoint(payments);
  if (!payEndpoint.listen(options->payBind, options->payPort)) return 1;
  // This connection makes and migrates the database and copies its log back; the store work
  // runs on the workers' connections (on it only for an in-memory database).
  store = server::openStore(options->store);
  if (!store) return 1;
  context = std::make_unique<server::ServerContext>(
      server::ServerContext{{cards, filter, options->platformSecret, std::move(kit)}, *store});
  context->turnWord = options->turnWord;
  context->timings = options->battle;
  context->payments = payments;
  // The payment endpoint has a connection of its own to the same database.
  std::unique_ptr<server::SqlStore> payStore = server::openStore(options->store, false);
  if (!payStore) return 1;
  payEndpoint.serve(*payStore);
  server::logLine("payments on %s:%u", options->payBind.c_str(), unsigned(payEndpoint.port()));
  // Made after the event loop, so it is stopped (its queue committed) while the loop is alive.
  std::unique_ptr<server::ResultWriter> results =
      server::ResultWriter::start(options->store, [&io, &context] {
        asio::post(io, [&context] {
          context->battles.collectResults(*context, std::chrono::steady_clock::now());
        });
      });
  if (results) context->battles.setResultWriter(results.get());
  // Every worker's reads wait for the player's queued results.
  std::unique_ptr<server::StorePool> pool;
  if (options->store.kind != server::StoreLocation::Kind::kSqlite ||
      options->store.target != ":memory:") {
    pool = std::make_unique<server::StorePool>(
        options->storeWorkers,
        [&options, &results] {
          return server::openStore(
              server::StoreOptions{.location = options->store, .barrier = results.get()});
        },
        [&io](std::function<void()> done) { asio::post(io, std::move(done)); });
    context->pool = pool.get();
  }
  context->chestSecondsScale = options->chestSecondsScale;
  // Card draws (not the mofen chests of the same message) count for the achievements.
  context->afterDraw = [&achievements = context->achievements](server::Store& drawStore,
                                                               std::int32_t playerId,
                                                               std::int16_t kind, int slates) {
    if (kind > server::economy::kLastCardDrawKind) return;
    if (!achievements.countDraws(drawStore, playerId, slates)) {
      server::logLine("player %d: the draw was not counted for the achievements", playerId);
    }
  };
  context->achievements.load(options->dataDir);
  listener.serve(*context);
  server::MailWatch mailWatch(io, *context);
  mailWatch.start();
  // Every result still queued is committed, and its room told, before the process ends; later
  // results are stored at once on this thread.
  auto stopResults = [&] {
    if (!results) return;
    results->stop();
    context->battles.collectResults(*context, std::chrono::steady_clock::now());
    context->battles.setResultWriter(nullptr);
  };
  // Caught before the line below says the server serves: a stop sent at once is a clean one.
  asio::signal_set signals(io, SIGINT, SIGTERM);
  asio::steady_timer lastPackets(io);
  signals.async_wait([&](const asio::error_code& waitError, int signal) {
    if (waitError) return;
    server::logLine("stopping on signal %d", signal);
    mailWatch.stop();
    // A running battle ends as a draw for both without rewards, recorded, and its results go to
    // whoever is connected; they leave before the connections close.
    stopResults();
    context->battles.stopAll(*context, std::chrono::steady_clock::now());
    lastPackets.expires_after(kLastPacketsGrace);
    lastPackets.async_wait([&](const asio::error_code&) { listener.stop(); });
  });
  // Scripts and tests wait for this line ("listening on ADDRESS:PORT ").
  server::logLine(
      "listening on %s:%u (database %s, %zu slates, %zu filtered words, %zu store workers)",
      options->bind.c_str(), unsigned(listener.port()), options->store.describe().c_str(),
      cards.size(), filter.size(), pool ? pool->workers() : std::size_t{0});
  // Returns once stopped and every connection's last handler has run.
  io.run();
  // The store work handed in is done (its answers have nowhere to go now); the results it may
  // wait for were committed at the stop.
  if (pool) {
    pool->stop();
    context->pool = nullptr;
  }
  payEndpoint.stop();
  stopResults();
  server::logLine("stopped");
  return 0;
}
