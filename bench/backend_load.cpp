// A load generator for voskozarn-backend, run as a process of its own against a running server:
// signs in players, then for a fixed time keeps N keep-alive connections busy with score posts,
// then with leaderboard pages (each with the player's own rank), and prints requests per second
// and latency percentiles. Every loop is bounded in time; it talks to 127.0.0.1 only.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  int port = 0;
  // With 0 no server process is watched, and its CPU use prints as 0.
  int serverPid = 0;
  int connections = 64;
  double seconds = 5;
  int players = 256;
  std::string board = "leaderboard_slappers_hall_of_fame";
};

// Each connection's thread fills one of these alone, so no lock is needed; Run merges them after
// the join.
struct Figures {
  long requests = 0, errors = 0;
  std::string firstError;
  std::vector<double> latenciesMs;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
  return v[i];
}

// Busy and total jiffies of the whole machine, from /proc/stat.
std::pair<double, double> MachineTicks() {
  std::ifstream in("/proc/stat");
  std::string cpu;
  double user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
  in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
  // Waiting for I/O counts as idle, so it enters the total but not the busy part.
  double busy = user + nice + system + irq + softirq + steal;
  return {busy, busy + idle + iowait};
}

// CPU seconds a process has used (user and system), from /proc/PID/stat.
double ProcessSeconds(int pid) {
  if (pid <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The process name stands in parentheses and may itself hold spaces or ')', so fields are
  // counted from the last one: two characters on begins field 3, and fields 14 and 15 are the user
  // and system ticks.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double OwnSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Empty for an answer of 200, else what went wrong.
std::string Outcome(const httplib::Result& r) {
  if (!r) return "transport: " + httplib::to_string(r.error());
  if (r->status != 200) return std::to_string(r->status) + " " + r->body;
  return "";
}

// Opens the connections, lets them start together, sends requests one after another on each until
// the deadline, then merges and prints. request returns an empty string on success; it is called
// from many threads at once, so what it captures must only be read.
template <class Request>
void Run(const char* what, const Settings& s, Request request) {
  std::vector<Figures> perThread(s.connections);
  std::vector<std::thread> threads;
  std::atomic<bool> go{false};
  std::atomic<int> ready{0};
  // A plain variable is enough: it is written before go is set, and the threads read it only after
  // they see go.
  Clock::time_point end;
  for (int c = 0; c < s.connections; ++c)
    threads.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", s.port);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);  // a POST goes out as two writes; Nagle would hold the second
      http.set_read_timeout(10);
      std::mt19937 random(c);
      Figures& f = perThread[c];
      f.latenciesMs.reserve(200000);
      // Connections are opened before the clock starts: the figures are of a steady load.
      for (int attempt = 0; attempt < 3 && !http.Get("/probe"); ++attempt) {
      }
      // Counted even if the probes failed, or the main thread would wait forever for this
      // connection.
      ready++;
      while (!go) std::this_thread::yield();
      // The deadline is checked between requests, so one already under way is finished and
      // counted.
      while (Clock::now() < end) {
        auto start = Clock::now();
        std::string error = request(http, c, random);
        bool ok = error.empty();
        if (!ok && f.firstError.empty()) f.firstError = error + " (request " + std::to_string(f.requests) + " of its connection)";
        f.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++f.requests;
        f.errors += !ok;
      }
    });
  while (ready < s.connections) std::this_thread::yield();
  // Readings start once every thread is ready, which keeps thread start and connecting out of the
  // figures.
  auto [busy0, total0] = MachineTicks();
  double server0 = ProcessSeconds(s.serverPid), own0 = OwnSeconds();
  auto start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
  go = true;
  for (auto& t : threads) t.join();
  // Real time up to the last join, since the final requests may run past the deadline.
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  auto [busy1, total1] = MachineTicks();
  double cores = static_cast<double>(std::thread::hardware_concurrency());
  // The busy share times the cores gives cores in use: half of the ticks on 8 cores is 4.0. CPU
  // seconds per elapsed second, used next, give the same unit: 12 over 5 s is 2.4.
  double machine = (busy1 - busy0) / std::max(1.0, total1 - total0) * cores;
  double server = (ProcessSeconds(s.serverPid) - server0) / elapsed, own = (OwnSeconds() - own0) / elapsed;
  Figures all;
  for (auto& f : perThread) {
    all.requests += f.requests;
    all.errors += f.errors;
    if (all.firstError.empty()) all.firstError = f.firstError;
    // Percentiles cannot be averaged across threads, so the raw latencies are pooled.
    all.latenciesMs.insert(all.latenciesMs.end(), f.latenciesMs.begin(), f.latenciesMs.end());
  }
  std::printf("%-18s %8.0f requests/s  p50 %6.2f ms  p99 %6.2f ms  (%ld requests, %ld errors, %d connections)\n",
              what, static_cast<double>(all.requests) / elapsed, Percentile(all.latenciesMs, 0.5),
              Percentile(all.latenciesMs, 0.99), all.requests, all.errors, s.connections);
  std::printf("%-18s cores busy: %.1f of %.0f (backend %.1f, this load generator %.1f, the rest %.1f)\n", "",
              machine, cores, server, own, std::max(0.0, machine - server - own));
  if (all.errors) std::printf("%-18s first error: %s\n", "", all.firstError.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // Arguments are read in pairs; an unknown flag is skipped with its value, and a last flag
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--port") s.port = std::atoi(v.c_str());
    else if (a == "--server-pid") s.serverPid = std::atoi(v.c_str());
    else if (a == "--connections") s.connections = std::atoi(v.c_str());
    else if (a == "--seconds") s.seconds = std::atof(v.c_str());
    else if (a == "--players") s.players = std::atoi(v.c_str());
    else if (a == "--board") s.board = v;
  }
  if (s.port <= 0 || s.connections < 1 || s.seconds <= 0 || s.seconds > 120 || s.players < 1) {
    std::fprintf(stderr, "usage: backend_load --port P [--connections 64] [--seconds 5] [--players 256]\n");
    return 2;
  }

  std::vector<std::string> tokens;
  {
    httplib::Client http("127.0.0.1", s.port);
    http.set_keep_alive(true);
    // The clock makes the installation names differ between runs, so a later run is unlikely to
    // meet names already signed in.
    unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    for (int p = 0; p < s.players; ++p) {
      std::string id = "load-" + std::to_string(seed) + "-" + std::to_string(p);
      nlohmann::json body{{"installation", id}, {"secret", std::string(64, 'a' + p % 26)}, {"name", "Load " + std::to_string(p)}};
      auto r = http.Post("/v1/sign-in", body.dump(), "application/json");
      if (!r || r->status != 200) {
        std::fprintf(stderr, "backend_load: sign-in failed (%d): raise the backend's limits for the run\n",
                     r ? r->status : -1);
        return 1;
      }
      tokens.push_back(nlohmann::json::parse(r->body)["token"]);
    }
  }
  const std::string scores = "/v1/leaderboards/" + s.board + "/scores";
  const std::string page = "/v1/leaderboards/" + s.board + "?limit=10";

  Run("score posts", s, [&](httplib::Client& http, int c, std::mt19937& random) {
    // Adds 0 to 3 times the connection count to c: with 64 connections and 256 players, connection
    // 5 uses players 5, 69, 133 and 197, which no other connection uses. With fewer players the
    // remainder wraps, and connections share tokens.
    const std::string& token = tokens[(c + random() % 4 * s.connections) % tokens.size()];
    std::string body = "{\"score\":" + std::to_string(random() % 101) + "}";
    return Outcome(http.Post(scores.c_str(), {{"Authorization", "Bearer " + token}}, body, "application/json"));
  });
  Run("leaderboard pages", s, [&](httplib::Client& http, int c, std::mt19937& random) {
    const std::string& token = tokens[(c + random() % 4 * s.connections) % tokens.size()];
    return Outcome(http.Get(page.c_str(), {{"Authorization", "Bearer " + token}}));
  });
  return 0;
}
