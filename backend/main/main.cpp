// voskozarn-backend: serves the makers' content and the games service, or sends a push message.
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "backend/backend_command_line.h"
#include "backend/backend_server.h"
#include "backend/games_store.h"
#include "backend/push_hub.h"
#include "backend/api_error.h"
#include "backend/sql_database.h"

using namespace vz::backend;

namespace {

// Serve puts this text in its startup line. The kind is chosen by prefix, and a SQLite path is
// shown in full.
std::string DatabaseName(const std::string& database) {
  // An address may carry a password: name the kind only.
  if (database.starts_with("postgres")) return "PostgreSQL";
  return "SQLite " + database;
}

// Runs the server until a stop signal arrives. Returns 1 when construction or Start throws, and 0
// after an orderly Stop.
int Serve(const BackendCommand& command) {
  // Signals are taken by sigwait below, on this thread, so a stop request never interrupts a
  // request in progress.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the server is built: new threads inherit the mask of the thread that creates
  // them. A thread started with these signals unblocked could receive SIGTERM and end the process
  // by default action.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a socket whose peer has gone then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<BackendServer> server;
  int port = 0;
  try {
    server = std::make_unique<BackendServer>(command.options);
    port = server->Start(command.host, command.port);
  } catch (const std::exception& e) {
    std::cerr << "voskozarn-backend: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "voskozarn-backend: listening on " << command.host << ":" << port << " (content "
            << command.options.content.string() << ", " << DatabaseName(command.options.database) << ", admin "
            << (command.options.adminToken.empty() ? "disabled" : "enabled") << ")\n";
  int signal = 0;
  // Blocks here for the life of the server. A signal that arrived during startup has stayed
  // pending and is taken at once.
  sigwait(&stopSignals, &signal);
  std::cerr << "voskozarn-backend: stopping\n";
  server->Stop();
  return 0;
}

// Stores the message through the database directly, without contacting a running backend. One
// connection is enough, since nothing here runs in parallel.
int Push(const BackendCommand& command) {
  try {
    // Checked before the database is opened, so a malformed message leaves it untouched.
    PushHub::CheckMessage(command.from, command.title, command.body);
    auto database = SqlDatabase::Open(command.options.database, 1);
    GamesStore store(*database);
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::int64_t id = store.AddPushMessage(command.from, command.title, command.body, now.count());
    std::cout << "Sent push message " << id << " (running backends deliver it within a second)\n";
    return 0;
  } catch (const ApiError& e) {
    std::cerr << "voskozarn-backend push: " << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "voskozarn-backend push: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // An unset variable gives nullopt, while one set to nothing gives an empty string, so Parse can
  // tell them apart.
  BackendCommand command = BackendCommand::Parse(args, [](const std::string& name) -> std::optional<std::string> {
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
  });
  // Tested before the error, so a help request prints to standard output and succeeds.
  if (command.kind == BackendCommand::Kind::Help) {
    std::cout << BackendCommand::Usage();
    return 0;
  }
  if (!command.error.empty()) {
    std::cerr << "voskozarn-backend: " << command.error << '\n' << BackendCommand::Usage();
    // Status 2 marks a command line that cannot be used; failures while running return 1.
    return 2;
  }
  return command.kind == BackendCommand::Kind::Push ? Push(command) : Serve(command);
}
