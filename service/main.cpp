// kururira-scores: the day's table. A recording sent is believed in nothing:
// the game plays it again (the headless program's --check, in a child with
// limits), and only a day's game dealt fairly, followed to its end and sent
// before its day is over (and an hour) counts, with the score the game
// reached. docs/scores.md says how to run it and what it answers.
#include <signal.h>
#include <sys/random.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "checker.h"
#include "server.h"
#include "platform/journal/day.h"
#include "platform/journal/table.h"
#include "store.h"

namespace scores {
namespace {

// 2 << 20 is 2,097,152 bytes. The 413 answer in Main says "2 MB" in words, so the two change
// together.
constexpr size_t kMaxBody = 2 << 20;
constexpr long long kGraceSeconds = 3600;  // a day's game still counts this long after its day

struct Options {
  std::string listen = "127.0.0.1";
  int port = 8642;
  std::string database, checker, origin;
  // perMinute is compared with two counts on their own, the address's and the name's;
  // newNamesPerHour holds back only names the store does not know yet.
  long long perMinute = 30, newNamesPerHour = 20;
  int requestSeconds = 30;  // a request's arrival, and its answer's leaving, each at most this long
  CheckLimits limits;
};

using Json = nlohmann::json;

// The replace handler turns bytes that are not UTF-8 into the replacement character. The default
// would throw, and a checker's problem text can be put into the body as it came.
void Answer(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n", "application/json");
}
void Refuse(httplib::Response& res, int status, const std::string& why) { Answer(res, status, Json{{"error", why}}); }

// "YYYY-MM-DD", a day that has begun (UTC).
bool GoodDay(const std::string& day) {
  // Only the verdict is wanted here; midnight and why are there because DayMidnight fills them in.
  long long midnight = 0;
  std::string why;
  return journal::DayMidnight(day, static_cast<long long>(std::time(nullptr)), midnight, why);
}

// 24 random bytes become 48 hex digits, the high half of each byte first: 0xa7 gives "a7". A short
// read goes on where it stopped, and a failed one leaves got as it was and asks again.
std::string NewToken() {
  unsigned char bytes[24];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) token += std::string{kHex[b >> 4], kHex[b & 15]};
  return token;
}

// Each character is looked at once and the output is not read again, so the & of an entity just
// written is not escaped a second time. Both quotes are covered, so the result also fits inside an
// attribute.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Takes 60 frames as a second and drops the rest: 7530 frames are 125 s, shown as "2:05". Minutes
// do not roll over into hours, so 216000 frames read "60:00".
std::string Length(long long frames) {
  const long long seconds = frames / 60;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

// The day goes into the page unescaped, so a caller passes only one that GoodDay has accepted, as
// Page does. The name is the player's own text and goes through Escaped.
std::string TablePage(const std::string& day, const std::vector<TableRow>& rows) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>The day's game " + day +
                     "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body>\n<h1>The day's game " +
                     day + "</h1>\n";
  if (rows.empty()) return page + "<p>No game on the table yet.</p>\n</body></html>\n";
  page += "<table>\n<tr><th>rank</th><th>name</th><th>score</th><th>speed</th><th>time</th><th>games</th><th></th></tr>\n";
  for (const TableRow& r : rows)
    page += "<tr><td>" + std::to_string(r.rank) + "</td><td>" + Escaped(r.name) + "</td><td>" + std::to_string(r.score) +
            "</td><td>" + std::to_string(r.level) + "</td><td>" + Length(r.frames) + "</td><td>" +
            std::to_string(r.games) + "</td><td><a href=\"/v1/games/" + std::to_string(r.id) +
            "/replay\">recording</a></td></tr>\n";
  return page + "</table>\n</body></html>\n";
}

// Turns requests into calls on the store and the checker. It keeps nothing about a request in its
// fields, since handlers can run on several server threads at once; what a request needs lives in
// locals and parameters.
class Service {
 public:
  Service(const Options& o, Store& store, Checker& checker) : o_(o), store_(store), checker_(checker) {}

  // The handlers capture this, so the Service must last as long as the server listens. A new route
  // that touches the store belongs inside Guard, which turns exceptions into answers.
  void Routes(httplib::Server& s) {
    s.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
      // A false from Healthy still goes out with status 200, as "ok": false; only an exception
      // becomes a 503 or 500 through Guard.
      Guard(res, [&] { Answer(res, 200, Json{{"ok", store_.Healthy()}}); });
    });
    s.Post("/v1/games", [this](const httplib::Request& req, httplib::Response& res) { Guard(res, [&] { Submit(req, res); }); });
    s.Get(R"(/v1/days/([0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      Guard(res, [&] { Day(req.matches[1], res); });
    });
    // Eighteen digits at most keep atoll in range: the largest, 999999999999999999, is below the
    // 64-bit limit of about 9.2 x 10^18.
    s.Get(R"(/v1/games/([0-9]{1,18})/replay)", [this](const httplib::Request& req, httplib::Response& res) {
      Guard(res, [&] {
        const std::optional<std::string> recording = store_.Recording(std::atoll(req.matches[1].str().c_str()));
        if (!recording) return Refuse(res, 404, "no such game on the tables");
        res.set_header("Content-Disposition", "attachment; filename=\"kururira-" + req.matches[1].str() + ".replay\"");
        res.set_content(*recording, "application/octet-stream");
      });
    });
    s.Get(R"(/days/([0-9-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      Guard(res, [&] { Page(req.matches[1], res); });
    });
    s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      Guard(res, [&] { Page(journal::DayOf(static_cast<long long>(std::time(nullptr))), res); });
    });
    s.Delete(R"(/v1/players/([^/]+)/games)", [this](const httplib::Request& req, httplib::Response& res) {
      Guard(res, [&] {
        const std::string name = httplib::detail::decode_url(req.matches[1], false);
        // The store is asked only when the name in the path is also the one in X-Player. A
        // mismatch and an empty result from Remove end in the same 403.
        const std::optional<long long> removed =
            name == req.get_header_value("X-Player") ? store_.Remove(name, req.get_header_value("X-Player-Token"))
                                                     : std::nullopt;
        // This tests whether there is a count, not its value: a count of 0 is still answered with
        // 200.
        if (!removed) return Refuse(res, 403, "X-Player and X-Player-Token must be this name and its token");
        Answer(res, 200, Json{{"removed", *removed}});
      });
    });
    // Answers a browser's preflight. The CORS headers are already on the response by then, put
    // there by the pre-routing handler.
    s.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  }

  // CORS for the page's origin, when one is configured.
  void Cors(const httplib::Request& req, httplib::Response& res) const {
    // The origin must match character for character. Otherwise the headers are left out, but the
    // request is still routed.
    if (o_.origin.empty() || req.get_header_value("Origin") != o_.origin) return;
    res.set_header("Access-Control-Allow-Origin", o_.origin);
    res.set_header("Vary", "Origin");
    res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE, OPTIONS");
    // Browsers ask leave for headers of one's own, so a new X- header that the page sends must be
    // listed here too.
    res.set_header("Access-Control-Allow-Headers", "X-Player, X-Player-Token, Content-Type");
  }

 private:
  template <typename Handle>
  void Guard(httplib::Response& res, Handle handle) {
    // DatabaseDown is caught before the general case so that it keeps its own 503. The text of
    // other exceptions goes to stderr only. Refuse replaces whatever status and body the handler
    // had set before it threw.
    try {
      handle();
    } catch (const DatabaseDown&) {
      Refuse(res, 503, "the database cannot be reached now; try again later");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kururira-scores: %s\n", e.what());
      Refuse(res, 500, "the service failed on this request");
    }
  }

  void Answered(httplib::Response& res, int status, const GameRow& g, long long player, const std::string& token) {
    // The rank is looked up at the time of the answer, so a recording sent again gets today's
    // standing, not the one of its first sending.
    Json body{{"id", g.id}, {"day", g.day}, {"score", g.score}, {"level", g.level}, {"frames", g.frames},
              {"rank", store_.RankOf(g.day, player)}};
    if (!token.empty()) body["token"] = token;
    Answer(res, status, body);
  }

  // The tests run from cheap to dear: headers, name and token, rate limits, known recordings, and
  // last the check, which starts a process. The rows are written only after every test has passed.
  void Submit(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.get_header_value("X-Player");
    const std::string token = req.get_header_value("X-Player-Token");
    if (!journal::IsTableName(name)) return Refuse(res, 400, "X-Player: a name is 1 to 20 printable characters");
    if (req.body.empty()) return Refuse(res, 400, "no recording in the body");
    // Three cases follow: no player means a new name, a player whose token does not match is
    // refused, and a player whose token matches goes on.
    const std::optional<Player> player = store_.FindPlayer(name, token);
    if (player && !player->tokenMatches)
      return Refuse(res, 403, "the name is taken: send its token in X-Player-Token");
    // Noted before the recording is looked at, so one refused later has been noted too. With
    // perMinute at 30, an attempt that finds 29 before it passes and one that finds 30 gets 429.
    const Store::Counts counts = store_.NoteAttempt(req.remote_addr, name, !player);
    // The counts are of the attempts before this one.
    if (counts.byAddress >= o_.perMinute || counts.byName >= o_.perMinute)
      return Refuse(res, 429, "more than " + std::to_string(o_.perMinute) + " games a minute; wait a minute");
    if (!player && counts.newNames >= o_.newNamesPerHour)
      return Refuse(res, 429, "more than " + std::to_string(o_.newNamesPerHour) + " new names an hour from here");
    // Sent before: the same answer to its sender, refused to anyone else.
    if (const std::optional<GameRow> known = store_.GameOf(req.body)) return Again(*known, name, player, res);

    // Blocks this thread, first for a free slot and then for up to wallSeconds while the child
    // runs.
    const Checked c = checker_.Check(req.body);
    if (!c.ran) return Refuse(res, 422, "the recording could not be checked: " + c.problem);
    // The check's own first reason: a draw chosen by hand, a seed moved, the
    // game going elsewhere, a file cut short.
    if (!c.fair || !c.followed) return Refuse(res, 422, "not counted: " + c.problem);
    // The order matters: c.day is optional and may be dereferenced only after the test that it is
    // there.
    if (c.kind != "day" || !c.day || !GoodDay(*c.day)) return Refuse(res, 422, "not a day's game: only those count");
    // GoodDay has just accepted this day, so the result of DayMidnight is not tested again; the
    // call is for midnight alone.
    long long midnight = 0;
    std::string why;
    journal::DayMidnight(*c.day, static_cast<long long>(std::time(nullptr)), midnight, why);
    // The clock is read after the check, so waiting for a slot and replaying use up the grace too.
    // A game of the 5th counts up to 01:00:00 UTC on the 6th and is refused a second later.
    if (std::time(nullptr) > midnight + journal::kSecondsPerDay + kGraceSeconds)
      return Refuse(res, 422, "the day's game of " + *c.day + " was sent after its day was over");

    // Score, level and frames are what the check reported, none of them the sender's claim. The id
    // stays 0 until the store has given one.
    GameRow game{0, name, *c.day, c.score, c.level, c.frames};
    std::string newToken;
    long long playerId = 0;
    std::optional<long long> id;
    if (player) {
      playerId = player->id;
      id = store_.AddGame(playerId, req.body, game);
    } else {
      // The token is made before it is certain that the name is still free; it reaches the sender
      // only in the 201 answer.
      newToken = NewToken();
      const Store::Added added = store_.AddPlayerWithGame(name, newToken, req.remote_addr, req.body, game);
      // The name was free at FindPlayer, but another request may have taken it while the check
      // ran.
      if (added.outcome == Store::Added::kNameTaken)
        return Refuse(res, 403, "the name is taken: send its token in X-Player-Token");
      if (added.outcome == Store::Added::kAdded) playerId = added.player, id = added.game;
    }
    if (!id) {  // the same recording, sent at the same moment
      const std::optional<GameRow> known = store_.GameOf(req.body);
      if (!known) return Refuse(res, 500, "the service failed on this request");
      // player is still what FindPlayer gave at the start, so a sender with a new name gets the
      // 409 from Again here.
      return Again(*known, name, player, res);
    }
    game.id = *id;
    Answered(res, 201, game, playerId, newToken);
  }

  // Submit has already matched the token of any player passed in, so comparing names is enough.
  // The owner gets 201 as for a first sending, which lets a client repeat a request whose answer
  // was lost. The empty token keeps that field out of the body.
  void Again(const GameRow& known, const std::string& name, const std::optional<Player>& player, httplib::Response& res) {
    if (!player || known.player != name) return Refuse(res, 409, "this game was sent under another name");
    Answered(res, 201, known, player->id, "");
  }

  void Day(const std::string& day, httplib::Response& res) {
    if (!GoodDay(day)) return Refuse(res, 404, "no such day (YYYY-MM-DD, up to today)");
    // Made an array from the start, so a day without games is sent as [] and not as null.
    Json rows = Json::array();
    for (const TableRow& r : store_.Table(day))
      rows.push_back(Json{{"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"level", r.level},
                          {"frames", r.frames}, {"games", r.games}, {"id", r.id}});
    Answer(res, 200, Json{{"day", day}, {"table", rows}});
  }

  void Page(const std::string& day, httplib::Response& res) {
    if (!GoodDay(day)) {
      res.status = 404;
      return res.set_content("<!DOCTYPE html>\n<p>No such day.</p>\n", "text/html; charset=utf-8");
    }
    res.set_content(TablePage(day, store_.Table(day)), "text/html; charset=utf-8");
  }

  // Main owns all three and declares them before the Service, so they outlive it.
  const Options& o_;
  Store& store_;
  Checker& checker_;
};

// Returns 2 so that Main can return the call itself; failures to start return 1.
int Usage(const std::string& why) {
  std::fprintf(stderr,
               "kururira-scores: %s\n"
               "usage: kururira-scores --checker PROGRAM [--database URL] [--listen ADDRESS] [--port PORT]\n"
               "       [--origin ORIGIN] [--per-minute N] [--new-names-per-hour N] [--check-seconds N]\n"
               "       [--request-seconds N]\n",
               why.c_str());
  return 2;
}

// The whole text must be a number: "80x" stops at the x and an empty text is refused. strtoll
// clamps on overflow, which then falls outside the callers' ranges. value is overwritten even when
// the answer is false.
bool Whole(const char* text, long long lo, long long hi, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return *text != '\0' && *end == '\0' && value >= lo && value <= hi;
}

int Main(int argc, char** argv) {
  Options o;
  // Read before the arguments, so --database wins over the environment.
  if (const char* url = std::getenv("DATABASE_URL")) o.database = url;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    if (value == nullptr) return Usage(arg + " needs a value");
    ++i;
    // A number out of range makes its own test false and falls through to the last branch: "--port
    // 70000" is reported as a bad option. --check-seconds 15 allows 15 s of processor time and 30
    // s by the clock, the same one to two as the defaults.
    if (arg == "--database") o.database = value;
    else if (arg == "--checker") o.checker = value;
    else if (arg == "--listen") o.listen = value;
    else if (arg == "--origin") o.origin = value;
    else if (arg == "--port" && Whole(value, 1, 65535, n)) o.port = static_cast<int>(n);
    else if (arg == "--per-minute" && Whole(value, 1, 1000000, n)) o.perMinute = n;
    else if (arg == "--new-names-per-hour" && Whole(value, 1, 1000000, n)) o.newNamesPerHour = n;
    else if (arg == "--request-seconds" && Whole(value, 1, 3600, n)) o.requestSeconds = static_cast<int>(n);
    else if (arg == "--check-seconds" && Whole(value, 1, 3600, n)) o.limits.cpuSeconds = static_cast<int>(n), o.limits.wallSeconds = static_cast<int>(2 * n);
    else return Usage("bad option " + arg + " " + value);
  }
  if (o.checker.empty()) return Usage("--checker is needed: the headless game, which checks each recording");

  // Signals waited for by a thread of their own, which stops the server.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  // Blocked before this function starts any thread, because threads inherit the mask; in a thread
  // without it, the signal would end the process instead of waiting for sigwait. The checker's
  // child inherits it as well, and Check ends that one with SIGKILL, which cannot be blocked.
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // whole process.
  signal(SIGPIPE, SIG_IGN);

  Store store;
  std::string why;
  if (!store.Open(o.database, why)) {
    std::fprintf(stderr, "kururira-scores: the database: %s\n", why.c_str());
    return 1;
  }
  Checker checker;
  if (!checker.Open(o.checker, o.limits, why)) {
    std::fprintf(stderr, "kururira-scores: the checker: %s\n", why.c_str());
    return 1;
  }
  Server server(o.requestSeconds);
  Service service(o, store, checker);
  service.Routes(server);
  server.set_payload_max_length(kMaxBody);
  // These 5 s bound a single wait on the socket; a slow sender can stay under them, and
  // requestSeconds is the limit for the request as a whole.
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  server.set_keep_alive_max_count(100);
  // Runs before routing, so refusals and preflight answers carry the CORS headers too. Unhandled
  // lets the routing go on.
  server.set_pre_routing_handler([&service](const httplib::Request& req, httplib::Response& res) {
    service.Cors(req, res);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    // The library also calls this for error statuses a handler set itself; their body, JSON or the
    // page's HTML, is kept.
    if (!res.body.empty()) return;
    // A form's body is held to a few kilobytes by the server library.
    if (res.status == 413 && req.get_header_value("Content-Type") == "application/x-www-form-urlencoded")
      return Refuse(res, 413, "send the recording as application/octet-stream, not as a form");
    if (res.status == 413) return Refuse(res, 413, "a recording is at most 2 MB");
    Refuse(res, res.status, res.status == 404 ? "nothing here" : "a request this service does not take");
  });
  // Binding is apart from listening so that a port in use is reported before the stopper thread
  // exists: returning with a thread not joined would end the process through std::terminate.
  if (!server.bind_to_port(o.listen, o.port)) {
    std::fprintf(stderr, "kururira-scores: cannot listen on %s port %d\n", o.listen.c_str(), o.port);
    return 1;
  }
  // Holds server and quit by reference, so it must be joined before Main returns. stop() is what
  // makes listen_after_bind return.
  std::thread stopper([&server, &quit] {
    int signal = 0;
    sigwait(&quit, &signal);
    server.stop();
  });
  std::printf("kururira-scores: the day's table at http://%s:%d/\n", o.listen.c_str(), o.port);
  // Output to a pipe or file is buffered in blocks; without the flush the line could stay unseen
  // while the server runs.
  std::fflush(stdout);
  server.listen_after_bind();
  // Stopped otherwise than by a signal: the waiting thread is let go.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace
}  // namespace scores

int main(int argc, char** argv) { return scores::Main(argc, argv); }
