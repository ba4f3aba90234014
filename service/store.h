// The day's tables in PostgreSQL, through libpq: every value a parameter,
// the schema made and brought up to date by the service itself. The
// service keeps nothing of its own: any number of processes share one
// database.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

// The database cannot be reached now: the request is answered 503, and the
// next one tries again.
struct DatabaseDown : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GameRow {
  long long id = 0;
  std::string player, day;
  int score = 0, level = 0;
  long long frames = 0;
};

struct TableRow {
  int rank = 0;
  std::string name;
  int score = 0, level = 0;
  long long frames = 0, games = 0, id = 0;
};

struct Player {
  long long id = 0;
  bool tokenMatches = false;
};

class Store {
 public:
  // Connects once, and makes or migrates the schema; false with why.
  bool Open(const std::string& url, std::string& why);
  ~Store();

  bool Healthy();
  // Submissions in the last minute from the address and under the name, and
  // new names from the address in the last hour, before this one; this one
  // is noted.
  struct Counts {
    long long byAddress = 0, byName = 0, newNames = 0;
  };
  Counts NoteAttempt(const std::string& address, const std::string& name, bool newName);
  std::optional<GameRow> GameOf(const std::string& recording);
  std::optional<Player> FindPlayer(const std::string& name, const std::string& token);
  // The game, unless a game of the same recording is there already.
  std::optional<long long> AddGame(long long player, const std::string& recording, const GameRow& game);
  // A new name with its token (kept hashed) and its first game, together or
  // not at all: a game sent meanwhile under another name leaves the name
  // free.
  struct Added {
    enum Outcome { kAdded, kNameTaken, kGameTaken } outcome = kAdded;
    long long player = 0, game = 0;
  };
  Added AddPlayerWithGame(const std::string& name, const std::string& token, const std::string& address,
                          const std::string& recording, const GameRow& game);
  int RankOf(const std::string& day, long long player);
  std::vector<TableRow> Table(const std::string& day);
  std::optional<std::string> Recording(long long id);
  // The player's games off the tables: how many, or none for a wrong token.
  std::optional<long long> Remove(const std::string& name, const std::string& token);

 private:
  class Lease;
  template <typename Body>
  auto Do(Body body) -> decltype(body(nullptr));
  PGconn* Take(bool& fresh);
  void Give(PGconn* conn);
  bool Migrate(PGconn* conn, std::string& why);
  std::string url_;
  std::mutex mutex_;
  std::vector<PGconn*> idle_;
};

}  // namespace scores
